// Revise Bar Numbers without its widgets: the checks of OK, AssignBarNumbers
// on real track files, and F6 of the bar box and F7 of the note box with
// their dialogs scripted.
#include "entry/entry_dialogs.h"
#include "entry/entry_fields.h"
#include "entry/note_options.h"
#include "entry/revise_bar_nos.h"

#include "core/piece_fixture.h"
#include "core/recalculate.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tnq::test {
namespace {

using Mode = ReviseMode;

// Fixture for the revise checks and key handlers: a piece whose track 2 holds ten notes, two to a
// bar, opened as the current track with the cursor on item 4. Every test starts from this file, so
// cases that change it must rebuild it.
class ReviseBars : public PieceTest {
protected:
    void SetUp() override {
        SetUpPiece(4, 20);
        s.PieceOpen = 1;
        s.MenuActive = 0;
        // Track 2: ten notes, bars 1, 1, 2, 2, ... 5, 5.
        std::vector<TrackItemRecord> items;
        // i / 2 + 1 pairs the items: i = 0 and 1 give bar 1, and i = 8 and 9 give bar 5, so items
        // 9 and 10 sit in bar 5.
        for (int i = 0; i < 10; ++i)
            items.push_back(Item("C", "4", "q", "0", "64", std::to_string(i / 2 + 1), "2"));
        WriteTrack(2, items);
        Select({2});
        // The score is recalculated from the written file before the track file is opened, so
        // s.BarNo and the file agree at the start.
        ASSERT_TRUE(Recalculate(c));
        p.screen.SetText(Box::Track, "2");
        s.CurrentTrack = 2;
        TrackFileOpen(c);
        // Item 4 is the cursor position that every refused assignment below must leave in place.
        s.CurrentItem(2) = 4;
    }
    // Each record's Bar field is wrapped in brackets, the END record's blank field included, which
    // gives six characters per record. The bar box check in AssignBarNumbers slices this string by
    // that width.
    std::string Bars() {
        std::string out;
        const std::string bytes = ReadFile(TrackPath(2));
        // A tail shorter than one record is never read.
        for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
            out += "[" + DecodeRecord(bytes.substr(at, kRecordLength)).Bar + "]";
        return out;
    }
    // These are the score's bar numbers for items 1 to 10, so each case can check that the score
    // moved together with the file.
    std::vector<int> BarNos() const {
        std::vector<int> v;
        for (int i = 1; i <= 10; ++i) v.push_back(s.BarNo(2, i));
        return v;
    }
};

TEST_F(ReviseBars, ChecksOfOK) {
    struct Case {
        const char* what;
        std::optional<Mode> mode;
        const char *from, *items, *bar;
        ReviseCheck result;
    } cases[] = {
        {"run past the last item", Mode::BarNumber, "9", "3", "20", ReviseCheck::Refused},
        {"run to the last item", Mode::BarNumber, "8", "3", "20", ReviseCheck::Okay},
        {"offset: last item before the first", Mode::Offset, "8", "3", "1", ReviseCheck::Refused},
        {"offset: items 3..8 down two", Mode::Offset, "3", "8", "-2", ReviseCheck::Okay},
        {"no option", std::nullopt, "1", "1", "1", ReviseCheck::Refused},
        {"first item 0", Mode::BarNumber, "0", "1", "1", ReviseCheck::Refused},
        {"first item past the count", Mode::BarNumber, "11", "1", "1", ReviseCheck::Refused},
        {"first item not a number", Mode::BarNumber, "x", "1", "1", ReviseCheck::Refused},
        {"no items", Mode::BarNumber, "1", "0", "1", ReviseCheck::Refused},
        {"items not a number", Mode::BarNumber, "1", "", "1", ReviseCheck::Refused},
        {"offset: last item past the count", Mode::Offset, "1", "11", "1", ReviseCheck::Refused},
        {"bar not a number", Mode::BarNumber, "1", "1", "b", ReviseCheck::Refused},
        {"bar beyond 16 bits", Mode::BarNumber, "1", "1", "40000", ReviseCheck::Refused},
        {"bar 10000", Mode::BarNumber, "1", "1", "10000", ReviseCheck::Refused},
        {"bar 9999", Mode::BarNumber, "1", "10", "9999", ReviseCheck::Okay},
        {"bar 0", Mode::BarNumber, "1", "10", "0", ReviseCheck::Okay},
        {"a negative bar", Mode::BarNumber, "1", "1", "-1", ReviseCheck::OutOfRange},
        {"offset to bar 0", Mode::Offset, "1", "10", "-1", ReviseCheck::Okay},
        {"offset below bar 0", Mode::Offset, "1", "10", "-2", ReviseCheck::OutOfRange},
        {"offset past bar 9999", Mode::Offset, "10", "10", "9995", ReviseCheck::OutOfRange},
        {"offset to bar 9999", Mode::Offset, "10", "10", "9994", ReviseCheck::Okay},
        {"halves to even", Mode::BarNumber, "2.5", " 1 ", "7", ReviseCheck::Okay},
    };
    // DialogResult is cleared for each case, so "okay" can only come from this check, and every
    // refused or out-of-range case must leave it empty.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        s.DialogResult.clear();
        EXPECT_EQ(ReviseBarNosOK(c, {k.mode, k.from, k.items, k.bar}), k.result);
        EXPECT_EQ(s.DialogResult, k.result == ReviseCheck::Okay ? "okay" : "");
    }
    // The last case set RangeFrom from "2.5". Getting 2 rather than 3 shows that halves round to
    // even, and the " 1 " of that case shows that spaces around a number are accepted.
    EXPECT_EQ(s.RangeFrom, 2);
    // The numbers stored before a check failed stay.
    ReviseBarNosOK(c, {Mode::BarNumber, "5", "1", "x"});
    EXPECT_EQ(s.RangeFrom, 5);
    // RangeTo still holds the typed 1 even though the bar check that followed it failed.
    EXPECT_EQ(s.RangeTo, 1);
    // Labels by mode.
    EXPECT_STREQ(ReviseBarNosLabels(Mode::BarNumber).Items, "No. of Items");
    EXPECT_STREQ(ReviseBarNosLabels(Mode::BarNumber).Bar, "Bar Number");
    EXPECT_STREQ(ReviseBarNosLabels(Mode::Offset).Items, "To Item");
    EXPECT_STREQ(ReviseBarNosLabels(Mode::Offset).Bar, "Offset");
}

TEST_F(ReviseBars, AssignBarNumbersInTheFileAndTheScore) {
    struct Case {
        const char* what;
        Mode mode;
        int from, to, bar;
        bool done;
        std::string bars;
        std::vector<int> barNos;
        int cursor;
    } cases[] = {
        {"one bar for items 3..5", Mode::BarNumber, 3, 3, 1234, true,
         "[1   ][1   ][1234][1234][1234][3   ][4   ][4   ][5   ][5   ][    ]",
         {1, 1, 1234, 1234, 1234, 3, 4, 4, 5, 5}, 5},
        {"offset -1 on items 2..10", Mode::Offset, 2, 10, -1, true,
         "[1   ][0   ][1   ][1   ][2   ][2   ][3   ][3   ][4   ][4   ][    ]",
         {1, 0, 1, 1, 2, 2, 3, 3, 4, 4}, 10},
        {"offset 0 rewrites", Mode::Offset, 1, 10, 0, true,
         "[1   ][1   ][2   ][2   ][3   ][3   ][4   ][4   ][5   ][5   ][    ]",
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, 10},
        {"offset below bar 0", Mode::Offset, 1, 4, -2, false,
         "[1   ][1   ][2   ][2   ][3   ][3   ][4   ][4   ][5   ][5   ][    ]",
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, 4},
        {"a negative bar", Mode::BarNumber, 1, 1, -5, false,
         "[1   ][1   ][2   ][2   ][3   ][3   ][4   ][4   ][5   ][5   ][    ]",
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, 4},
        {"a run past the last item", Mode::BarNumber, 9, 3, 7, false,
         "[1   ][1   ][2   ][2   ][3   ][3   ][4   ][4   ][5   ][5   ][    ]",
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The fixture is rebuilt for each case, since a done case rewrites track 2 and moves the
        // cursor.
        SetUp();
        // In BarNumber mode RangeTo is a count of items, and in Offset mode it is the last item.
        // So from 3, to 3 renumbers items 3 to 5, while from 2, to 10 offsets items 2 to 10.
        s.RangeFrom = static_cast<Integer>(k.from);
        s.RangeTo = static_cast<Integer>(k.to);
        s.FoundBar = static_cast<Integer>(k.bar);
        s.PieceChanged = 0;
        // A refused case changes neither the file nor the score, keeps the cursor on 4 and leaves
        // PieceChanged at 0. The refused cases are offset -2 taking bar 1 below 0, a negative bar,
        // and items 9 to 11 running past the tenth. Offset 0 still counts as done and marks the
        // piece changed.
        EXPECT_EQ(AssignBarNumbers(c, k.mode), k.done);
        EXPECT_EQ(Bars(), k.bars);
        EXPECT_EQ(BarNos(), k.barNos);
        EXPECT_EQ(s.CurrentItem(2), k.cursor);
        EXPECT_EQ(s.PieceChanged, k.done ? 1 : 0);
        if (k.done) {
            // The cursor item's field starts at 6 * (cursor - 1) + 1. Cursor 5 gives 25 and the
            // field "1234", which Trim strips of padding before it is compared with the bar box.
            EXPECT_EQ(p.screen.Text(Box::Bar), Trim(k.bars.substr(6 * (k.cursor - 1) + 1, 4)));
        }
    }
}

// ---- The keys, their dialogs scripted ------------------------------------------------

class ScriptedDialogs : public EntryDialogs {
public:
    void ShowNoteOptions(Context& c) override {
        // SkipValidation is recorded so tests can check that validation is off while the dialog is
        // up and back on after it.
        skipDuring = c.s.SkipValidation;
        c.s.DialogResult = keyword;
    }
    ReviseMode ShowReviseBarNos(Context& c) override {
        skipDuring = c.s.SkipValidation;
        // With no entry nothing is checked, which scripts Cancel: DialogResult is left as it was.
        if (entry) ReviseBarNosOK(c, *entry);
        // With no entry or no mode, the dialog answers BarNumber.
        return entry && entry->Mode ? *entry->Mode : ReviseMode::BarNumber;
    }
    void ShowCopyByItem(Context& c) override {
        skipDuring = c.s.SkipValidation;
        // The empty result stands for Cancel.
        c.s.DialogResult = copyOK ? "okay" : "";
    }
    // The copy of three items moves the cursor behind them.
    void RunCopyByItem(Context& c) override {
        ++copies;
        c.s.CurrentItem(c.s.CurrentTrack) += 3;
    }
    std::string keyword;
    std::optional<ReviseBarNosEntry> entry; // nothing: Cancel
    bool copyOK = false;
    int copies = 0;
    // skipDuring stays -1 until a dialog is shown, so an unchanged value proves that none was.
    int skipDuring = -1;
};

TEST_F(ReviseBars, F8HasTheWindowCopyAfterOKAndShowsTheCursorItem) {
    ScriptedDialogs d;
    auto f8 = [&] {
        // F1 + 7 is F8.
        int key = vbkey::F1 + 7;
        txtBar_KeyDown(c, key, 0, &d);
        // The handler sets key to 0 when it uses the key, so the key goes no further.
        EXPECT_EQ(key, 0);
    };
    p.screen.SetText(Box::Item, "4");
    f8(); // Cancel: no copy, the focus back in the bar box
    EXPECT_EQ(d.skipDuring, 1);
    EXPECT_EQ(s.SkipValidation, 0);
    EXPECT_EQ(d.copies, 0);
    EXPECT_EQ(p.screen.focus, Box::Bar);
    EXPECT_EQ(p.screen.Text(Box::Item), "4");
    d.copyOK = true;
    f8();
    EXPECT_EQ(d.copies, 1);
    // The scripted copy moves the cursor from item 4 by three items, to item 7.
    EXPECT_EQ(p.screen.Text(Box::Item), "7");
    // Item 7 lies in bar 6 / 2 + 1 = 4 of the fixture.
    EXPECT_EQ(p.screen.Text(Box::Bar), "4"); // item 7's bar
}

TEST_F(ReviseBars, F6RenumbersAndShowsTheCursorInTheItemBox) {
    ScriptedDialogs d;
    auto f6 = [&](int shift) {
        int key = vbkey::F1 + 5;
        txtBar_KeyDown(c, key, shift, &d);
        // A shifted F6 is passed on unchanged and its dialog never opens, which the shifted case
        // below checks through skipDuring.
        EXPECT_EQ(key, shift ? vbkey::F1 + 5 : 0); // used: it goes no further
    };
    p.screen.SetText(Box::Item, "4");
    // Cancel: nothing changes; the item box shows the cursor.
    s.SkipValidation = 0;
    f6(0);
    EXPECT_EQ(d.skipDuring, 1);
    EXPECT_EQ(s.SkipValidation, 0);
    EXPECT_EQ(p.screen.Text(Box::Item), "4");
    EXPECT_EQ(s.DialogResult, "");
    // A shifted key does nothing.
    d.skipDuring = -1;
    f6(vbshift::Shift);
    EXPECT_EQ(d.skipDuring, -1);
    // OK on items 6..8, offset 10: the cursor on item 8.
    d.entry = ReviseBarNosEntry{ReviseMode::Offset, "6", "8", "10"};
    f6(0);
    EXPECT_EQ(s.DialogResult, "okay");
    EXPECT_EQ(p.screen.Text(Box::Item), "8");
    EXPECT_EQ(s.LastItem, "8");
    EXPECT_EQ(s.CurrentItem(2), 8);
    // Items 6, 7 and 8 had bars 3, 4 and 4. Offset 10 makes them 13, 14 and 14, and the bar box
    // shows item 8's 14.
    EXPECT_EQ(p.screen.Text(Box::Bar), "14");
    EXPECT_EQ(BarNos(), (std::vector<int>{1, 1, 2, 2, 3, 13, 14, 14, 5, 5}));
}

TEST_F(ReviseBars, F7InTheNoteBoxPutsThePickedKeywordThere) {
    ScriptedDialogs d;
    auto f7 = [&] {
        int key = vbkey::F1 + 6;
        txtNote_KeyDown(c, key, 0, &d);
    };
    p.screen.SetText(Box::Note, "C");
    p.screen.status1 = "help";
    // The scripted dialog overwrites this value with its still-empty keyword. The handler takes
    // that as Cancel, so the note box and the status line keep their texts.
    s.DialogResult = "old";
    f7(); // Cancel
    EXPECT_EQ(d.skipDuring, 1);
    EXPECT_EQ(s.SkipValidation, 0);
    EXPECT_EQ(p.screen.Text(Box::Note), "C");
    EXPECT_EQ(p.screen.status1, "help");
    d.keyword = "PORTS";
    f7();
    EXPECT_EQ(p.screen.Text(Box::Note), "PORTS");
    // A picked keyword replaces the note box text, and the status line then prompts for Enter.
    EXPECT_EQ(p.screen.status1, "Press <ENTER> to accept");
}

TEST(NoteOptions, OKHandsBackTheKeywordOfTheSelectedRow) {
    const char* expected[] = {"PROGR", "CNTRL", "AFTER", "END",   "TEMPO", "METER",
                              "PBEND", "LEGON", "LEGOF", "LEGO1", "RESET", "LFO_2",
                              "FILT1", "FILT2", "PORTS"};
    // Rows are numbered from 1, matching expected[row - 1].
    for (int row = 1; row <= 15; ++row)
        EXPECT_EQ(NoteOptionsKeyword(row), std::string(expected[row - 1])) << row;
    // No row selected, the switched-off NRPN1 row, or none such: nothing.
    for (int row : {0, 16, 17, -1}) EXPECT_EQ(NoteOptionsKeyword(row), std::nullopt) << row;
    // kNoteOptions is indexed from 0, so entry 14 is row 15, PORTS, and entry 3 is row 4, END.
    EXPECT_STREQ(kNoteOptions[14].Control, "optPorts");
    EXPECT_STREQ(kNoteOptions[3].Explanation, "Delete from this item on ");
}

} // namespace
} // namespace tnq::test
