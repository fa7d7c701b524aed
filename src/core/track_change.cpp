// TrackChange: the open change, its check, its commit and its undoing.
#include "core/track_change.h"

#include "core/piece_commands.h"
#include "core/recalculate.h"
#include "core/track_files.h"
#include "platform/vb.h"

#include <algorithm>
#include <filesystem>

namespace tnq {

// A change opened while another is open only records the outer one and touches nothing. The
// outermost change begins the images, hooks the first-change callback, and keeps PieceChanged and
// RecalcDone for Undo.
TrackChange::TrackChange(Context& c, std::string command) : c_(c), command_(std::move(command)) {
    State& s = c.s;
    if (s.OpenChange) {
        outer_ = s.OpenChange;
        return;
    }
    s.OpenChange = this;
    s.TrackImages.Begin();
    // The first change to a file image with a track tag saves that track's state, so Undo can put
    // it back.
    s.TrackImages.BeforeFirstChange = [this](FileImage& f) {
        if (f.Tag > 0) Note(f.Tag);
    };
    pieceChanged_ = s.PieceChanged;
    recalcDone_ = s.RecalcDone;
    // The track the entry screen stands on is where most changes begin.
    if (s.File2.IsOpen() && s.File2.Tag() > 0) Note(s.File2.Tag());
}

// A root change that was neither stored nor closed is undone when it goes out of scope, so an
// exception or early return leaves nothing changed. Nested changes leave this to the root.
TrackChange::~TrackChange() {
    if (!outer_ && !done_) Undo();
}

TrackChange& TrackChange::Root() {
    return outer_ ? outer_->Root() : *this;
}

bool TrackChange::Failed() const {
    // Nested changes report the root's state. The root has failed once an error was recorded or a
    // nested change asked for undoing.
    return outer_ ? outer_->Failed() : failed_.has_value() || undone_;
}

void TrackChange::Fail(const VbError& e) {
    TrackChange& root = Root();
    // Only the first failure is kept, reworded with its track when its file belongs to the change.
    if (!root.failed_) root.failed_ = root.Placed(e);
}

void TrackChange::Note(int t) {
    TrackChange& root = Root();
    // Once the change is closed, further notes are ignored. Each track is saved only once, on the
    // root.
    if (root.done_) return;
    for (const SavedTrack& kept : root.saved_)
        if (kept.Track() == t) return;
    root.saved_.emplace_back(c_.s, t);
}

void TrackChange::Close() {
    State& s = c_.s;
    done_ = true;
    s.TrackImages.BeforeFirstChange = nullptr;
    if (s.OpenChange == this) s.OpenChange = nullptr;
}

void TrackChange::Undo() {
    // A nested undo only marks the root; the real undo happens when the root stores or is
    // destroyed.
    if (outer_) {
        Root().undone_ = true;
        return;
    }
    if (done_) return;
    State& s = c_.s;
    s.TrackImages.Undo();
    for (const SavedTrack& kept : saved_) {
        const int t = kept.Track();
        // Whatever the command stored above the kept slots goes too.
        const int upTo = t <= s.ItemCount.Upper() ? std::max<int>(s.ItemCount(t), s.CurrentItem(t)) + 1 : 0;
        kept.Restore(s, upTo);
        // Only figures of tracks shown on the window are redrawn.
        if (t >= 1 && t <= s.NumTracks && t <= s.ItemCount.Upper())
            c_.screen.SetTrackFigure(t - 1, std::to_string(s.ItemCount(t)));
    }
    s.PieceChanged = pieceChanged_;
    s.RecalcDone = recalcDone_;
    Close();
}

VbError TrackChange::Placed(const VbError& e) const {
    return Placed(e, c_.s.TrackImages.Changed());
}

// An error whose place is a changed file with a track tag is reworded as "TrackN, path". Other
// errors pass unchanged.
VbError TrackChange::Placed(const VbError& e,
                            const std::vector<std::shared_ptr<FileImage>>& files) {
    // A file of the change is named with its track.
    for (const std::shared_ptr<FileImage>& f : files)
        if (f->Path == e.Where() && f->Tag > 0)
            return VbError(e.Number(), ErrorText(e.Number()), TrackPlace(f->Tag, f->Path));
    return e;
}

void TrackChange::TellFailure(const VbError& e) {
    c_.msg.MsgBox(ErrorOccuredText(e) + "; nothing has been changed.", mb::Exclamation,
                  command_);
}

bool TrackChange::Store() {
    // Nested stores only report; the root alone checks and commits, and a closed root returns
    // false.
    if (outer_) return !Failed();
    if (done_) return false;
    State& s = c_.s;
    // Order of steps: a nested undo request, then a recorded failure, then the read check, then
    // the commit.
    if (undone_) {
        Undo();
        return false;
    }
    if (failed_) {
        const VbError e = *failed_;
        Undo();
        TellFailure(e);
        return false;
    }

    // No track the recalculation read before the command may be left one
    // it refuses: every changed track is read as the recalculation reads it.
    RecordConverter converter;
    for (const std::shared_ptr<FileImage>& f : s.TrackImages.Changed()) {
        const int t = f->Tag;
        if (t < 1) continue;
        // recalculated_ holds '1' at position t-1 for each track the silent recalculation has
        // already read.
        if (static_cast<std::size_t>(t) <= recalculated_.size() &&
            recalculated_[static_cast<std::size_t>(t) - 1] == '1')
            continue; // read by the recalculation already
        const TrackCheck after = CheckTrackBytes(c_, t, Checked(f->Image.View()), &converter);
        // A track is refused only when it read before the change and does not read after it. A
        // track that was already unreadable passes.
        if (after.Reads ||
            !CheckTrackBytes(c_, t, Checked(s.TrackImages.BytesAsRead(*f)), &converter).Reads)
            continue;
        Undo();
        // Full means too many items; otherwise the message names the first item that fails to
        // read.
        const std::string what =
            after.Full ? "Track" + Str(t) + " would hold more items than it can"
                       : "Item" + Str(after.Item) + " on Track" + Str(t) +
                             " could not be read by Recalc or Make .MID";
        c_.msg.MsgBox("After this change, " + what + "; nothing has been changed.",
                      mb::Exclamation, command_);
        return false;
    }

    // The changed files are copied before Commit so the messages below can still place errors on
    // their tracks.
    const std::vector<std::shared_ptr<FileImage>> changed = s.TrackImages.Changed();
    try {
        s.TrackImages.Commit(command_);
    } catch (const PartlyStored& e) {
        // The track descriptions, written through a link beside the
        // change, are told as they are left.
        const std::string name = std::filesystem::path(e.File()).filename().string();
        const std::string left =
            e.InPlace() ? "the new " + name + ", though in place, may not survive a power cut."
                        : "the track descriptions have not been stored: " + name + " is as it was.";
        // Past the commit point, the piece is closed instead of undone.
        if (e.Unfinished()) {
            CloseUnfinished(*e.Unfinished(), changed, " " + ErrorOccuredText(e) + "; " + left);
            return false;
        }
        Close();
        const bool tracks = std::any_of(changed.begin(), changed.end(),
                                        [](const auto& f) { return !f->WholeFile; });
        // If only whole files (the descriptions) changed and the new file is not in place, nothing
        // was stored, so it is told as a failure. Otherwise the track files stand and true is
        // returned.
        if (!tracks && !e.InPlace()) {
            TellFailure(e);
            return false;
        }
        c_.msg.MsgBox(ErrorOccuredText(e) + "; " +
                          (tracks ? "the track files have been stored, but " + left : left),
                      mb::Exclamation, command_);
        return true;
    } catch (const CommitUnfinished& e) {
        CloseUnfinished(e, changed, "");
        return false;
    } catch (const VbError& e) {
        // The error is placed before Undo discards the change.
        const VbError placed = Placed(e);
        Undo();
        TellFailure(placed);
        return false;
    }
    Close();
    return true;
}

void TrackChange::CloseUnfinished(const CommitUnfinished& e,
                                  const std::vector<std::shared_ptr<FileImage>>& changed,
                                  const std::string& also) {
    // Past the commit point, and refused again: the change stands, and
    // nothing but the data file, saved first, is touched until the next
    // Open finishes it.
    Close();
    // The data file is saved before ClosePiece; any sentence returned is added at the end of the
    // message.
    const std::string notSaved = SaveBeforeClose(c_);
    ClosePiece(c_);
    std::string text = ErrorOccuredText(Placed(e, changed)) +
                       "; the change has been made but could not be finished. The piece has "
                       "been closed, and the change is completed when it is opened again." +
                       also;
    if (!notSaved.empty()) text += " " + notSaved;
    c_.msg.MsgBox(text, mb::Exclamation, command_);
}

bool TrackChange::StoreRecalculated() {
    State& s = c_.s;
    const auto storeThenRecalculate = [this] {
        const bool stored = Store();
        if (stored) Recalculate(c_);
        return stored;
    };
    // Nested, finished or failed changes, and changes that open room, store first and then
    // recalculate with messages.
    if (outer_ || done_ || Failed() || opensRoom_) return storeThenRecalculate();
    RecalculationKept kept(s);
    // A recalculation run before the store lets Store skip tracks it has already read. If it
    // fails, its results are put back and the ordinary path reports.
    if (!RecalculateSilently(c_)) {
        // The recalculation after the store tells what it finds; the rows
        // it reads again are the same.
        kept.PutBack(s);
        return storeThenRecalculate();
    }
    recalculated_ = s.SelectedTracks;
    const bool stored = Store();
    // A refused store must not leave the recalculation's results behind.
    if (!stored) kept.PutBack(s);
    return stored;
}

std::string_view TrackChange::Checked(std::string_view bytes) {
    // With room opened, blank item records are dropped before checking, and any trailing partial
    // record is kept. For example, records A, blank, B are checked as A, B.
    if (!opensRoom_) return bytes;
    // The room opened (blank items) is passed over.
    const std::string blank = EncodeRecord(kBlankItem);
    std::string& out = checked_;
    out.clear();
    std::size_t at = 0;
    for (; at + kRecordLength <= bytes.size(); at += kRecordLength)
        if (bytes.compare(at, kRecordLength, blank) != 0) out.append(bytes, at, kRecordLength);
    out.append(bytes, at, std::string::npos);
    return out;
}

void NoteTrackInChange(Context& c, int t) {
    // Does nothing when no change is open.
    if (c.s.OpenChange) c.s.OpenChange->Note(t);
}

std::string TrackPlace(int t, const std::string& path) {
    return "Track" + Str(t) + ", " + path;
}

namespace {

struct Named {
    const char* MenuMode;
    const char* Name;
};

// Menu modes and the command names they map to.
constexpr Named kCommandNames[] = {
        {"mnuEdtDynamics", "Edit Dynamics"},
        {"mnuEdtCC", "Set Up Rests"},
        {"mnuEdtTempos", "Set up a series of Tempos"},
        {"mnuEdtPitchBend", "Edit Pitch Bend"},
        {"mnuEdtVolume", "Edit Continuous Controller"},
        {"mnuEdtCopy", "Copy a Section"},
        {"mnuEdtVertical", "Vertical Copy"},
        {"mnuEdtCopyItem", "Copy by Item"},
        {"mnuEdtDelete", "Delete by Bar"},
        {"mnuEdtStaccato", "Apply Staccato"},
        {"mnuEdtReverseStac", "Reverse Staccato"},
        {"mnuEdtParameters", "Revise Parameters"},
        {"mnuEdtPunch", "Punch In/Punch Out"},
        {"mnuEdtRandom", "Randomize a Passage"},
        {"mnuEdtTwoNote", "Set Up a 2 Note Pattern"},
        {"mnuEdtRests", "Set a Track to Rests"},
        {"mnuEdtRenumber", "Renumber Bars"},
        {"mnuPlyBalance", "Balance Tracks"},
};

} // namespace

// Any menu mode not in the table gives "Edit".
std::string CommandName(const std::string& menuMode) {
    for (const Named& n : kCommandNames)
        if (menuMode == n.MenuMode) return n.Name;
    return "Edit";
}

} // namespace tnq
