// Accept Item over real track files in a temporary piece, with the fake
// screen as the entry boxes.
#include "entry/accept_item.h"

#include "core/item_space.h"
#include "core/piece_fixture.h"
#include "core/recalculate.h"
#include "entry/value_fields.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace tnq::test {
namespace {

// What is typed into the eight record boxes.
struct Typed {
    // Each default is a valid text, so a case only names the boxes it changes. Typed{} is stored
    // as the record {"C","4","q","0","64","3","2","0"}, in the order Note, Octave, Duration,
    // Adjustment, Dynamics, Bar, Channel, PitchBend. Positional braces follow the declared order
    // instead: Bar, Note, Octa, Dur, Adj, Dyn, Channel, PitchBend.
    std::string Bar = "3", Note = "C", Octa = "4", Dur = "q", Adj = "0", Dyn = "64", Channel = "2",
                PitchBend = "0";
};

// The fixture works on a piece of four tracks. SetUpPiece's second number bounds how many items a
// track can take: with 5 it holds only four.
class AcceptTest : public PieceTest {
protected:
    void SetUp() override {
        // With 10 as the second number, a track holds fewer than ten items, which every test here
        // stays within unless it calls SetUpPiece again.
        SetUpPiece(4, 10);
        s.PieceOpen = 1;
        // InsertRemaining of 1 is the resting value: the insert-run case shows a finished run
        // returning to 1, so anything else would mean a run is under way.
        s.InsertRemaining = 1;
        // Track 2 is used by default because track 1 forces channel 1 whatever the channel box
        // holds.
        OnTrack(2);
    }

    // The track box took track t.
    void OnTrack(int t) {
        // The track box and CurrentTrack must agree, otherwise Accept refuses and stores nothing.
        p.screen.SetText(Box::Track, std::to_string(t));
        s.CurrentTrack = static_cast<Integer>(t);
        // A quarter is 480 ticks with TickFraction 0 and BeatUnit 8. After a TEMPO with unit h,
        // BeatUnit is 4 and a quarter is 240. TickFraction carries the part of a tick left over
        // between items.
        s.TickFraction = 0;
        s.BeatUnit = 8;
        // Opens the file of CurrentTrack as s.File2, which Accept writes through; File2.Owner()
        // names that track afterwards.
        TrackFileOpen(c);
        // Empty remembered texts make sure any restored text seen later comes from Remember or
        // from an accepted item, not from a previous test.
        s.LastBar = s.LastNote = s.LastDuration = s.LastDynamics = s.LastChannel = s.LastPitchBend =
            "";
        s.LastOctave = "0";
    }

    // Only the eight record boxes are written; the track and item boxes are left as they are.
    void Fill(const Typed& k) {
        p.screen.SetText(Box::Bar, k.Bar);
        p.screen.SetText(Box::Note, k.Note);
        p.screen.SetText(Box::Octa, k.Octa);
        p.screen.SetText(Box::Dur, k.Dur);
        p.screen.SetText(Box::Adj, k.Adj);
        p.screen.SetText(Box::Dyn, k.Dyn);
        p.screen.SetText(Box::Channel, k.Channel);
        p.screen.SetText(Box::PitchBend, k.PitchBend);
    }
    // The item box shows the pointer, as the window keeps it.
    void Accept(const Typed& k) {
        Fill(k);
        // The item box is filled only when CurrentTrack lies within CurrentItem's bounds. A track
        // outside them leaves whatever the box already held, so the click meets a stale pointer.
        if (s.CurrentTrack >= 1 && s.CurrentTrack <= s.CurrentItem.Upper())
            p.screen.SetText(Box::Item, std::to_string(s.CurrentItem(s.CurrentTrack)));
        // Clearing focus first lets a check tell whether the click moved it. A stored item leaves
        // focus on Box::Bar, a refusal on the box at fault, and menu mode leaves it empty.
        p.screen.focus.reset();
        btnAccept_Click(c);
    }
    // Accepts an item that must be stored.
    void Append(const Typed& k) {
        // ASSERT stops the test at the first refused item and prints its note and duration, so
        // later steps never run against the wrong cursor.
        const int before = s.CurrentItem(s.CurrentTrack);
        Accept(k);
        ASSERT_EQ(s.CurrentItem(s.CurrentTrack), before + 1) << k.Note << " " << k.Dur;
    }

    // The records of a track file, trimmed, up to and with the END record.
    std::vector<TrackItemRecord> Records(int t) const {
        // The whole file is read and cut into fixed-length records. Slots after END may hold older
        // bytes, so they are ignored.
        const std::string bytes = ReadFile(TrackPath(t));
        std::vector<TrackItemRecord> out;
        // The bound drops a trailing partial record instead of decoding past the end of the bytes.
        for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
            out.push_back(Trimmed(DecodeRecord(bytes.substr(at, kRecordLength))));
            // The END record is pushed before the break, so a track of n items gives n + 1
            // records.
            if (out.back().Note == "END") break;
        }
        return out;
    }
    // Reads back what the fake screen shows in a box.
    std::string Box_(Box b) const { return p.screen.Text(b); }

    // The remembered texts a refusal puts back.
    void Remember() {
        // Each remembered text differs from its Typed default, so a refused box that shows, say,
        // "2" for bar can only have been restored. The adjustment box is not remembered here; its
        // refusals put back "0".
        s.LastBar = "2";
        s.LastChannel = "5";
        s.LastPitchBend = "7";
        s.LastNote = "D";
        s.LastOctave = "3";
        s.LastDuration = "h";
        s.LastDynamics = "80";
    }
};

// ---- Refusals ---------------------------------------------------------------

struct RefusalCase {
    // Used as the SCOPED_TRACE label, so a failing case names itself.
    const char* what;
    Typed typed;
    // The box where focus must land, which is also the box whose text is compared.
    Box box;
    std::optional<std::string> text; // nothing: the box keeps the typed text
};

// A captureless lambda converts to this function pointer. Each case starts from the defaults and
// changes only the fields it names.
Typed With(void (*change)(Typed&)) {
    Typed k;
    change(k);
    return k;
}

// In the order the boxes are checked; texts longer than their record field
// and numbers beyond the 16-bit item values are refused at their step.
const RefusalCase kRefusals[] = {
    {"bar not a number", With([](Typed& k) { k.Bar = "x"; }), Box::Bar, "2"},
    {"bar 10000", With([](Typed& k) { k.Bar = "10000"; }), Box::Bar, "2"},
    {"bar -1", With([](Typed& k) { k.Bar = "-1"; }), Box::Bar, "2"},
    {"bar 1e9", With([](Typed& k) { k.Bar = "1e9"; }), Box::Bar, "2"},
    {"bar longer than its field", With([](Typed& k) { k.Bar = "00001"; }), Box::Bar, "2"},
    {"bar before channel", With([](Typed& k) { k.Bar = "x", k.Channel = "17"; }), Box::Bar, "2"},
    {"channel 17", With([](Typed& k) { k.Channel = "17"; }), Box::Channel, "5"},
    {"channel 0", With([](Typed& k) { k.Channel = "0"; }), Box::Channel, "5"},
    {"channel 40000", With([](Typed& k) { k.Channel = "40000"; }), Box::Channel, "5"},
    {"channel longer than its field", With([](Typed& k) { k.Channel = "016"; }), Box::Channel, "5"},
    {"pitch bend 8192", With([](Typed& k) { k.PitchBend = "8192"; }), Box::PitchBend, "7"},
    {"pitch bend -8193", With([](Typed& k) { k.PitchBend = "-8193"; }), Box::PitchBend, "7"},
    {"pitch bend 99999", With([](Typed& k) { k.PitchBend = "99999"; }), Box::PitchBend, "7"},
    {"pitch bend longer than its field", With([](Typed& k) { k.PitchBend = "-08191"; }),
     Box::PitchBend, "7"},
    {"pitch bend before note", With([](Typed& k) { k.PitchBend = "9000", k.Note = "H"; }),
     Box::PitchBend, "7"},
    {"five letters, no keyword", With([](Typed& k) { k.Note = "ABCDE"; }), Box::Note, "D"},
    {"R-POR", With([](Typed& k) { k.Note = "R-POR"; }), Box::Note, "D"},
    {"note longer than its field", With([](Typed& k) { k.Note = "CSHARP"; }), Box::Note, "D"},
    {"E#", With([](Typed& k) { k.Note = "E#"; }), Box::Note, "D"},
    {"lower-case c", With([](Typed& k) { k.Note = "c"; }), Box::Note, "D"},
    {"empty note", With([](Typed& k) { k.Note = ""; }), Box::Note, "D"},
    {"octave 9", With([](Typed& k) { k.Octa = "9"; }), Box::Octa, "3"},
    {"octave 10", With([](Typed& k) { k.Octa = "10"; }), Box::Octa, "3"},
    {"octave empty", With([](Typed& k) { k.Octa = ""; }), Box::Octa, "3"},
    {"duration of 11 characters", With([](Typed& k) { k.Dur = "qqqqqqqqqqq"; }), Box::Dur, "h"},
    {"duration Q", With([](Typed& k) { k.Dur = "Q"; }), Box::Dur, "h"},
    {"duration q0", With([](Typed& k) { k.Dur = "q0"; }), Box::Dur, "h"},
    {"TEMPO unit qq", With([](Typed& k) { k.Note = "TEMPO", k.Dur = "qq", k.Dyn = "90"; }),
     Box::Dur, "h"},
    {"TEMPO without unit", With([](Typed& k) { k.Note = "TEMPO", k.Dur = "", k.Dyn = "90"; }),
     Box::Dur, "h"},
    {"adjustment 10000", With([](Typed& k) { k.Adj = "10000"; }), Box::Adj, "0"},
    {"adjustment -1000", With([](Typed& k) { k.Adj = "-1000"; }), Box::Adj, "0"},
    {"adjustment -x", With([](Typed& k) { k.Adj = "-x"; }), Box::Adj, "0"},
    {"adjustment --5", With([](Typed& k) { k.Adj = "--5"; }), Box::Adj, "0"},
    {"dashes reaching before item 1", With([](Typed& k) { k.Adj = "---"; }), Box::Adj, "0"},
    {"dashes longer than the field", With([](Typed& k) { k.Adj = "-----"; }), Box::Adj, "0"},
    {"dash leaving no length", With([](Typed& k) { k.Adj = "-"; }), Box::Adj, "0"},
    {"CNTRL 128", With([](Typed& k) { k.Note = "CNTRL", k.Adj = "128"; }), Box::Adj, "0"},
    {"CNTRL value field too long", With([](Typed& k) { k.Note = "CNTRL", k.Adj = "00007"; }),
     Box::Adj, "0"},
    {"METER top 0", With([](Typed& k) { k.Note = "METER", k.Adj = "0", k.Dyn = "4"; }), Box::Adj,
     "0"},
    {"METER top 100", With([](Typed& k) { k.Note = "METER", k.Adj = "100", k.Dyn = "4"; }),
     Box::Adj, "0"},
    {"LFO_2 speed 128", With([](Typed& k) { k.Note = "LFO_2", k.Adj = "128"; }), Box::Adj, "0"},
    {"NRPN1 parameter 27", With([](Typed& k) { k.Note = "NRPN1", k.Adj = "27"; }), Box::Adj, "0"},
    {"NRPN1 parameter 5x", With([](Typed& k) { k.Note = "NRPN1", k.Adj = "5x"; }), Box::Adj, "0"},
    {"dynamics 12a", With([](Typed& k) { k.Dyn = "12a"; }), Box::Dyn, std::nullopt},
    {"dynamics empty", With([](Typed& k) { k.Dyn = ""; }), Box::Dyn, std::nullopt},
    {"dynamics 64.5", With([](Typed& k) { k.Dyn = "64.5"; }), Box::Dyn, std::nullopt},
    {"dynamics +64", With([](Typed& k) { k.Dyn = "+64"; }), Box::Dyn, std::nullopt},
    {"dynamics 1e2", With([](Typed& k) { k.Dyn = "1e2"; }), Box::Dyn, std::nullopt},
    {"note dynamics -5", With([](Typed& k) { k.Dyn = "-5"; }), Box::Dyn, std::nullopt},
    {"FILT2 resonance -5", With([](Typed& k) { k.Note = "FILT2", k.Adj = "9", k.Dyn = "-5"; }),
     Box::Dyn, std::nullopt},
    {"METER bottom 3", With([](Typed& k) { k.Note = "METER", k.Adj = "3", k.Dyn = "3"; }), Box::Dyn,
     "4"},
    {"METER bottom 6", With([](Typed& k) { k.Note = "METER", k.Adj = "3", k.Dyn = "6"; }), Box::Dyn,
     "4"},
    {"METER bottom 24", With([](Typed& k) { k.Note = "METER", k.Adj = "3", k.Dyn = "24"; }),
     Box::Dyn, "4"},
    {"METER bottom 0004", With([](Typed& k) { k.Note = "METER", k.Adj = "3", k.Dyn = "0004"; }),
     Box::Dyn, "4"},
    {"velocity 128", With([](Typed& k) { k.Dyn = "128"; }), Box::Dyn, "80"},
    {"velocity 0", With([](Typed& k) { k.Dyn = "0"; }), Box::Dyn, "80"},
    {"velocity 0064", With([](Typed& k) { k.Dyn = "0064"; }), Box::Dyn, "80"},
    {"PROGR 129", With([](Typed& k) { k.Note = "PROGR", k.Dyn = "129"; }), Box::Dyn, "80"},
    {"PORTS 10", With([](Typed& k) { k.Note = "PORTS", k.Dyn = "10"; }), Box::Dyn, "80"},
    {"LFO_2 -127 longer than the field",
     With([](Typed& k) { k.Note = "LFO_2", k.Adj = "9", k.Dyn = "-127"; }), Box::Dyn, "80"},
    {"FILT1 depth -65", With([](Typed& k) { k.Note = "FILT1", k.Adj = "9", k.Dyn = "-65"; }),
     Box::Dyn, "80"},
    {"NRPN1 5 value 1000", With([](Typed& k) { k.Note = "NRPN1", k.Adj = "5", k.Dyn = "1000"; }),
     Box::Dyn, "80"},
    {"NRPN1 5 value -1", With([](Typed& k) { k.Note = "NRPN1", k.Adj = "5", k.Dyn = "-1"; }),
     Box::Dyn, std::nullopt},
};

// Every case in kRefusals is run against the same two-item track, checking focus, the box text,
// the file bytes, the count and the cursor.
TEST_F(AcceptTest, RefusalsInTheirOrderStoreNothing) {
    // Two items before the cursor, so that only the faults below refuse.
    WriteTrack(2, {Item("C", "4", "q"), Item("D", "4", "q")});
    // Count and times are set by hand to match the written file, without a recalculation. With 480
    // ticks each, "--" has two lengths to subtract and "---" reaches before item 1.
    s.ItemCount(2) = 2;
    s.ItemTime(2, 1) = s.ItemTime(2, 2) = 480;
    for (const RefusalCase& k : kRefusals) {
        SCOPED_TRACE(k.what);
        // Cursor 3 is the append position after two items. It is reset each pass so an accidental
        // store by one case cannot shift the next.
        s.CurrentItem(2) = 3;
        // Renewed each pass so every case sees the same remembered texts, whatever the case before
        // did.
        Remember();
        // A byte-for-byte snapshot, so any write at all shows up as a failure.
        const std::string before = ReadFile(TrackPath(2));
        Accept(k.typed);
        EXPECT_EQ(p.screen.focus, k.box);
        // Picks the typed text of the faulting box; every box not listed is Dyn.
        const std::string typed = [&] {
            Typed t = k.typed;
            switch (k.box) {
            case Box::Bar:
                return t.Bar;
            case Box::Channel:
                return t.Channel;
            case Box::PitchBend:
                return t.PitchBend;
            case Box::Note:
                return t.Note;
            case Box::Octa:
                return t.Octa;
            case Box::Dur:
                return t.Dur;
            case Box::Adj:
                return t.Adj;
            default:
                return t.Dyn;
            }
        }();
        // value_or compares against the typed text when the case gives none. Thus dynamics "12a"
        // stays in its box, while a refused bar shows the remembered "2".
        EXPECT_EQ(Box_(k.box), k.text.value_or(typed));
        EXPECT_EQ(ReadFile(TrackPath(2)), before);
        EXPECT_EQ(s.ItemCount(2), 2);
        EXPECT_EQ(s.CurrentItem(2), 3);
    }
}

// ---- Storing ----------------------------------------------------------------

TEST_F(AcceptTest, AppendsWritesEndAndPrefills) {
    // Accepting the defaults appends at cursor 1 of an empty track.
    Accept({});
    // No message box may appear for a valid item.
    EXPECT_EQ(p.msg.shown.size(), 0u);
    ASSERT_EQ(Records(2).size(), 2u);
    EXPECT_EQ(Records(2)[0], (TrackItemRecord{"C", "4", "q", "0", "64", "3", "2", "0"}));
    EXPECT_EQ(Records(2)[1].Note, "END");
    EXPECT_EQ(s.ItemCount(2), 1);
    EXPECT_EQ(s.CurrentItem(2), 2);
    // The note code here is 12 × (octave + 1) + semitone: C4 gives 12 × 5 + 0 = 60. The same
    // formula gives 63 for Eb4, 12 for C0 and 119 for B8 in later cases.
    EXPECT_EQ(s.NoteCode(2, 1), 60);
    // A plain quarter is 480 ticks while BeatUnit is 8.
    EXPECT_EQ(s.ItemTime(2, 1), 480);
    EXPECT_EQ(s.ItemDyn(2, 1), 64);
    EXPECT_EQ(s.BarNo(2, 1), 3);
    EXPECT_EQ(s.ItemChan(2, 1), 2);
    EXPECT_EQ(Box_(Box::Item), "2");
    // figures[1] is the count shown for track 2; the END case shows it dropping to 4.
    EXPECT_EQ(p.screen.figures[1], "1");
    EXPECT_EQ(p.screen.focus, Box::Bar);
    // The bar box has the normal colour because no insert run is under way.
    EXPECT_EQ(p.screen.backColor[Box::Bar], kNormalBoxColour);
    EXPECT_TRUE(s.PieceChanged == 1);
    // The boxes hold the next item: the same note, the bar kept.
    EXPECT_EQ(Box_(Box::Note), "C");
    EXPECT_EQ(Box_(Box::Dur), "q");
    EXPECT_EQ(Box_(Box::Dyn), "64");
    EXPECT_EQ(Box_(Box::Bar), "3");

    // Blanks around the texts are dropped before anything is stored.
    Accept({" 4 ", " Eb ", " 5 ", " h. ", " 0 ", " 100 ", " 3 ", " -100 "});
    EXPECT_EQ(Records(2)[1], (TrackItemRecord{"Eb", "5", "h.", "0", "100", "4", "3", "-100"}));
    EXPECT_EQ(s.ItemBend(2, 2), -100);
    // A dotted half is 960 × 1.5 = 1440 ticks.
    EXPECT_EQ(s.ItemTime(2, 2), 1440);
}

TEST_F(AcceptTest, OnAFullDiskNothingIsStoredAndF12AgainStoresTheItemOnce) {
    Append({});
    const std::string file = ReadFile(TrackPath(2));
    // Every commit step reports ENOSPC, so the write cannot complete anywhere.
    s.TrackImages.Hooks = {[](CommitStep, const std::string&) { return ENOSPC; }};
    // Queues the OK answer for the error box that Accept is expected to raise.
    p.msg.AnswerOk();
    Accept({.Note = "E"});
    EXPECT_EQ(ReadFile(TrackPath(2)), file);
    EXPECT_EQ(s.ItemCount(2), 1);
    EXPECT_EQ(s.CurrentItem(2), 2);
    // Code 0 shows that no state was kept for the item that failed.
    EXPECT_EQ(s.NoteCode(2, 2), 0);
    // The boxes keep the typed item, so pressing Accept again retries it unchanged.
    EXPECT_EQ(Box_(Box::Note), "E");
    EXPECT_EQ(Box_(Box::Item), "2");
    EXPECT_EQ(p.msg.Last().Title, "Accept Item");
    EXPECT_EQ(p.msg.Last().Text, "Error 61 Disk full (Track 2, " + TrackPath(2).string() +
                                     ") has occured; nothing has been changed.");

    // With the hooks cleared, the retry must store E exactly once: three records, C, E and END.
    s.TrackImages.Hooks = {};
    Accept({.Note = "E"});
    ASSERT_EQ(Records(2).size(), 3u);
    EXPECT_EQ(Records(2)[1].Note, "E");
    EXPECT_EQ(Records(2)[2].Note, "END");
    EXPECT_EQ(s.ItemCount(2), 2);
    EXPECT_EQ(s.CurrentItem(2), 3);
}

TEST_F(AcceptTest, MenuModeDoesNothing) {
    // In menu mode the click writes nothing to File2 and leaves focus untouched.
    s.MenuActive = 1;
    Accept({});
    EXPECT_EQ(s.File2.Length(), 0);
    EXPECT_FALSE(p.screen.focus.has_value());
}

TEST_F(AcceptTest, BarsChannelsAndBends) {
    // Bar 0 is accepted, and the bends 8191 and -8192 are the limits; 8192 and -8193 are refused.
    Append({.Bar = "0"});
    EXPECT_EQ(s.BarNo(2, 1), 0);
    Append({.PitchBend = "8191"});
    Append({.PitchBend = "-8192"});
    EXPECT_EQ(s.ItemBend(2, 3), -8192);
    // A keyword is stored with bend 0, a rest keeps its bend.
    Append({.Note = "PROGR", .Dyn = "5", .PitchBend = "100"});
    EXPECT_EQ(Records(2)[3].PitchBend, "0");
    EXPECT_EQ(s.ItemBend(2, 4), 0);
    // A rest keeps its bend of 100 but is stored with octave 0 and dynamics 0.
    Append({.Note = "R", .PitchBend = "100"});
    EXPECT_EQ(Records(2)[4].PitchBend, "100");
    EXPECT_EQ(Records(2)[4].Octave, "0");
    EXPECT_EQ(Records(2)[4].Dynamics, "0");
    EXPECT_EQ(s.ItemDyn(2, 5), 0);

    // Track 1 takes channel 1 whatever the box holds.
    OnTrack(1);
    // A channel of 99 would be refused on track 2; on track 1 it is replaced by 1 instead.
    Append({.Note = "METER", .Adj = "3", .Dyn = "4", .Channel = "99"});
    EXPECT_EQ(Records(1)[0].Channel, "1");
    EXPECT_EQ(s.ItemChan(1, 1), 1);
}

TEST_F(AcceptTest, NoteSpellingsAndOctaves) {
    // Spellings are normalised ("EB", "bb" and "bB" to "Eb" and "Bb"), while a lone lower-case "c"
    // and "E#" are refused. Bb4 gives 60 + 10 = 70.
    Append({.Note = "EB"});
    EXPECT_EQ(Records(2)[0].Note, "Eb");
    EXPECT_EQ(s.NoteCode(2, 1), 63);
    Append({.Note = "bb"});
    EXPECT_EQ(Records(2)[1].Note, "Bb");
    EXPECT_EQ(s.NoteCode(2, 2), 70);
    Append({.Note = "bB"});
    EXPECT_EQ(Records(2)[2].Note, "Bb");
    // Octaves 0 and 8 are the ends of the accepted range; 9 is refused.
    Append({.Note = "C", .Octa = "0"});
    EXPECT_EQ(s.NoteCode(2, 4), 12);
    Append({.Note = "B", .Octa = "8"});
    EXPECT_EQ(s.NoteCode(2, 5), 119);
    // An accepted note and octave become the remembered texts a later refusal restores.
    EXPECT_EQ(s.LastNote, "B");
    EXPECT_EQ(s.LastOctave, "8");
}

TEST_F(AcceptTest, ResetBecomesController121AndRestoresTheNoteBoxes) {
    Append({.Note = "G", .Octa = "3", .Dur = "e", .Dyn = "90"});
    // RESET is stored as controller 121 with octave 0, no duration and value 0, whatever
    // adjustment and dynamics were typed.
    Append({.Note = "RESET", .Octa = "", .Dur = "", .Adj = "5", .Dyn = "5"});
    EXPECT_EQ(Records(2)[1], (TrackItemRecord{"CNTRL", "0", "", "121", "0", "3", "2", "0"}));
    EXPECT_EQ(s.NoteCode(2, 2), code::CNTRL);
    // For a keyword, ItemTime holds the controller number rather than a length.
    EXPECT_EQ(s.ItemTime(2, 2), 121);
    EXPECT_EQ(Box_(Box::Note), "CNTRL");
    // Octave, duration and dynamics go back to the previous note's G, 3, e and 90, while the note
    // box shows CNTRL.
    EXPECT_EQ(Box_(Box::Octa), "3");
    EXPECT_EQ(Box_(Box::Dur), "e");
    EXPECT_EQ(Box_(Box::Dyn), "90");
    // A plain keyword leaves the value boxes of its own.
    Append({.Note = "AFTER", .Dur = "", .Adj = "9", .Dyn = "40"});
    // The typed adjustment of 9 is stored as "0" for AFTER, yet the dynamics box keeps 40.
    EXPECT_EQ(Records(2)[2].Adjustment, "0");
    EXPECT_EQ(Box_(Box::Dyn), "40");
    EXPECT_EQ(Box_(Box::Note), "AFTER");
}

TEST_F(AcceptTest, DurationsTempoUnitsAndTheRemembered) {
    // An empty duration measures 0 ticks.
    Append({.Dur = ""});
    EXPECT_EQ(s.ItemTime(2, 1), 0);
    // Ten characters are accepted, where eleven are refused. Five "hq" pairs give 5 × (960 + 480)
    // = 7200.
    Append({.Dur = "hqhqhqhqhq"}); // ten characters
    EXPECT_EQ(s.ItemTime(2, 2), 7200);
    // A trailing digit divides the length: an eighth of 240 split by 3 gives 80.
    Append({.Dur = "e3"});
    EXPECT_EQ(s.ItemTime(2, 3), 80);
    EXPECT_EQ(s.LastDuration, "e3");

    // TEMPO items are entered on track 1 here.
    OnTrack(1);
    Append({.Note = "TEMPO", .Dur = "h", .Dyn = "120"});
    EXPECT_EQ(s.NoteCode(1, 1), code::TEMPO);
    // A TEMPO takes no time; its dynamics box holds the tempo, 120.
    EXPECT_EQ(s.ItemTime(1, 1), 0);
    EXPECT_EQ(s.ItemDyn(1, 1), 120);
    EXPECT_EQ(s.LastDuration, ""); // a TEMPO unit is not remembered
    Append({.Note = "R", .Dur = "q"});
    // The unit h halves the quarter, from 480 to 240 ticks, and sets BeatUnit to 4.
    EXPECT_EQ(s.ItemTime(1, 2), 240); // a quarter is half a beat now
    // A refused unit leaves the beat unit as it was.
    Accept({.Note = "TEMPO", .Dur = "qq", .Dyn = "90"});
    EXPECT_EQ(p.screen.focus, Box::Dur);
    EXPECT_EQ(s.BeatUnit, 4);
    // A dotted-quarter unit gives BeatUnit 12.
    Append({.Note = "TEMPO", .Dur = "q.", .Dyn = "90"});
    EXPECT_EQ(s.BeatUnit, 12);
    // LOCAT's empty duration becomes the remembered one.
    OnTrack(2);
    s.LastDuration = "h";
    // The typed "w" is not stored for LOCAT, and the remembered duration is cleared along with it.
    Append({.Note = "LOCAT", .Dur = "w", .Dyn = "1"});
    EXPECT_EQ(Records(2)[3].Duration, "");
    EXPECT_EQ(s.LastDuration, "");
}

TEST_F(AcceptTest, RefusedItemsCarryNothingOverAndRecalculationAgrees) {
    // At 192 ticks a quarter, "q5" measures 192 / 5 = 38.4. ItemTime stores 38 and carries 0.4 in
    // TickFraction.
    s.TicksPerQuarter = 192;
    Append({.Note = "C", .Dur = "q5"}); // 38.4 ticks
    // Snapshot of the fraction left by the first item, to check that refusals add nothing to it.
    const Single fraction = s.TickFraction;
    // Refused at each later check, after the duration was measured.
    const Typed refused[] = {{.Note = "D", .Dur = "q5", .Dyn = ""},
                             {.Note = "D", .Dur = "q5", .Adj = "x"},
                             {.Note = "D", .Dur = "q5", .Dyn = "200"},
                             {.Note = "TEMPO", .Dur = "h", .Dyn = "9999"},
                             {.Note = "TEMPO", .Dur = "hx", .Dyn = "90"}};
    // Each of these items was measured before its refusal, yet it must leave the cursor, the
    // fraction and the beat unit as they were.
    for (const Typed& k : refused) {
        Accept(k);
        EXPECT_EQ(s.CurrentItem(2), 2) << k.Note << k.Dyn;
        EXPECT_EQ(s.TickFraction, fraction) << k.Note << k.Dyn;
        EXPECT_EQ(s.BeatUnit, 8) << k.Note << k.Dyn;
    }
    // So the dash leaves no length, as the recalculation finds.
    Accept({.Note = "E", .Dur = "q5", .Adj = "-"});
    EXPECT_EQ(p.screen.focus, Box::Adj);
    EXPECT_EQ(s.CurrentItem(2), 2);
    // This E carries 0.4 + 0.4 = 0.8 and stores 38.
    Append({.Note = "E", .Dur = "q5"});
    Append({.Note = "TEMPO", .Dur = "h.", .Dyn = "90"});
    Append({.Note = "F", .Dur = "e", .Adj = "-"});
    Append({.Note = "G", .Dur = "q5"});

    std::vector<long> accepted;
    for (int i = 1; i <= s.ItemCount(2); ++i) accepted.push_back(s.ItemTime(2, i));
    ASSERT_EQ(accepted.size(), 5u);
    EXPECT_EQ(accepted[1], 38); // 38.8: the refused items added no fraction
    // Only track 2 is selected for the recalculation.
    Select({2});
    // The recalculation reads the items back from the file. Equal times prove that Accept's
    // carried fractions and tempo changes match a fresh pass over the file.
    ASSERT_TRUE(Recalculate(c));
    std::vector<long> recalculated;
    for (int i = 1; i <= s.ItemCount(2); ++i) recalculated.push_back(s.ItemTime(2, i));
    EXPECT_EQ(recalculated, accepted);
}

TEST_F(AcceptTest, KeywordValueFields) {
    // Forty slots leave room for the twelve items stored below; OnTrack runs again so the new
    // piece's file for track 2 is open.
    SetUpPiece(4, 40);
    OnTrack(2);
    Append({.Note = "CNTRL", .Adj = "7", .Dyn = "100"});
    // For CNTRL, ItemTime is the controller number (7) and ItemDyn is the value (100).
    EXPECT_EQ(s.ItemTime(2, 1), 7);
    EXPECT_EQ(s.ItemDyn(2, 1), 100);
    Append({.Note = "CNTRL", .Adj = "2", .Dyn = "0"});
    // With the restricted controller list only its numbers pass.
    s.AWESelectChecked = true;
    Accept({.Note = "CNTRL", .Adj = "2", .Dyn = "0"});
    EXPECT_EQ(p.screen.focus, Box::Adj);
    Append({.Note = "CNTRL", .Adj = "91", .Dyn = "40"});
    s.AWESelectChecked = false;

    Append({.Note = "METER", .Adj = "3", .Dyn = "4"});
    // For METER, ItemTime is the top number and ItemDyn the bottom.
    EXPECT_EQ(s.ItemTime(2, 4), 3);
    EXPECT_EQ(s.ItemDyn(2, 4), 4);
    // Each of these power-of-two bottoms must be stored.
    for (const char* bottom : {"2", "8", "16", "32", "64"})
        Append({.Note = "METER", .Adj = "6", .Dyn = bottom});

    // LFO_2 takes a signed value: -99 fits its field, while -127 is too long and refused.
    Append({.Note = "LFO_2", .Adj = "60", .Dyn = "-99"});
    EXPECT_EQ(s.ItemTime(2, 10), 60);
    EXPECT_EQ(s.ItemDyn(2, 10), -99);
    Append({.Note = "FILT1", .Adj = "20", .Dyn = "-64"});
    Append({.Note = "FILT2", .Adj = "100", .Dyn = "20"});
    // Record 11 is the twelfth item: FILT2 is stored with octave 0 and no duration.
    EXPECT_EQ(Records(2)[11], (TrackItemRecord{"FILT2", "0", "", "100", "20", "3", "2", "0"}));
}

// A METER's bottom number is one a time signature can carry, typed or
// stored alike.
TEST_F(AcceptTest, MeterBottomIsAPowerOfTwoTypedOrStored) {
    // Powers of two from 1 to 64 pass. Every other number listed is refused, including 128, zero
    // and negatives.
    const struct {
        const char* bottom;
        bool ok;
    } cases[] = {{"1", true},   {"2", true},    {"3", false}, {"4", true},  {"6", false},
                 {"8", true},   {"12", false},  {"16", true}, {"32", true}, {"64", true},
                 {"96", false}, {"128", false}, {"0", false}, {"-4", false}};
    // Forty slots so that up to fourteen accepted METERs fit on track 2.
    SetUpPiece(4, 40);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.bottom);
        // Reopens track 2 each pass and clears the remembered texts.
        OnTrack(2);
        const int before = s.CurrentItem(2);
        Accept({.Note = "METER", .Adj = "3", .Dyn = k.bottom});
        EXPECT_EQ(s.CurrentItem(2), k.ok ? before + 1 : before);

        // Stored in a track file: the recalculation stops at it with its
        // message, or stores it.
        WriteTrack(3, {Item("METER", "0", "", "3", k.bottom)});
        Select({3});
        p.msg.shown.clear();
        // A refused bottom raises exactly one message, so its OK answer is queued beforehand.
        if (!k.ok) p.msg.AnswerOk();
        EXPECT_EQ(Recalculate(c), k.ok);
        EXPECT_EQ(p.msg.shown.size(), k.ok ? 0u : 1u);
        // A refused METER leaves ItemDyn 0; Val gives the number the bottom text spells.
        EXPECT_EQ(s.ItemDyn(3, 1), k.ok ? Val(k.bottom) : 0);
    }
}

TEST_F(AcceptTest, NrpnValuesWithinTheParameterRangeAndTheField) {
    // NRPN1 stores the parameter in ItemTime and the value in ItemDyn; parameter 5 takes 999,
    // while 1000 and -1 are refused.
    Append({.Note = "NRPN1", .Adj = "5", .Dyn = "999"});
    EXPECT_EQ(s.ItemTime(2, 1), 5);
    EXPECT_EQ(s.ItemDyn(2, 1), 999);
    // Parameter 16 reaches below 0: a minus sign is allowed there.
    Append({.Note = "NRPN1", .Adj = "16", .Dyn = "-99"});
    EXPECT_EQ(s.ItemDyn(2, 2), -99);
    Accept({.Note = "NRPN1", .Adj = "16", .Dyn = "-100"});
    EXPECT_EQ(p.screen.focus, Box::Dyn);
    // Parameter 1 stops at 127; 128 is refused.
    Append({.Note = "NRPN1", .Adj = "1", .Dyn = "127"});
    Accept({.Note = "NRPN1", .Adj = "1", .Dyn = "128"});
    EXPECT_EQ(p.screen.focus, Box::Dyn);
    EXPECT_EQ(s.ItemCount(2), 3);
}

TEST_F(AcceptTest, Adjustments) {
    Append({.Note = "C", .Dur = "q"});
    Append({.Note = "D", .Dur = "e"});
    // A positive adjustment is stored as text but leaves the length alone: a half stays 960.
    Append({.Note = "E", .Dur = "h", .Adj = "250"});
    EXPECT_EQ(s.ItemTime(2, 3), 960);
    EXPECT_EQ(Records(2)[2].Adjustment, "250");
    // "-5" is also stored without shortening the length; only bare dashes subtract.
    Append({.Note = "E", .Dur = "h", .Adj = "-5"});
    EXPECT_EQ(s.ItemTime(2, 4), 960);
    // Each dash removes the length of one item before.
    Append({.Note = "F", .Dur = "w.", .Adj = "--"});
    EXPECT_EQ(s.ItemTime(2, 5), 2880 - 960 - 960);
    // After a keyword the dash looks one item further back.
    Append({.Note = "PROGR", .Dyn = "1"});
    // The dash skips the PROGR and takes item 5's 960 from a whole of 1920.
    Append({.Note = "R", .Dur = "w", .Adj = "-"});
    EXPECT_EQ(s.ItemTime(2, 7), 1920 - 960);
}

TEST_F(AcceptTest, InstrumentListGivesTheProgram) {
    // With the instrument list shown, its selection overrides the typed 99: index 2 gives program
    // 3. The list is hidden and its index set to -1 afterwards.
    p.screen.gmNamesVisible = true;
    p.screen.gmNamesText = "Electric Grand Piano #3";
    p.screen.gmNamesIndex = 2;
    Append({.Note = "PROGR", .Dyn = "99"});
    EXPECT_EQ(s.ItemDyn(2, 1), 3);
    EXPECT_FALSE(p.screen.gmNamesVisible);
    EXPECT_EQ(p.screen.gmNamesIndex, -1);
    // A number typed into the list.
    p.screen.gmNamesVisible = true;
    // A number typed into the list is taken as the program itself.
    p.screen.gmNamesText = "41";
    Append({.Note = "PROGR", .Dyn = "99"});
    EXPECT_EQ(s.ItemDyn(2, 2), 41);
}

TEST_F(AcceptTest, SwitchesTheValueBoxesBackOn) {
    // An accepted item resets both counters and enables every control in kValueControls.
    s.FieldsDisabled = 1;
    s.NoteKeyCount = 3;
    Accept({});
    EXPECT_EQ(s.FieldsDisabled, 0);
    EXPECT_EQ(s.NoteKeyCount, 0);
    for (const char* control : kValueControls) EXPECT_TRUE(p.screen.controlEnabled[control]);
    // Captions of the value labels after keyword items.
    p.screen.SetCaption("lblAdjustment", "Speed");
    p.screen.SetCaption("lblDynamics", "Pitch Change");
    Append({.Note = "LFO_2", .Adj = "1", .Dyn = "1"});
    EXPECT_EQ(p.screen.Caption("lblAdjustment"), "Spare");
    EXPECT_EQ(p.screen.Caption("lblDynamics"), "Dynamics");
}

// ---- Rewriting, insert runs and END ----------------------------------------

TEST_F(AcceptTest, RewriteInPlaceKeepsTheCount) {
    // The cursor sits on item 2 of 3, so the item is rewritten in place rather than appended.
    WriteTrack(2, {Item("C", "4", "q"), Item("D", "4", "q"), Item("E", "4", "q")});
    s.ItemCount(2) = 3;
    s.CurrentItem(2) = 2;
    Accept({.Note = "G", .Dur = "h"});
    EXPECT_EQ(s.ItemCount(2), 3);
    // The cursor moves past the rewritten item while the count stays 3 and E follows unchanged.
    EXPECT_EQ(s.CurrentItem(2), 3);
    EXPECT_EQ(Records(2).size(), 4u);
    EXPECT_EQ(Records(2)[1].Note, "G");
    EXPECT_EQ(Records(2)[2].Note, "E");
    EXPECT_EQ(Records(2)[3].Note, "END");
    // Outside an insert run the boxes are prefilled, not loaded.
    EXPECT_EQ(Box_(Box::Note), "G");
    EXPECT_EQ(Box_(Box::Item), "3");
}

TEST_F(AcceptTest, InsertRunCountsDownAndShowsTheItemWhenLeft) {
    // Three blank items inserted at 2 before D.
    WriteTrack(2, {Item("C", "4", "q"), kBlankItem, kBlankItem, kBlankItem,
                   Item("CNTRL", "0", "", "7", "90")});
    // Blanks occupy items 2 to 4. InsertRemaining 3 and InsertLastItem 2 mark a run whose next
    // item is at the cursor.
    s.ItemCount(2) = 5;
    s.CurrentItem(2) = 2;
    s.InsertRemaining = 3;
    s.InsertLastItem = 2;
    Append({.Note = "D"});
    // Each accept inside the run lowers InsertRemaining and raises InsertLastItem to the new
    // cursor.
    EXPECT_EQ(s.InsertRemaining, 2);
    EXPECT_EQ(s.InsertLastItem, 3);
    EXPECT_EQ(p.screen.backColor[Box::Bar], kInsertRunColour);
    EXPECT_EQ(Box_(Box::Note), "D"); // prefilled
    Append({.Note = "E"});
    EXPECT_EQ(s.InsertRemaining, 1);
    EXPECT_EQ(p.screen.backColor[Box::Bar], kInsertRunColour);
    // The last blank ends the run.
    Append({.Note = "F"});
    // Filling the last blank returns InsertRemaining to its resting 1 and the colour to normal.
    // The count stays 5 because blanks are replaced, not added.
    EXPECT_EQ(s.InsertRemaining, 1);
    EXPECT_EQ(p.screen.backColor[Box::Bar], kNormalBoxColour);
    EXPECT_EQ(s.ItemCount(2), 5);

    // A run left by moving elsewhere: the item at the cursor is shown.
    s.InsertRemaining = 3;
    // InsertLastItem 1 differs from the cursor 4, so the run counts as left.
    s.InsertLastItem = 1;
    s.CurrentItem(2) = 4;
    Append({.Note = "A"});
    EXPECT_EQ(p.screen.backColor[Box::Bar], kNormalBoxColour);
    // Item 5, the CNTRL, is loaded into the boxes with its controller captions. InsertRemaining is
    // left at 3.
    EXPECT_EQ(Box_(Box::Note), "CNTRL");
    EXPECT_EQ(Box_(Box::Adj), "7");
    EXPECT_EQ(p.screen.Caption("lblAdjustment"), "Control #");
    EXPECT_EQ(p.screen.Caption("lblDynamics"), "Control Value");
    EXPECT_EQ(p.screen.focus, Box::Bar);
    EXPECT_EQ(s.InsertRemaining, 3);
}

TEST_F(AcceptTest, EndCutsTheTrackAtTheCursor) {
    std::vector<TrackItemRecord> items;
    for (int i = 0; i < 9; ++i) items.push_back(Item("C", "4", "q"));
    WriteTrack(2, items);
    // The recalculation over track 2 sets the count to 9 from the file before END is accepted.
    Select({2});
    ASSERT_TRUE(Recalculate(c));
    s.CurrentItem(2) = 5;
    s.SelectedTracks = "1111";
    // END at cursor 5 keeps items 1 to 4, writes END as the fifth record and leaves the cursor at
    // 5.
    Accept({.Note = "END"});
    EXPECT_EQ(s.ItemCount(2), 4);
    EXPECT_EQ(s.CurrentItem(2), 5);
    EXPECT_EQ(Records(2).size(), 5u);
    EXPECT_EQ(Records(2)[4].Note, "END");
    // The selection narrows to track 2 alone.
    EXPECT_EQ(s.SelectedTracks, "0100");
    EXPECT_EQ(p.screen.figures[1], "4");
    EXPECT_EQ(p.screen.focus, Box::Bar);
    EXPECT_FALSE(p.screen.hourglass);
}

// ---- Capacity, cursor and file faults --------------------------------------

TEST_F(AcceptTest, TrackHoldsAtMostOneItemLessThanItsSlots) {
    // Five slots hold four items plus END, so the fifth accept is refused with a critical message.
    SetUpPiece(4, 5);
    OnTrack(2);
    for (int i = 0; i < 4; ++i) Append({});
    EXPECT_EQ(s.ItemCount(2), 4);
    EXPECT_EQ(s.CurrentItem(2), 5);
    const std::string before = ReadFile(TrackPath(2));
    p.msg.AnswerOk();
    Accept({.Note = "G"});
    EXPECT_EQ(p.msg.Last().Text,
              "MAXIMUM CAPACITY FOR TRACK 2 HAS BEEN REACHED. Use Miscellaneous,Set Parameters to "
              "try to increase capacity.");
    EXPECT_EQ(p.msg.Last().Code, mb::Critical);
    EXPECT_EQ(p.msg.Last().Title, "Space Limitation");
    EXPECT_EQ(ReadFile(TrackPath(2)), before);
    EXPECT_EQ(Records(2)[4].Note, "END");
    EXPECT_EQ(s.ItemCount(2), 4);
    EXPECT_EQ(s.CurrentItem(2), 5);
    // CapacityReached is back at 0 after the refusal.
    EXPECT_EQ(s.CapacityReached, 0);
    // The full track reads back whole.
    Select({2});
    // The recalculation confirms that the file, full to its last slot, reads back as four items.
    EXPECT_TRUE(Recalculate(c));
    EXPECT_EQ(s.ItemCount(2), 4);
}

TEST_F(AcceptTest, NothingStoredWithTheCursorOutsideTheTrack) {
    WriteTrack(2, {Item("C", "4", "q")});
    s.ItemCount(2) = 1;
    // With one item, the valid cursors are 1 (rewrite) and 2 (append). Cursors 0, 3 and -2 are
    // refused at the item box and left unchanged.
    for (int cursor : {0, 3, -2}) {
        s.CurrentItem(2) = static_cast<Integer>(cursor);
        Accept({});
        EXPECT_EQ(p.screen.focus, Box::Item) << cursor;
        EXPECT_EQ(Records(2).size(), 2u);
        EXPECT_EQ(s.CurrentItem(2), cursor);
    }
}

TEST_F(AcceptTest, BoxesShowingAnotherTrackOrItemStoreNothing) {
    struct Case {
        const char *track, *item;
        Box focus;
        int current;       // the current track after
        // Set together with track "1": TrackBoxUnchecked makes Accept run the track box's check,
        // which empties the record boxes and shows item 1.
        bool fromTempo = false; // the tempo box's check put the track there
    } cases[] = {
        {"3", "1", Box::Item, 3}, // track 3 taken, its file opened
        {"2", "5", Box::Item, 2}, // the pointer of track 2 is 1
        {"", "1", Box::Track, 2},
        {"9", "1", Box::Track, 2},
        // Taken as the track box's check takes it: the boxes emptied.
        {"1", "1", Box::Item, 1, true},
        {"1", "2", Box::Item, 1, true},
    };
    for (const auto& k : cases) {
        // Each case starts from a consistent state on track 1 or 2 before the boxes are made to
        // disagree with it.
        OnTrack(k.fromTempo ? 1 : 2);
        Fill({});
        p.screen.SetText(Box::Track, k.track);
        p.screen.SetText(Box::Item, k.item);
        s.TrackBoxUnchecked = k.fromTempo ? 1 : 0;
        p.screen.focus.reset();
        // Called directly rather than through Accept, so the item box keeps the case's text
        // instead of the pointer.
        btnAccept_Click(c);
        EXPECT_EQ(p.screen.Text(Box::Note).empty(), k.fromTempo) << k.track << " " << k.item;
        EXPECT_EQ(p.screen.Text(Box::Item), k.fromTempo ? "1" : k.item);
        EXPECT_EQ(p.screen.focus, k.focus) << k.track << " " << k.item;
        EXPECT_EQ(s.CurrentTrack, k.current) << k.track << " " << k.item;
        // A valid track box still switches the current track and its open file, as case "3" shows,
        // even though nothing is stored.
        EXPECT_EQ(s.File2.Owner(), k.current) << k.track << " " << k.item;
        // No case may store an item on any track.
        for (int t = 1; t <= 4; ++t) EXPECT_EQ(s.ItemCount(t), 0) << t;
    }
    EXPECT_TRUE(p.msg.shown.empty());
}

// A command that shows a track and item of its own (a find, a scan) leaves
// no 1 of the tempo box waiting for the track box's check.
TEST_F(AcceptTest, ATrackShownByACommandIsTakenAsItStands) {
    // ShowCursorItem clears the waiting TrackBoxUnchecked, so this Accept stores normally.
    s.TrackBoxUnchecked = 1;
    ShowCursorItem(c, std::to_string(s.CurrentItem(2)));
    Accept({});
    EXPECT_EQ(s.ItemCount(2), 1);
}

TEST_F(AcceptTest, FileErrorsAreReportedAndStopTheRun) {
    // The track file is not open: the track the box shows is opened again,
    // and the item goes there.
    s.File2.Close();
    Accept({});
    EXPECT_TRUE(p.msg.shown.empty());
    EXPECT_EQ(s.ItemCount(2), 1);
    EXPECT_EQ(Records(2).size(), 2u);

    // A record that cannot be read back when an insert run is left: its
    // message, and nothing more is written.
    TrackFileOpen(c);
    // The file holds two records while ItemCount claims 4, so reading the next item after leaving
    // the run fails.
    WriteTrack(2, {Item("C", "4", "q"), Item("D", "4", "q")}, false);
    s.ItemCount(2) = 4;
    s.CurrentItem(2) = 2;
    s.InsertRemaining = 3;
    s.InsertLastItem = 7;
    p.msg.AnswerOk();
    // InsertLastItem 7 differs from cursor 2, so the run is left and the read-back fails.
    Accept({.Note = "E"});
    EXPECT_EQ(p.msg.Last().Text.rfind("ReadDisk-Error 62", 0), 0u) << p.msg.Last().Text;
    // E is written over item 2, but nothing after it: the file stays two records long and the
    // count stays 4.
    EXPECT_EQ(ReadFile(TrackPath(2)).size(), 2 * kRecordLength);
    EXPECT_EQ(Records(2)[1].Note, "E");
    EXPECT_EQ(s.ItemCount(2), 4);
}

} // namespace
} // namespace tnq::test
