// Maintain Track Descriptions.
#include "misc/track_descriptions.h"

#include "core/descriptions_file.h"
#include "core/edit_fields.h"
#include "core/piece_paths.h"
#include "core/screen_procs.h"
#include "platform/vb.h"
#include "platform/whole_file.h"

#include <optional>

namespace tnq {

namespace {

// The track of the track box: 0 for an empty box, nothing for a text that
// names no entry of TrackDescription.
std::optional<int> TrackOfBox(const State& s, const std::string& text) {
    // A blank box stands for entry 0. Otherwise the number must lie between 0 and the array's
    // upper bound; while TrackDescription is unallocated, the upper bound passed is -1.
    const std::string t = Trim(text);
    if (t.empty()) return 0;
    return WholeNumber(t, 0, s.TrackDescription.Allocated() ? s.TrackDescription.Upper() : -1);
}

} // namespace

std::string TrackRangeText(const State& s) {
    return " 2 to " + Str(s.NumTracks);
}

// This is narrower than TrackOfBox: a number must name a track from 2 to NumTracks, though a blank
// box still passes.
bool TrackBoxAcceptable(const State& s, const std::string& text) {
    const std::string t = Trim(text);
    return t.empty() || WholeNumber(t, 2, s.NumTracks).has_value();
}

// A text that names no entry reads as an empty description.
std::string DescriptionOfTrack(const State& s, const std::string& trackText) {
    const std::optional<int> t = TrackOfBox(s, trackText);
    return t ? s.TrackDescription(*t) : std::string();
}

void StoreDescription(State& s, const std::string& trackText, const std::string& description) {
    if (const std::optional<int> t = TrackOfBox(s, trackText)) s.TrackDescription(*t) = description;
}

// The loop stops at the lower of NumTracks and the array's upper bound, so the array is never read
// past its end. Track 1 and empty descriptions are left out.
std::vector<DescriptionLine> DescribedTracks(const State& s) {
    std::vector<DescriptionLine> lines;
    for (int t = 2; t <= s.NumTracks && t <= s.TrackDescription.Upper(); ++t)
        if (!s.TrackDescription(t).empty()) lines.push_back({t, s.TrackDescription(t)});
    return lines;
}

void mnuMiscTrack_Click(Context& c, TrackDescDialog& dialog) {
    State& s = c.s;
    if (s.PieceOpen == 0) {
        NoFileOpenMsg(c);
        return;
    }
    // The array is allocated only once, so descriptions entered at an earlier showing are still
    // there in the dialog.
    if (!s.TrackDescription.Allocated()) s.TrackDescription.ReDim(s.NumTracks);
    // The result is cleared so that an empty result after Show means the dialog was cancelled, and
    // then no file is written.
    s.DialogResult.clear();
    dialog.Show(c);
    if (s.DialogResult.empty()) return;
    const std::vector<DescriptionLine> lines = DescribedTracks(s);
    try {
        ReplaceWholeFile(PieceFilePath(s, s.PieceTitle + ".DAT"), DescriptionsText(lines),
                         Beside::FixedName, s.TrackImages.Hooks);
    } catch (const NotFlushed& e) {
        // Written, though not yet for certain on the disk.
        c.msg.MsgBox(e.Told(s.PieceTitle + ".DAT has been written"), mb::Exclamation,
                     std::string("Maintain Track Descriptions"));
    } catch (const VbError& e) {
        // Any other error ends the command before the list is shown, whereas a NotFlushed report
        // still goes on to show it.
        c.msg.MsgBox(ErrorOccuredText(e), mb::Exclamation,
                     std::string("Maintain Track Descriptions"));
        return;
    }
    ShowDescriptionList(c, kDescriptionsHeading, lines);
}

} // namespace tnq
