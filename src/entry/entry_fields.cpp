// The entry boxes: help lines, guards, loss-of-focus checks and keys.
#include "entry/entry_fields.h"

#include "core/delete_items.h"
#include "core/edit_fields.h"
#include "core/item_checks.h"
#include "core/item_space.h"
#include "core/piece_paths.h"
#include "core/recalculate.h"
#include "core/screen_procs.h"
#include "core/track_files.h"
#include "entry/revise_bar_nos.h"
#include "entry/scans.h"
#include "entry/value_fields.h"
#include "core/vocabulary.h"
#include "core/nrpn_table.h"
#include "platform/key_codes.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace tnq {

namespace {

// Status-line help texts that the got-focus handlers below show for each entry box.
constexpr const char* kTempoHelp = "Enter number of quarter notes per minute";
constexpr const char* kItemHelp =
    "Press F9 to go to a Bar; Find Next: F2=PROGR;F3=CNTRL;F4=TEMPO;F5=METER;F6=LEGON;F8=Channel "
    "change;F10=PBEND";
constexpr const char* kChannelHelp = "Enter channel number (1-16)";
constexpr const char* kBarHelp =
    "Press F11 to insert item(s); F10 to delete Item(s); F6=revise bar nos.; F8=copy items";
constexpr const char* kNoteHelp =
    "Enter note names C Eb F# etc.; F2=Prog. Change, F3=Control Change,F4=Legato On, F5=Legato "
    "Off F6=TEMPO, F8=METER, or F7";
constexpr const char* kOctaveHelp = "Enter octave (0-8)";
constexpr const char* kDurationHelp =
    "w=whole note h=half note q, e, s, t for others, z=sixty fourth; q.=dotted quarter, "
    "q3=quarter triplet etc.\"";
constexpr const char* kPitchBendHelp = "Range is -8192 to 8191 (0=no Pitchbend)";

// Titles of the note box's messages.
constexpr const char* kTrackOneTitle = "Tonquill";
// Title of the messages that refuse a TEMPO or METER item off track 1.
constexpr const char* kEntryTitle = "Enter/Edit/Scan Items";

// The keywords whose value label the note box leaves alone.
constexpr std::string_view kValueKeywords = "LOCAT-PROGR-PORTS-AFTER-NRPN1-TEMPO-METER-PBEND-CNTRL";

// The function keys the note box answers.
constexpr int kF2 = vbkey::F1 + 1, kF3 = vbkey::F1 + 2, kF4 = vbkey::F1 + 3, kF5 = vbkey::F1 + 4,
              kF6 = vbkey::F1 + 5, kF7 = vbkey::F1 + 6, kF8 = vbkey::F1 + 7, kF9 = vbkey::F1 + 8,
              kF10 = vbkey::F1 + 9, kF11 = vbkey::F1 + 10;

// A number as the box shows it: whole numbers as digits, others as
// written by Str without its blank.
std::string BoxNumberText(double v) {
    // A whole value below 1e15 fits in a long long and is shown as plain digits, so 13.0 shows as
    // "13". Any other value goes through StrDouble and is trimmed.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return NumberText(static_cast<long long>(v));
    return Trim(StrDouble(v));
}

bool TrackValid(const State& s, const std::string& text) {
    // Fractions pass this test (for example "2.5" with four tracks), and callers convert the value
    // with CInt. A piece with no tracks passes nothing.
    return IsNumeric(text) && InRange(Val(text), 1, s.NumTracks);
}

// The item pointer of the current track lies on an item or just behind the
// last one.
bool PointerValid(const State& s) {
    // Besides the track range, the upper-bound checks keep the CurrentItem and ItemCount indexing
    // below within their arrays.
    if (!HasCurrentTrack(s)) return false;
    const int t = s.CurrentTrack;
    return s.CurrentItem(t) >= 1 && s.CurrentItem(t) <= s.ItemCount(t) + 1;
}

void HideIfShown(Context& c, const char* control) {
    if (c.screen.ControlVisible(control)) c.screen.SetControlVisible(control, false);
}

// ---- The value boxes for the note text ---------------------------------------

// The four groups of value controls the note box switches: label and box.
enum Group { Octave, NoteValue, Value, PitchBend };
// Indexed by Group: element [0] is the label and element [1] is the box.
constexpr const char* kGroupControls[4][2] = {{"lblOctave", "txtOcta"},
                                              {"lblNoteValue", "txtDur"},
                                              {"lblAdjustment", "txtAdj"},
                                              {"lblPitchBend", "txtPitchBend"}};

// One row for each five-letter keyword that the note box switches. Off lists the groups to turn
// off. AdjustmentBoxOn turns txtAdj on explicitly, so a value box that an earlier keyword disabled
// comes back.
struct NoteRow {
    std::string_view Note;
    std::initializer_list<Group> Off; // switched off, in this order
    bool AdjustmentBoxOn;
    const char* Adjustment; // nullptr: caption unchanged
    const char* Dynamics;
};

// The first six rows turn off all four groups and change only the Dynamics caption. The other six
// keep the value box on and caption both rows.
const NoteRow kNoteRows[] = {
    {"TEMPO", {NoteValue, Octave, Value, PitchBend}, false, nullptr, "Beats per Minute"},
    {"LOCAT", {Octave, NoteValue, Value, PitchBend}, false, nullptr, "Location"},
    {"PROGR", {Octave, NoteValue, Value, PitchBend}, false, nullptr, "Patch"},
    {"AFTER", {Octave, NoteValue, Value, PitchBend}, false, nullptr, "Ch. Aftertouch"},
    {"PBEND", {Octave, NoteValue, Value, PitchBend}, false, nullptr, "PB Sensitivity"},
    {"PORTS", {Octave, NoteValue, Value, PitchBend}, false, nullptr, "Port Number"},
    {"CNTRL", {Octave, NoteValue, PitchBend}, true, "Control #", "Control Value"},
    {"LFO_2", {Octave, NoteValue, PitchBend}, true, "Speed", "Pitch Change"},
    {"FILT1", {Octave, NoteValue, PitchBend}, true, "Speed", "Depth"},
    {"METER", {Octave, NoteValue, PitchBend}, true, "Top Number", "Bottom Number"},
    {"FILT2", {Octave, NoteValue, PitchBend}, true, "Filter Cutoff", "Filter Resonance"},
    {"NRPN1", {Octave, NoteValue, PitchBend}, true, "LSB Number (0 - 26)", "Value"},
};

void SwitchRow(Context& c, const NoteRow& row) {
    // Only disables. Apart from txtAdj, it never turns on a group that an earlier keyword switched
    // off.
    for (Group g : row.Off) {
        c.screen.SetControlEnabled(kGroupControls[g][0], false);
        c.screen.SetControlEnabled(kGroupControls[g][1], false);
    }
    if (row.AdjustmentBoxOn) c.screen.SetControlEnabled("txtAdj", true);
}

void LabelRow(Context& c, const NoteRow& row) {
    // A null Adjustment leaves that caption as it is. The Dynamics caption is always set.
    if (row.Adjustment) c.screen.SetCaption("lblAdjustment", row.Adjustment);
    c.screen.SetCaption("lblDynamics", row.Dynamics);
}

// Declared here because TakeShownTrack uses it before its definition further down.
bool CheckTrackBox(Context& c);

} // namespace

bool ItemBoxNamesPointer(const State& s, const std::string& text) {
    // With no usable current track the item text is accepted, and the caller's track checks
    // decide. Otherwise the text is rounded half to even, so "3.5" names item 4.
    if (!HasCurrentTrack(s)) return true;
    return IsNumeric(text) && RoundHalfEven(Val(text)) == s.CurrentItem(s.CurrentTrack);
}

bool HasCurrentTrack(const State& s) {
    const int t = s.CurrentTrack;
    return t >= 1 && t <= s.NumTracks && t <= s.ItemCount.Upper() && t <= s.CurrentItem.Upper();
}

namespace {
// The track the boxes were filled for, while the track box still names it.
std::optional<Integer> FilledForTrack(const State& s, const std::string& trackText) {
    // Gives a track only while the track box has been checked, both it and LastTrack are valid,
    // and both name the same number. For example "3" and "03" both give 3.
    if (s.TrackBoxUnchecked != 0 || !TrackValid(s, trackText) || !TrackValid(s, s.LastTrack))
        return std::nullopt;
    const Integer t = CInt(Val(trackText));
    if (t != CInt(Val(s.LastTrack)) || t > s.CurrentItem.Upper()) return std::nullopt;
    return t;
}
} // namespace

bool LeavesForAcceptUnchecked(Context& c, Box box) {
    const State& s = c.s;
    // Returns true when leaving the track or item box can skip that box's check because the boxes
    // still match the track they were filled for. It is never true in menu mode or for any other
    // box.
    if (s.MenuActive != 0 || (box != Box::Track && box != Box::Item)) return false;
    const auto t = FilledForTrack(s, c.screen.Text(Box::Track));
    if (!t) return false;
    if (box == Box::Track) {
        HideIfShown(c, "cboTracks");
        return true;
    }
    const std::string item = c.screen.Text(Box::Item);
    return IsNumeric(item) && RoundHalfEven(Val(item)) == s.CurrentItem(*t);
}

EntryTrack TakeShownTrack(Context& c) {
    State& s = c.s;
    const std::string text = c.screen.Text(Box::Track);
    // Returns None with no piece open or an invalid track text. Returns Taken when the track box's
    // own check had not run and runs now. Returns Same when the shown track's file is already
    // held. Returns Moved after opening another track.
    if (s.PieceOpen == 0 || !TrackValid(s, text)) return EntryTrack::None;
    if (s.TrackBoxUnchecked != 0) {
        if (s.FieldsDisabled == 1) EnableFields(c);
        return CheckTrackBox(c) ? EntryTrack::Taken : EntryTrack::None;
    }
    const Integer t = CInt(Val(text));
    if (t > s.ItemCount.Upper() || t > s.CurrentItem.Upper()) return EntryTrack::None;
    const RecordFile& f = s.File2;
    // The file counts as held only if it is open, owned and tagged by t, writable, and at this
    // piece's path for t. Otherwise it is reopened even for the same track.
    const bool fileHeld = s.File2Open != 0 && f.IsOpen() && f.Owner() == t && f.Tag() == t &&
                          !f.ReadOnly() && f.Path() == TrackFilePath(s, s.PieceTitle, t);
    if (s.CurrentTrack == t && fileHeld) return EntryTrack::Same;
    const bool moved = s.CurrentTrack != t;
    const Integer before = s.CurrentTrack;
    s.CurrentTrack = t;
    try {
        TrackFileOpen(c);
    } catch (const VbError& e) {
        // A failed open puts CurrentTrack back, so it never names the track whose file could not
        // be opened.
        s.CurrentTrack = before;
        c.msg.MsgBox(ErrorOccuredText(e));
        return EntryTrack::None;
    }
    // When the same track's file is simply reopened, its details and carried tick state are left
    // alone.
    if (!moved) return EntryTrack::Same;
    ShowTrackDetails(c, t, text);
    s.TickFraction = 0;
    s.BeatUnit = 8;
    return EntryTrack::Moved;
}

// ---- Help lines -------------------------------------------------------------------

std::string TrackHelpLine(int numTracks) {
    // For example, 12 tracks give "Enter track number (1-12)".
    return "Enter track number (1-" + NumberText(numTracks) + ")";
}

// Returns nullopt for any other note, so txtAdj_GotFocus leaves the status line as it was.
std::optional<std::string> AdjHelpLine(const std::string& note) {
    if (note == "FILT2") return "Filter Cutoff is 0-127";
    if (note == "FILT1") return "Wa Wa speed is 0-127";
    if (note == "LFO_2") return "Speed is 0-127";
    if (note == "NRPN1") return "LSB is 0 to 26";
    if (note == "CNTRL") return "Controllers are 0 to 127";
    if (note == "METER") return "Top Number is 1-99";
    return std::nullopt;
}

std::string DynHelpLine(const std::string& note, const std::string& adj) {
    if (note == "PROGR") return "Patch range from 1-128";
    if (note == "CNTRL" || note == "AFTER" || note == "PBEND") return "Range from 0-127";
    if (note == "LFO_2") return "Pitch Change from -127 to 127";
    if (note == "FILT1") return "Wa Wa depth is -64 to 63";
    if (note == "FILT2") return "Filter Resonance is 0-127";
    if (note == "PORTS") return "Ports are 0-9";
    if (note == "METER") return "Bottom Number is 2, 4, 8, 16, 32 or 64";
    if (note == "TEMPO") return "Beats per Minute is 1-999";
    if (note == "LOCAT") return "Location is 1-999";
    if (note == "NRPN1") {
        // A parameter the table does not have reads as 0 to 0.
        const double n = RoundHalfEven(Val(adj));
        std::optional<NrpnRange> range;
        if (InRange(n, 0, kNrpnParameterCount - 1)) range = NrpnRangeOf(static_cast<int>(n));
        const NrpnRange r = range.value_or(NrpnRange{0, 0});
        return "From " + NumberText(r.Min) + " to " + NumberText(r.Max);
    }
    return "Dynamics range from 1-127";
}

// ---- Focus handlers -------------------------------------------------------------

void txtTempo_GotFocus(Context& c) {
    HideIfShown(c, "cboTracks");
    c.screen.SetStatus1(kTempoHelp);
}

bool txtTrack_GotFocus(Context& c) {
    State& s = c.s;
    // The track box cannot be entered until the tempo box holds a tempo. The focus goes back
    // there, and false tells the caller the focus was refused.
    if (!IsTempoText(c.screen.Text(Box::Tempo))) {
        c.screen.SetFocus(Box::Tempo);
        return false;
    }
    s.SkipValidation = 0;
    s.RecalcDone = 0;
    c.screen.SetControlVisible("cboTracks", true);
    c.screen.SetStatus1(TrackHelpLine(s.NumTracks));
    return true;
}

bool txtItem_GotFocus(Context& c) {
    State& s = c.s;
    // The item box requires a valid track text and sends the focus back to the track box
    // otherwise.
    if (!TrackValid(s, c.screen.Text(Box::Track))) {
        c.screen.SetFocus(Box::Track);
        return false;
    }
    HideIfShown(c, "cboTracks");
    s.SkipValidation = 0;
    c.screen.SetStatus1(kItemHelp);
    return true;
}

void txtChannel_GotFocus(Context& c) {
    c.s.SkipValidation = 0;
    c.screen.SetStatus1(kChannelHelp);
}

bool txtBar_GotFocus(Context& c) {
    State& s = c.s;
    // The bar box requires a numeric item text and a pointer within 1..count + 1 on the current
    // track.
    if (!IsNumeric(c.screen.Text(Box::Item)) || !PointerValid(s)) {
        c.screen.SetFocus(Box::Item);
        return false;
    }
    if (s.FieldsDisabled == 1) EnableFields(c);
    s.SkipValidation = 0;
    c.screen.SetStatus1(kBarHelp);
    return true;
}

void txtNote_GotFocus(Context& c) {
    State& s = c.s;
    HideIfShown(c, "cboGMNames");
    if (s.FieldsDisabled == 1) EnableFields(c);
    // The captions go back to their defaults each time the box is entered. txtNote_LostFocus sets
    // them again for a keyword.
    DefaultValueLabels(c);
    s.SkipValidation = 0;
    c.screen.SetStatus1(kNoteHelp);
}

void txtOcta_GotFocus(Context& c) {
    c.s.SkipValidation = 0;
    c.screen.SetStatus1(kOctaveHelp);
}

void txtDur_GotFocus(Context& c) {
    c.s.SkipValidation = 0;
    c.screen.SetStatus1(kDurationHelp);
}

void txtAdj_GotFocus(Context& c) {
    if (const auto line = AdjHelpLine(c.screen.Text(Box::Note))) c.screen.SetStatus1(*line);
    c.s.SkipValidation = 0;
}

void txtDyn_GotFocus(Context& c) {
    const std::string note = c.screen.Text(Box::Note);
    c.screen.SetStatus1(DynHelpLine(note, c.screen.Text(Box::Adj)));
    // For PROGR the focus moves to the instrument list. cboGMNames_LostFocus then writes the
    // choice into the Dynamics box.
    if (note == "PROGR") {
        // The program is chosen from the instrument list.
        c.screen.SetControlVisible("cboGMNames", true);
        c.screen.SetFocusOn("cboGMNames");
    }
    c.s.SkipValidation = 0;
}

void txtPitchbend_GotFocus(Context& c) {
    c.screen.SetStatus1(kPitchBendHelp);
}

// ---- Loss-of-focus checks -------------------------------------------------------

void ShowTrackDetails(Context& c, Integer t, const std::string& trackText) {
    State& s = c.s;
    MainScreen& sc = c.screen;
    // Track 1 hides the channel box. Accept Item writes channel 1 for it.
    sc.SetControlVisible("txtChannel", t != 1);
    sc.SetCaption("lblTrackDesc",
                  t <= s.TrackDescription.Upper() ? s.TrackDescription(t) : std::string());
    s.LastTrack = trackText;
    s.TrackBoxUnchecked = 0;

    // The page of track rows that holds the track.
    const int page = (t - 1) / 32;
    if (page != s.TrackPage) {
        if (s.NumTracks > 64) s.TrackPage = static_cast<Integer>((page + 2) % 3);
        sc.btnFlip_Click();
    }
}

bool txtTempo_LostFocus(Context& c) {
    State& s = c.s;
    MainScreen& sc = c.screen;
    if (s.MenuActive != 0) return true;
    if (s.FieldsDisabled == 1) EnableFields(c);
    const std::string text = sc.Text(Box::Tempo);
    // A non-numeric tempo keeps the focus without a beep. An out-of-range one beeps and gets
    // LastTempo back.
    if (!IsNumeric(text)) {
        sc.SetFocus(Box::Tempo);
        return false;
    }
    const double v = Val(text);
    if (!InRange(v, kMinTempo, kMaxTempo)) {
        sc.Beep();
        sc.SetText(Box::Tempo, s.LastTempo);
        sc.SetFocus(Box::Tempo);
        return false;
    }
    s.LastTempo = text;
    s.BeatUnit = 8;
    // The comparison is numeric, so "120" against a stored "120.0" asks nothing and recalculates
    // nothing.
    if (v != Val(s.Tempo)) {
        if (AskTempoChange(c, text)) {
            sc.SetHourglass(true);
            s.Tempo = text;
            // The max guards the size_t conversion against a negative track count. Every track is
            // selected for the recalculation.
            s.SelectedTracks.assign(static_cast<std::size_t>(std::max<int>(s.NumTracks, 0)), '1');
            Recalculate(c);
            sc.SetHourglass(false);
        } else {
            sc.SetText(Box::Tempo, s.Tempo);
        }
    }
    // The track box is reset to 1 and marked unchecked whether or not the tempo changed. The next
    // Accept Item or item-box check then runs the track box's check.
    sc.SetText(Box::Track, "1");
    s.TrackBoxUnchecked = 1;
    return true;
}

bool txtTrack_LostFocus(Context& c) {
    State& s = c.s;
    if (s.MenuActive != 0) return true;
    if (s.FieldsDisabled == 1) EnableFields(c);
    // SkipValidation is set by Up and Shift+Tab in Form_KeyDown, so moving backwards out of the
    // box skips its check.
    if (s.SkipValidation == 1) return true;
    return CheckTrackBox(c);
}

namespace {

// The track box's check of its text: a track taken, or the text refused.
bool CheckTrackBox(Context& c) {
    State& s = c.s;
    MainScreen& sc = c.screen;
    // The flag is cleared before the text is judged, so it stays cleared even when the text is
    // refused.
    s.TrackBoxUnchecked = 0;

    // A number beyond the piece's tracks, however large, is refused.
    const std::string text = sc.Text(Box::Track);
    // If the item arrays are smaller than the track count, every track text is refused.
    if (!TrackValid(s, text) || s.NumTracks > s.CurrentItem.Upper() ||
        s.NumTracks > s.ItemCount.Upper()) {
        sc.Beep();
        sc.SetText(Box::Track, s.LastTrack);
        sc.SetFocus(Box::Track);
        return false;
    }
    const Integer t = CInt(Val(text));
    ShowTrackDetails(c, t, text);

    // A track is measured from its start, as the recalculation does: no
    // fraction of a tick and no TEMPO beat unit of another track carry over.
    s.TickFraction = 0;
    s.BeatUnit = 8;
    s.CurrentTrack = t;
    try {
        TrackFileOpen(c);
    } catch (const VbError& e) {
        c.msg.MsgBox(ErrorOccuredText(e));
        sc.SetFocus(Box::Track);
        return false;
    }

    // The track keeps its own pointer. The item boxes are emptied, and the remembered texts are
    // cleared, so a refusal by Accept Item puts back an empty text. Octave is the exception and
    // reverts to "0".
    s.LastItem = NumberText(s.CurrentItem(t));
    sc.SetText(Box::Item, s.LastItem);
    for (Box b : {Box::Bar, Box::Note, Box::Octa, Box::Dur}) sc.SetText(b, "");
    sc.SetText(Box::Adj, "0");
    sc.SetText(Box::Dyn, "64");
    s.LastBar.clear();
    s.LastNote.clear();
    s.LastDuration.clear();
    s.LastDynamics.clear();
    s.LastChannel.clear();
    s.LastPitchBend.clear();
    s.LastOctave = "0";
    return true;
}

} // namespace

bool txtItem_LostFocus(Context& c) {
    State& s = c.s;
    MainScreen& sc = c.screen;
    if (s.MenuActive != 0) return true;
    if (s.FieldsDisabled == 1) EnableFields(c);
    if (s.SkipValidation == 1) return true;
    // The track shown in the track box is settled first, so the item number is judged against the
    // right track's count.
    switch (TakeShownTrack(c)) {
    case EntryTrack::None: // no track has been chosen yet
        sc.SetFocus(Box::Track);
        return false;
    case EntryTrack::Taken: // the item is chosen anew
        sc.SetFocus(Box::Item);
        return false;
    default:
        break;
    }

    const int t = s.CurrentTrack;
    const int count = s.ItemCount(t);
    auto pointerFor = [&](const std::string& text) -> std::optional<Integer> {
        if (!IsNumeric(text)) return std::nullopt;
        const double n = RoundHalfEven(Val(text));
        // The pointer must lie within 1..count + 1. With 10 items, "11" appends behind the last
        // item and "12" is refused.
        if (!InRange(n, 1, count + 1)) return std::nullopt;
        return static_cast<Integer>(n);
    };

    const std::string text = sc.Text(Box::Item);
    const std::optional<Integer> item = pointerFor(text);
    // A refused text first falls back to LastItem if that is still in range. Otherwise it falls
    // back to the current pointer, clamped to count + 1.
    if (!item) {
        // The pointer goes back to the last valid item number the box
        // showed; when that no longer lies on the track, to the pointer it
        // had, or behind the last item.
        if (const auto last = pointerFor(s.LastItem)) {
            s.CurrentItem(t) = *last;
            sc.SetText(Box::Item, s.LastItem);
        } else {
            const int before = s.CurrentItem(t);
            if (before < 1 || before > count + 1)
                s.CurrentItem(t) = static_cast<Integer>(count + 1);
            s.LastItem = NumberText(s.CurrentItem(t));
            sc.SetText(Box::Item, s.LastItem);
        }
        sc.SetFocus(Box::Item);
        return false;
    }
    s.CurrentItem(t) = *item;

    // Item 1 always starts at bar 1 with empty note fields and the default values.
    if (*item == 1) {
        sc.SetText(Box::Bar, "1");
        for (Box b : {Box::Note, Box::Octa, Box::Dur}) sc.SetText(b, "");
        sc.SetText(Box::Adj, "0");
        sc.SetText(Box::Dyn, "64");
        s.ItemDynamics = 64;
        sc.SetText(Box::PitchBend, "0");
    }
    if (count < *item) {
        // Behind the last item, the channel box proposes the track number for tracks 1 to 16 and
        // 16 beyond that, so track 20 gets "16". An existing item is read into the boxes instead,
        // and a five-letter note shows its description.
        sc.SetText(Box::Channel, t <= 16 ? sc.Text(Box::Track) : std::string("16"));
    } else if (ReadItem(c, 2)) {
        if (Trim(sc.Text(Box::Note)).size() == 5) DisplayDescription(c);
    }
    s.LastItem = sc.Text(Box::Item);
    return true;
}

void txtChannel_LostFocus(Context& c) {
    // The drum lookup list is visible only while the channel reads 10.
    c.screen.SetControlVisible("cboDrumLookup", Val(c.screen.Text(Box::Channel)) == 10);
}

bool txtBar_LostFocus(Context& c) {
    const State& s = c.s;
    if (s.MenuActive != 0 || s.SkipValidation == 1) return true;
    // Only a numeric check runs here. Accept Item checks the range and the width.
    if (!IsNumeric(c.screen.Text(Box::Bar))) {
        c.screen.SetFocus(Box::Bar);
        return false;
    }
    return true;
}

// Turns off every value control, records that in FieldsDisabled, and moves the focus to the Accept
// button.
void DisableFields(Context& c) {
    for (const char* control : kValueControls) c.screen.SetControlEnabled(control, false);
    c.s.FieldsDisabled = 1;
    c.screen.SetFocusOn("btnAccept");
}

bool TrackOneTakesNote(Context& c, bool trackOne, const std::string& note) {
    if (!trackOne) return true;
    const std::string n = UCase(Trim(note));
    // Track 1 takes only TEMPO, METER, a rest and END. Anything else shows the message and sends
    // the focus back to the note box.
    if (n == "TEMPO" || n == "METER" || n == "R" || n == "END") return true;
    c.msg.MsgBox("Only Tempo and Meter changes allowed on Track 1", mb::OKOnly,
                 std::string(kTrackOneTitle));
    c.screen.SetFocus(Box::Note);
    return false;
}

bool txtNote_LostFocus(Context& c) {
    State& s = c.s;
    MainScreen& sc = c.screen;
    if (s.MenuActive != 0 || s.SkipValidation == 1) return true;

    // Text that was not typed key by key (pasted) is upper-cased here.
    std::string note = UCase(Trim(sc.Text(Box::Note)));
    s.Scratch = note;
    if (note != sc.Text(Box::Note)) sc.SetText(Box::Note, note);
    // Track 1 is judged by the track box's numeric value, not by CurrentTrack.
    const bool trackOne = Val(sc.Text(Box::Track)) == 1;
    if (!TrackOneTakesNote(c, trackOne, note)) return false;

    // The flat sign.
    if (const std::string flat = FlatSpelling(note); flat != note) {
        note = flat;
        s.Scratch = note;
        sc.SetText(Box::Note, note);
    }

    if (note.size() != 5 || InStr(kValueKeywords, note) == 0)
        SetCaptionWhereDifferent(c, "lblDynamics", "Dynamics");

    // An ordinary note ends here with every box left on. A rest, END or any five-character text
    // goes on and sets FieldsDisabled.
    if (note != "R" && note != "END" && note.size() != 5) return true;
    s.FieldsDisabled = 1;

    if (note == "R") {
        sc.SetControlEnabled("txtOcta", false);
        sc.SetControlEnabled("txtDyn", false);
        return true;
    }
    // These items carry no values. All value controls go off and the focus moves to the Accept
    // button.
    if (note == "END" || note == "LEGON" || note == "LEGOF" || note == "RESET" || note == "LEGO1") {
        DisableFields(c);
        return false;
    }
    for (const NoteRow& row : kNoteRows) {
        if (note != row.Note) continue;
        if (note == "TEMPO") {
            if (!trackOne) {
                c.msg.MsgBox("Tempo changes should only be placed on Track 1", mb::OKOnly,
                             std::string(kEntryTitle));
                sc.SetFocus(Box::Note);
                return false;
            }
            // TEMPO's duration box is set to "q" because Accept Item reads the TEMPO beat unit
            // from that box.
            sc.SetText(Box::Dur, "q");
        }
        // The boxes are switched off before the METER test, so a refused METER still leaves them
        // off. The captions change only when the item is taken.
        SwitchRow(c, row);
        if (note == "METER" && !trackOne) {
            c.msg.MsgBox("Meter changes should only be placed on Track 1", mb::OKOnly,
                         std::string(kEntryTitle));
            sc.SetFocus(Box::Note);
            return false;
        }
        LabelRow(c, row);
        return true;
    }
    return true; // another five characters: only FieldsDisabled
}

void txtDur_LostFocus(Context& c) {
    if (c.s.MenuActive != 0) return;
    c.screen.SetStatus1("");
    // Unless the box is being left backwards, the duration is trimmed and lower-cased, so " Q. "
    // becomes "q.".
    if (c.s.SkipValidation != 1) c.screen.SetText(Box::Dur, LCase(Trim(c.screen.Text(Box::Dur))));
}

void cboGMNames_LostFocus(Context& c) {
    const State& s = c.s;
    MainScreen& sc = c.screen;
    if (s.MenuActive != 0 || s.SkipValidation == 1 || !sc.GMNamesVisible()) return;
    // The program is written only if something was typed into the list or an entry was selected.
    // The list is hidden either way.
    if (!sc.GMNamesText().empty() || sc.GMNamesListIndex() >= 0)
        sc.SetText(Box::Dyn, ChosenProgram(sc));
    sc.HideGMNames();
}

// ---- Keys ---------------------------------------------------------------------------

FormKeyAction Form_KeyDown(Context& c, int keyCode, int shift) {
    State& s = c.s;
    // Enter moves to the next box. Up and Shift+Tab set SkipValidation, so the box being left is
    // not checked.
    if (keyCode == vbkey::Return && shift == 0) return FormKeyAction::NextBox;
    if (keyCode == vbkey::Up && shift == 0) {
        s.SkipValidation = 1;
        return FormKeyAction::PreviousBox;
    }
    if (keyCode == vbkey::Tab && shift == vbshift::Shift) {
        s.SkipValidation = 1;
        return FormKeyAction::None;
    }
    // F12 accepts unless the instrument list is open. END and the legato items are ignored while
    // the cursor is behind the last item of the shown track or an insert run has more than one
    // item left.
    if (keyCode == vbkey::F12 && shift == 0 && !c.screen.GMNamesVisible()) {
        const std::string note = c.screen.Text(Box::Note);
        if (note == "END" || note == "LEGOF" || note == "LEGO1" || note == "LEGON") {
            // Behind the last item of the track the boxes show.
            const std::string track = c.screen.Text(Box::Track);
            const int t = TrackValid(s, track) ? CInt(Val(track)) : 0;
            const bool pastLast = t >= 1 && t <= s.ItemCount.Upper() &&
                                  t <= s.CurrentItem.Upper() && s.CurrentItem(t) > s.ItemCount(t);
            if (pastLast || s.InsertRemaining > 1) return FormKeyAction::None;
        }
        return FormKeyAction::Accept;
    }
    return FormKeyAction::None;
}

void Form_KeyPress(int& keyAscii) {
    // A Return character is cancelled so that it is never typed into a box.
    if (keyAscii == vbkey::Return) keyAscii = 0;
}

namespace {

// A command of a function key on the current track; a track-file failure is
// reported and ends it.
template <class Command> void OnCurrentTrack(Context& c, Command command) {
    // The command runs only once the entry track is ready. A VbError it throws is shown as a
    // message instead of leaving this handler.
    if (!EntryTrackReady(c)) return;
    try {
        command();
    } catch (const VbError& e) {
        c.msg.MsgBox(ErrorOccuredText(e));
    }
}

// A command that works at the cursor and leaves it where it was, shown in
// the item box.
template <class Command> void KeepingCursor(Context& c, Command command) {
    OnCurrentTrack(c, [&c, &command] {
        State& s = c.s;
        const int t = s.CurrentTrack;
        // The pointer is restored after the command, even if the command moved it. If the command
        // throws, the restore is skipped and the exception reaches the catch in OnCurrentTrack.
        const Integer kept = s.CurrentItem(t);
        command();
        s.CurrentItem(t) = kept;
        c.screen.SetText(Box::Item, NumberText(kept));
    });
}

// F9: the bar asked for, then the search for its first item.
void FindBar(Context& c) {
    State& s = c.s;
    // The question is asked again until the answer is empty or a bar within 0..kMaxBar.
    for (;;) {
        const std::string answer =
            c.msg.InputBox("Enter bar number to find", std::string("Find Bar"));
        if (answer.empty()) return;
        if (IsNumeric(answer) && InRange(Val(answer), 0, kMaxBar)) {
            s.ItemBar = CInt(Val(answer));
            break;
        }
    }
    LocateBar(c);
}

// The keyword each find key of the item box looks for.
const char* FindKeyword(int keyCode) {
    switch (keyCode) {
    case kF2:
        return "PROGR";
    case kF3:
        return "CNTRL";
    case kF4:
        return "TEMPO";
    case kF5:
        return "METER";
    case kF6:
        return "LEGON";
    case kF10:
        return "PBEND";
    default:
        return nullptr;
    }
}

} // namespace

void txtItem_KeyDown(Context& c, int& keyCode, int shift) {
    // Any Shift, Ctrl or Alt state makes the item box ignore the key.
    if (shift != 0) return;
    // The scans show messages: their keys go no further once used.
    switch (keyCode) {
    case kF7:
        keyCode = 0;
        CheckLegato(c);
        return;
    case kF8:
        keyCode = 0;
        CheckChannel(c);
        return;
    case kF9:
        return OnCurrentTrack(c, [&c] { FindBar(c); });
    default:
        break;
    }
    // F2 to F6 and F10 search for the keyword that FindKeyword gives for each key.
    if (const char* keyword = FindKeyword(keyCode)) {
        OnCurrentTrack(c, [&c, keyword] {
            c.s.Scratch = keyword;
            LocateNote(c);
        });
    }
}

void txtBar_KeyDown(Context& c, int& keyCode, int shift, EntryDialogs* dialogs) {
    State& s = c.s;
    s.DialogResult.clear();
    if (shift != 0) return;
    switch (keyCode) {
    case vbkey::Home: {
        // Home moves to the next bar and the note box. For example "12" becomes "13" and ItemBar
        // becomes 13.
        const double next = Val(c.screen.Text(Box::Bar)) + 1;
        c.screen.SetText(Box::Bar, BoxNumberText(next));
        // A bar beyond 16 bits is refused by Accept Item; ItemBar keeps its
        // value.
        if (InRange(RoundHalfEven(next), -32768, 32767)) s.ItemBar = CInt(next);
        c.screen.SetFocus(Box::Note);
        break;
    }
    case kF11:
        KeepingCursor(c, [&c] { InsertItems(c); });
        // The pointer after the insert becomes InsertLastItem. Accept Item compares against it to
        // tell whether the insert run is still being filled.
        if (HasCurrentTrack(s)) s.InsertLastItem = s.CurrentItem(s.CurrentTrack);
        break;
    case kF10:
        KeepingCursor(c, [&c] { DeleteItemPrompt(c); });
        break;
    case kF6:
        // Used here: the key goes no further while the dialog shows.
        keyCode = 0;
        if (dialogs) ReviseBarNumbers(c, *dialogs);
        break;
    case kF8:
        // Used up here: the key goes no further once the dialog has gone,
        // whichever control the focus is back on by then.
        keyCode = 0;
        if (dialogs) CopyItemsHere(c, *dialogs);
        break;
    default:
        break;
    }
}

// F2 to F8 (except F7) only write a keyword into the box. Its captions and enabled boxes change
// when the box loses focus.
void txtNote_KeyDown(Context& c, int& keyCode, int shift, EntryDialogs* dialogs) {
    c.s.DialogResult.clear();
    if (shift != 0) return;
    if (keyCode == kF7) {
        keyCode = 0;
        if (dialogs) PickSpecialItem(c, *dialogs);
        return;
    }
    const char* keyword = nullptr;
    switch (keyCode) {
    case kF2:
        keyword = "PROGR";
        break;
    case kF3:
        keyword = "CNTRL";
        break;
    case kF4:
        keyword = "LEGON";
        break;
    case kF5:
        keyword = "LEGOF";
        break;
    case kF6:
        keyword = "TEMPO";
        break;
    case kF8:
        keyword = "METER";
        break;
    default:
        break;
    }
    if (keyword) c.screen.SetText(Box::Note, keyword);
}

void PickSpecialItem(Context& c, EntryDialogs& dialogs) {
    State& s = c.s;
    s.DialogResult.clear();
    // The note box is not checked while the picker has the focus; it has
    // the focus again when the picker is gone.
    s.SkipValidation = 1;
    // The picker's result arrives in DialogResult. An empty result leaves the note box unchanged.
    dialogs.ShowNoteOptions(c);
    s.SkipValidation = 0;
    if (s.DialogResult.empty()) return;
    c.screen.SetText(Box::Note, s.DialogResult);
    c.screen.SetStatus1("Press <ENTER> to accept");
}

void ReviseBarNumbers(Context& c, EntryDialogs& dialogs) {
    State& s = c.s;
    s.DialogResult.clear();
    // The bar box is not checked while the dialog has the focus; it has
    // the focus again when the dialog is hidden.
    s.SkipValidation = 1;
    const ReviseMode mode = dialogs.ShowReviseBarNos(c);
    s.SkipValidation = 0;
    if (!EntryTrackReady(c)) return;
    // Bar numbers are assigned only on "okay". Either way the item box shows the pointer
    // afterwards.
    if (s.DialogResult == "okay") AssignBarNumbers(c, mode);
    s.LastItem = NumberText(s.CurrentItem(s.CurrentTrack));
    c.screen.SetText(Box::Item, s.LastItem);
}

void CopyItemsHere(Context& c, EntryDialogs& dialogs) {
    State& s = c.s;
    s.DialogResult.clear();
    // The bar box is not checked while the dialog has the focus.
    s.SkipValidation = 1;
    dialogs.ShowCopyByItem(c);
    s.SkipValidation = 0;
    if (!EntryTrackReady(c)) return;
    // Anything but "okay" copies nothing and sends the focus back to the bar box.
    if (s.DialogResult != "okay") {
        c.screen.SetFocus(Box::Bar);
        return;
    }
    dialogs.RunCopyByItem(c);
    // The boxes show the item at the cursor, behind the copied items, so
    // that the next Accept Item writes what they show where they show it.
    ShowCursorItem(c, NumberText(s.CurrentItem(s.CurrentTrack)));
}

void txtNote_KeyPress(State& s, int& keyAscii) {
    // The count passed is the number of this keystroke, starting at 1. The count itself stops
    // growing at 32767.
    NoteNameKey(keyAscii, s.NoteKeyCount + 1);
    // The count only tells the second keystroke; it stops at the 16-bit limit.
    if (s.NoteKeyCount < 32767) ++s.NoteKeyCount;
}

void txtDur_KeyPress(int& keyAscii) {
    // Only single-byte codes are lowered. The check on the length keeps a character that LCase
    // would turn into more than one byte.
    if (keyAscii > 0 && keyAscii < 256) {
        const std::string lower = LCase(std::string(1, static_cast<char>(keyAscii)));
        if (lower.size() == 1) keyAscii = static_cast<unsigned char>(lower[0]);
    }
}

} // namespace tnq
