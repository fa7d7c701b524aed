// Initialize New File: the questions, the opening and port items, the
// descriptions file and the set-up sheet.
#include "misc_fixture.h"

#include "core/file_menu.h"
#include "misc/init_new_file.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace tnq {
namespace {

using test::FakeGridDialog;
using test::FakeSettingsDialog;

class InitTest : public test::NewPieceTest {
protected:
    // Runs the command: Yes to the port question, the print answer given.
    // oks: message boxes answered OK after the questions.
    void Run(int printAnswer = mb::No, int portAnswer = mb::Yes, int oks = 0) {
        // Answers are queued in the order the command asks. The port question comes first. The
        // print question is queued only when neither the port question nor the grid is cancelled.
        // Then come the OKs for any error or warning boxes.
        p.msg.Answer(portAnswer);
        if (portAnswer != mb::Cancel && !grid.cancel) p.msg.Answer(printAnswer);
        for (int i = 0; i < oks; ++i) p.msg.AnswerOk();
        mnuMiscInit_Click(c, {settings, grid});
    }
    // j counts from 1 and is trimmed like the records that Records returns.
    TrackItemRecord Opening(int j, const std::string& channel, const std::string& instrument) {
        return Trimmed(OpeningItems(channel, instrument)[static_cast<std::size_t>(j - 1)]);
    }
    static TrackItemRecord End() { return Trimmed(kEndRecord); }

    FakeSettingsDialog settings;
    FakeGridDialog grid;
};

// Track 2 is primary with channel 10 and instrument 1. Its file gets seven opening items and END,
// while track 1 gets none.
TEST_F(InitTest, APrimaryTrackGetsSevenOpeningItemsAndThePieceIsMarkedInitialised) {
    NewPiece("DUO", 2);
    grid.Row(2, {"10", "Y", "1", "Drums, kit"});
    Run();
    // One line per track from 2: the two-digit track number, the description, then CR LF.
    EXPECT_EQ(test::ReadFile(PieceDir() / "DUO.DAT"), "02Drums, kit\r\n");
    const std::vector<TrackItemRecord> r = Records(2);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0], (TrackItemRecord{"CNTRL", "0", "", "0", "0", "0", "10", "0"}));
    // The PROGR item carries instrument 1 in its fifth field. Each opening item carries channel 10
    // in its seventh field.
    EXPECT_EQ(r[2], (TrackItemRecord{"PROGR", "0", "", "0", "1", "0", "10", "0"}));
    EXPECT_EQ(r[3], (TrackItemRecord{"CNTRL", "0", "", "7", "127", "0", "10", "0"}));
    EXPECT_EQ(r[6], (TrackItemRecord{"CNTRL", "0", "", "91", "32", "0", "10", "0"}));
    EXPECT_EQ(r[7], End());
    // EncodeRecord pads every field to its fixed width and leaves blank fields as spaces.
    EXPECT_EQ(EncodeRecord(OpeningItems("5", "1")[3]), "CNTRL0          7   1270   5 0    ");
    // The seven opening items are counted; the END record is not.
    EXPECT_EQ(s.ItemCount(2), 7);
    EXPECT_EQ(p.screen.figures[1], "7");
    // The TITLE-init mark in the ini settings is what withdraws the command and enables the track
    // menu.
    EXPECT_EQ(p.ini.GetIniSetting(IniSettings, "DUO-init"), "done");
    EXPECT_FALSE(p.screen.menuEnabled["mnuMiscInit"]);
    EXPECT_TRUE(p.screen.menuEnabled["mnuMiscTrack"]);
    EXPECT_EQ(s.SelectedTracks, "01");
    EXPECT_EQ(s.TrackDescription(2), "Drums, kit");
    // A header row, then one row per described track: number and description.
    EXPECT_EQ(p.screen.trackList,
              (std::vector<std::string>{"  Track Description", "02 Drums, kit"}));
    EXPECT_EQ(p.screen.status2, "Select a menu item");
    EXPECT_EQ(settings.shows, 1);
}

TEST_F(InitTest, ATrackHoldingItemsKeepsThemAfterItsOpeningItems) {
    NewPiece("TRIO", 3);
    WriteTrack(
        2, {test::Note("C"), test::Note("D"), test::Note("E"), test::Note("F"), test::Note("G")});
    // The score does not know the items yet (as after a change of the
    // track count): the track file tells.
    EXPECT_EQ(s.ItemCount(2), 0);
    grid.Row(2, {"3", "Y", "41", "Violin"});
    // A non-primary track with no channel: it gets no items, only its line in NAME.DAT.
    grid.Row(3, {"", "N", "", ""});
    Run();
    const std::vector<TrackItemRecord> r = Records(2);
    // 7 opening items + 5 notes + END = 13 records, of which 12 are counted items.
    ASSERT_EQ(r.size(), 13u);
    for (int j = 1; j <= 7; ++j)
        EXPECT_EQ(r[static_cast<std::size_t>(j - 1)], Opening(j, "3", "41"));
    EXPECT_EQ(r[7].Note, "C");
    EXPECT_EQ(r[11].Note, "G");
    EXPECT_EQ(r[12], End());
    EXPECT_EQ(s.ItemCount(2), 12);
    EXPECT_TRUE(Records(3).empty()) << "a track that is not primary gets no items";
    EXPECT_EQ(test::ReadFile(PieceDir() / "TRIO.DAT"), "02Violin\r\n03\r\n");
    EXPECT_EQ(s.TrackDescription(3), "");
}

TEST_F(InitTest, AFullDiskChangesNoFileAndTheNextRunWritesTheOpeningItemsOnce) {
    NewPiece("DUO", 3);
    grid.Row(2, {"10", "Y", "1", "Drums"});
    grid.Row(3, {"11", "Y", "33", "Bass"});
    // Every commit step fails with ENOSPC, so NAME.DAT and all track files are held back together
    // and none of them lands.
    s.TrackImages.Hooks = {[](CommitStep, const std::string&) { return ENOSPC; }};
    // One OK for the disk-full message.
    Run(mb::No, mb::Yes, 1);
    EXPECT_EQ(p.msg.Last().Title, "Initialize New File");
    EXPECT_NE(p.msg.Last().Text.find("Disk full"), std::string::npos);
    EXPECT_NE(p.msg.Last().Text.find("nothing has been changed"), std::string::npos);
    for (const char* name : {"DUO.DAT", "DUO02", "DUO03"})
        EXPECT_FALSE(std::filesystem::exists(PieceDir() / name)) << name;
    EXPECT_NE(p.ini.GetIniSetting(IniSettings, "DUO-init"), "done");

    s.TrackImages.Hooks = {};
    // With the hooks cleared, a second run writes the opening items only once: 7 + END = 8 records
    // in each track.
    Run();
    EXPECT_EQ(Records(2).size(), 8u);
    EXPECT_EQ(Records(3).size(), 8u);
    EXPECT_EQ(s.ItemCount(3), 7);
}

// A change refused past its commit point stands: the piece is initialised
// when the next Open completes it, and the command is not offered again.
TEST_F(InitTest, AChangeTheNextOpenCompletesMarksThePieceInitialised) {
    NewPiece("DUO", 2);
    grid.Row(2, {"10", "Y", "1", "Drums"});
    const std::string track2 = TrackPath(2).string();
    // left is shared by copies of the hook. It fails the first two renames of track 2's file with
    // EIO and lets later ones through.
    auto left = std::make_shared<int>(2);
    s.TrackImages.Hooks = {[track2, left](CommitStep step, const std::string& path) {
        return step == CommitStep::Rename && path == track2 && (*left)-- > 0 ? EIO : 0;
    }};
    Run(mb::No, mb::Yes, 1);
    s.TrackImages.Hooks = {};
    // The command ends with the piece closed, yet the init mark is already set, because the change
    // is past its commit point.
    ASSERT_EQ(s.PieceOpen, 0);
    EXPECT_EQ(p.ini.GetIniSetting(IniSettings, "DUO-init"), "done");
    p.msg.AnswerOk();
    // Opening completes the held rename, giving track 2 its 8 records, and keeps Init withdrawn.
    ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, "DUO")));
    EXPECT_FALSE(p.screen.menuEnabled["mnuMiscInit"]);
    EXPECT_EQ(Records(2).size(), 8u);
}

// NAME.DAT as a link: written through it by the rule of every replaced
// file, and only when the tracks are written too.
TEST_F(InitTest, ADescriptionsFileThatIsALinkIsWrittenThroughItWithTheTracks) {
    namespace fs = std::filesystem;
    NewPiece("DUO", 2);
    const fs::path kept = p.dir.Path() / "kept" / "DUO.DAT";
    test::WriteFile(kept, "02Old\r\n");
    // NAME.DAT in the piece directory is a symlink to a file outside it.
    fs::create_symlink(kept, PieceDir() / "DUO.DAT");
    grid.Row(2, {"10", "Y", "1", "Drums"});
    s.TrackImages.Hooks = {[](CommitStep, const std::string&) { return ENOSPC; }};
    // The failing track commit leaves the target file's text unchanged. The target's directory
    // still holds only that one file, so no temporary file was left there.
    Run(mb::No, mb::Yes, 1);
    EXPECT_EQ(test::ReadFile(kept), "02Old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(Records(2).empty());

    s.TrackImages.Hooks = {};
    Run();
    // On success the link stays a link, and the new text is written to its target.
    EXPECT_TRUE(fs::is_symlink(PieceDir() / "DUO.DAT"));
    EXPECT_EQ(test::ReadFile(kept), "02Drums\r\n");
    EXPECT_EQ(Records(2).size(), 8u);
}

// The linked NAME.DAT's rename refused after the tracks' commit, or the
// program killed there and the piece opened again: the tracks stand,
// NAME.DAT is as it was, the message says so, and no temporary file is left
// beside the file the link names.
TEST_F(InitTest, ALinkedDescriptionsFileLeftOutAfterTheTracksIsToldAndLeavesNoTemporaryFile) {
    namespace fs = std::filesystem;
    // Two runs: the .DAT rename refused with EIO, and the process exiting at that rename. Each run
    // uses its own title and link target.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "refused");
        const std::string title = killed ? "KILLED" : "REFUSED";
        // Clearing the change flag stops NewPiece from asking about the piece left by the previous
        // pass.
        s.PieceChanged = 0; // the last row's piece left as it is
        // Its tracks stand in a piece never saved: leaving it asks first.
        if (killed) p.msg.Answer(mb::No);
        NewPiece(title, 2);
        const fs::path kept = p.dir.Path() / ("kept" + title) / (title + ".DAT");
        test::WriteFile(kept, "02Old\r\n");
        fs::create_symlink(kept, PieceDir() / (title + ".DAT"));
        grid.Row(2, {"10", "Y", "1", "Drums"});
        // Only the rename of a .DAT path is hit. Every other step passes, so the track files are
        // already committed when NAME.DAT's turn comes.
        s.TrackImages.Hooks = {[killed](CommitStep step, const std::string& path) {
            if (step != CommitStep::Rename || !path.ends_with(".DAT")) return 0;
            // _exit skips all cleanup, which stands in for a kill at that exact point.
            if (killed) ::_exit(9);
            return EIO;
        }};
        if (killed) {
            // The child runs the command so that the parent outlives the _exit. The child allows
            // unexpected messages because its queue holds no answers for it.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                p.msg.AllowUnexpected(true);
                Run();
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // Exit status 9 shows that the child reached the .DAT rename rather than finishing
            // normally.
            EXPECT_EQ(WEXITSTATUS(status), 9);
            s.TrackImages.Hooks = {};
            const std::size_t shown = p.msg.shown.size();
            // Reopening the piece completes the interrupted change without showing any message.
            ASSERT_TRUE(OpenPieceFile(c, (PieceDir() / (title + ".TNQ")).string()));
            EXPECT_EQ(p.msg.shown.size(), shown);
        } else {
            Run(mb::No, mb::Yes, 1);
            s.TrackImages.Hooks = {};
            // The message names both the link and its target, and says that the tracks are stored
            // but the descriptions are not.
            EXPECT_EQ(p.msg.Last().Text,
                      "Error 57 Device I/O error (" + (PieceDir() / "REFUSED.DAT").string() +
                          ", a link to " + kept.string() +
                          ") has occured; the track files have been stored, but the track "
                          "descriptions have not been stored: REFUSED.DAT is as it was.");
            // The piece stays open and marked, and track 2's description is still the old one.
            EXPECT_EQ(s.PieceOpen, 1);
            EXPECT_EQ(p.ini.GetIniSetting(IniSettings, "REFUSED-init"), "done");
            EXPECT_EQ(s.TrackDescription(2), "Old");
        }
        // In both runs the target keeps its old text and remains the only file in its directory.
        EXPECT_EQ(test::ReadFile(kept), "02Old\r\n");
        EXPECT_EQ(
            std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
        EXPECT_EQ(Records(2).size(), 8u);
    }
}

TEST_F(InitTest, AFullTrackIsNeverOverwritten) {
    // 8 items per track with five notes already present: only two opening items fit, and the notes
    // are kept.
    NewPiece("FULL", 2, 8);
    WriteTrack(
        2, {test::Note("C"), test::Note("D"), test::Note("E"), test::Note("F"), test::Note("G")});
    grid.Row(2, {"1", "Y", "1", ""});
    Run(mb::No, mb::Yes, 1); // Space Limitation
    const std::vector<TrackItemRecord> r = Records(2);
    ASSERT_GE(r.size(), 8u);
    EXPECT_EQ(r[0], Opening(1, "1", "1"));
    EXPECT_EQ(r[1], Opening(2, "1", "1"));
    EXPECT_EQ(r[2].Note, "C");
    EXPECT_EQ(r[6].Note, "G");
    // 2 opening items + 5 notes + END: 8 records, of which 7 are counted items.
    EXPECT_EQ(r[7], End());
    EXPECT_EQ(s.ItemCount(2), 7);
    EXPECT_EQ(p.msg.Last().Title, "Space Limitation");
}

TEST_F(InitTest, PortItemsTakeTheTypedOrCarriedChannel) {
    NewPiece("PORTS", 4);
    // With MultiplePorts at -1 the grid row has a port cell before the channel: port 1 and channel
    // 3 for track 2.
    s.MultiplePorts = -1;
    grid.Row(2, {"1", "3", "Y", "20", "Organ"});
    grid.Row(3, {"2", "", "N", "", ""});
    grid.Row(4, {"2", "", "N", "", ""});
    Run();
    std::vector<TrackItemRecord> r = Records(2);
    ASSERT_EQ(r.size(), 9u);
    // A PORTS item comes first, with the port in its fifth field and the channel in its seventh.
    // It is followed by the seven opening items and END: 9 records, 8 counted.
    EXPECT_EQ(r[0], (TrackItemRecord{"PORTS", "0", "", "0", "1", "0", "3", "0"}));
    EXPECT_EQ(r[1], Opening(1, "3", "20"));
    EXPECT_EQ(s.ItemCount(2), 8);
    // Tracks 3 and 4 have no channel typed and are not primary. They carry channel 3 from the
    // track above and get only their port item and END.
    for (int t : {3, 4}) {
        r = Records(t);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0], (TrackItemRecord{"PORTS", "0", "", "0", "2", "0", "3", "0"}));
        EXPECT_EQ(r[1], End());
    }
}

TEST_F(InitTest, WithoutItemsAboveATrackTakesItsOwnNumberUpToSixteen) {
    NewPiece("WIDE", 20);
    s.MultiplePorts = -1;
    // Port 0 with no channel on every track, and no items anywhere to carry a channel from.
    for (int t = 2; t <= 20; ++t) grid.Row(t, {"0", "", "N", "", ""});
    Run();
    EXPECT_EQ(Records(5)[0].Channel, "5");
    EXPECT_EQ(Records(15)[0].Channel, "15");
    // Tracks 16 to 19 all get 16, which is the cap on a track's own number.
    for (int t = 16; t <= 19; ++t) EXPECT_EQ(Records(t)[0].Channel, "16");
}

TEST_F(InitTest, ShortTracksGetAPortItemOnAChannelTheRecalculationTakes) {
    NewPiece("SHORT", 4);
    s.MultiplePorts = -1;
    WriteTrack(2, {{"C", "4", "q", "0", "64", "1", "7", "0"}});
    WriteTrack(
        3, {{"C", "4", "q", "0", "64", "1", "7", "0"}, {"D", "4", "q", "0", "64", "1", "7", "0"}});
    for (int t = 2; t <= 4; ++t) grid.Row(t, {"1", "", "N", "", ""});
    Run();
    // The END record's blank channel is no channel: the port item takes the
    // track's own number, as a track without items does.
    EXPECT_EQ(Records(2)[0].Channel, "2");
    EXPECT_EQ(Records(2)[1].Note, "C");
    EXPECT_EQ(Records(3)[0].Channel, "3");
    EXPECT_EQ(Records(4)[0].Channel, "4") << "no channel carried after a blank one";
    // One port item and two notes give 3.
    EXPECT_EQ(s.ItemCount(3), 3) << "the closing recalculation reads every port item";
}

TEST_F(InitTest, NoToThePortQuestionSwitchesTheModeAndCancelsStop) {
    NewPiece("SWITCH", 3);
    // The grid cancels, so after the mode switch nothing is written.
    grid.cancel = true;
    // No to the single-port question switches to multiple ports before the grid shows, and checks
    // the Ports menu.
    Run(mb::No, mb::No);
    EXPECT_EQ(p.msg.Last().Text,
              "The system is set up for a single port. Is this what you want ? ");
    EXPECT_EQ(p.msg.Last().Code, 35);
    EXPECT_EQ(p.msg.Last().Title, "Initialization Function");
    EXPECT_EQ(s.MultiplePorts, -1);
    EXPECT_TRUE(p.screen.menuChecked["mnuMiscPorts"]);
    EXPECT_FALSE(p.screen.menuEnabled["mnuMiscMidiMapper"]);
    EXPECT_TRUE(grid.multipleAtShow);
    EXPECT_FALSE(std::filesystem::exists(PieceDir() / "SWITCH.DAT"));

    grid.cancel = false;
    // Cancel to the port question stops before the grid: shows stays 1 and the mode stays
    // multiple.
    Run(mb::No, mb::Cancel);
    EXPECT_EQ(grid.shows, 1);
    EXPECT_EQ(s.MultiplePorts, -1);

    grid.Row(2, {"1", "2", "N", "", ""});
    grid.Row(3, {"1", "2", "N", "", ""});
    // Cancel to the print question also stops the command. No NAME.DAT is written and no init mark
    // is set.
    Run(mb::Cancel, mb::Yes);
    EXPECT_EQ(p.msg.Last().Text, "Do you wish to print out the form ?");
    EXPECT_EQ(p.msg.Last().Code, 3);
    EXPECT_FALSE(std::filesystem::exists(PieceDir() / "SWITCH.DAT"));
    EXPECT_EQ(p.ini.GetIniSetting(IniSettings, "SWITCH-init"), "");
}

TEST_F(InitTest, AGridThatSlipsAPrimaryChannelIsRefused) {
    NewPiece("BAD", 2);
    // A primary track with its channel cell blank.
    grid.Row(2, {"", "Y", "5", ""});
    p.msg.Answer(mb::Yes);
    p.msg.AnswerOk();
    mnuMiscInit_Click(c, {settings, grid});
    // The grid is refused with an OK box before any track file is written.
    EXPECT_EQ(p.msg.Last().Text, "Track 2 is a primary track: enter its Channel #");
    EXPECT_FALSE(std::filesystem::exists(TrackPath(2)));
}

TEST_F(InitTest, NoPieceNoCommand) {
    p.msg.AnswerOk();
    mnuMiscInit_Click(c, {settings, grid});
    // Without an open piece the command stops at its message, and the settings dialog is never
    // shown.
    EXPECT_EQ(p.msg.Last().Text, "No file has yet been opened");
    EXPECT_EQ(settings.shows, 0);
}

// ---- The set-up sheet ------------------------------------------------------

TEST_F(InitTest, FortyTracksPrintTwoPagesPerCopy) {
    // Track 1 plus 39 grid rows. The 32 rows a page holds need two pages per copy.
    NewPiece("BIG", 40);
    s.PieceDescription = "Symphony";
    for (int t = 2; t <= 40; ++t) grid.Row(t, {std::to_string(1 + t % 16), "N", "", "Part"});
    p.files.ChoosePrint({false, 1, 2, 3});
    Run(mb::Yes);
    // printPages receives the page count of 2, and the 6 pages printed form three copies of two,
    // all in one document.
    EXPECT_EQ(p.files.printPages, (std::vector<int>{2}));
    ASSERT_EQ(printer.pages.size(), 6u);
    EXPECT_EQ(printer.docs, 1);
    EXPECT_EQ(s.PrintCopies, 0);
    for (std::size_t i = 0; i < 6; ++i) {
        const test::FakePrinter::Page& page = printer.pages[i];
        // Three leading lines, four heading lines, then two lines per track row for 32 rows. Page
        // one starts at track 1 and page two at track 33.
        ASSERT_EQ(page.size(), 3u + 4u + 64u);
        EXPECT_EQ(page[7].Text.substr(0, 3), i % 2 == 0 ? "1  " : "33 ");
    }
    const test::FakePrinter::Page& one = printer.pages[0];
    EXPECT_EQ(one[0].Text, "");
    EXPECT_EQ(one[3].Text, " Title Symphony" + std::string(52, ' ') + " Filename BIG" +
                               " Time_______ Tempo______ PPQN  480");
    EXPECT_EQ(one[3].Font, "Times New Roman");
    EXPECT_EQ(one[3].Size, 10);
    EXPECT_TRUE(one[3].Bold);
    EXPECT_EQ(one[5].Text.substr(0, 25), "Track Channel Instrument ");
    EXPECT_EQ(one[6].Text, std::string(160, '-'));
    // Track 1's row is fixed text, printed at size 8.
    EXPECT_EQ(one[7].Text, "1             n/a      reserved for meter and tempo");
    EXPECT_EQ(one[7].Size, 8);
    // Each row is followed by a dotted line that is not bold. The next row, at index 9, is bold
    // again.
    EXPECT_EQ(one[8].Text, std::string(400, '.'));
    EXPECT_FALSE(one[8].Bold);
    EXPECT_TRUE(one[9].Bold);
    const test::FakePrinter::Page& two = printer.pages[1];
    EXPECT_EQ(two[7 + 2 * 7].Text.substr(0, 2), "40");
    // Track 41 is past the piece's 40 tracks, so its row is only its number, padded.
    EXPECT_EQ(two[7 + 2 * 8].Text, "41           ") << "rows beyond the piece hold their number";
}

TEST_F(InitTest, SheetRowsAreCutByTheChannelAndTheDescription) {
    NewPiece("ROWS", 12);
    s.MultiplePorts = 0;
    // GridCells rows are indexed by track, with cell 0 as the track number, then channel, primary,
    // instrument and description.
    GridCells g(13, std::vector<std::string>(5));
    g[2] = {"2", "5", "N", "", "Flute"};
    g[3] = {"3", "", "N", "", "Oboe"};
    g[10] = {"10", "12", "N", "", "Bass"};
    g[11] = {"11", "9", "N", "", "12 strings"};
    g[12] = {"12", "", "N", "", "Harp"};
    int last = 0;
    // Number and channel fill the first 15 characters and the description starts at character 41.
    // last takes the row's channel, 5 here.
    EXPECT_EQ(SheetRow(s, g, 2, last), "2             5" + std::string(25, ' ') + "Flute");
    EXPECT_EQ(last, 5);
    EXPECT_EQ(SheetRow(s, g, 3, last), "3              " + std::string(25, ' ') + "Oboe");
    // Tracks 10 and 12: 15 characters again, then 24 blanks before the description at character
    // 41.
    EXPECT_EQ(SheetRow(s, g, 10, last), "10           12" + std::string(24, ' ') + "Bass");
    EXPECT_EQ(SheetRow(s, g, 12, last).substr(0, 40), "12            " + std::string(26, ' '))
        << "two blanks after channel 12";
    EXPECT_EQ(SheetRow(s, g, 11, last), "11           9" + std::string(22, ' ') + "12 strings");
    // In multiple-port mode a grid row has six cells, and the row shows port 3 and channel 5 in
    // separate columns.
    s.MultiplePorts = -1;
    GridCells m(13, std::vector<std::string>(6));
    m[2] = {"2", "3", "5", "N", "", "Flute"};
    EXPECT_EQ(SheetRow(s, m, 2, last),
              "2             3          5" + std::string(14, ' ') + "Flute");
}

TEST_F(InitTest, ACancelledOrFailedPrintDialogSkipsTheSheetAndTheCommandGoesOn) {
    NewPiece("NOPRINT", 2);
    grid.Row(2, {"1", "N", "", ""});
    // A cancelled print dialog prints nothing, yet the piece is still marked initialised.
    p.files.CancelPrint();
    Run(mb::Yes);
    EXPECT_TRUE(printer.pages.empty());
    EXPECT_EQ(p.ini.GetIniSetting(IniSettings, "NOPRINT-init"), "done");

    // A failing print dialog shows a Common Dialog Error box, answered by one OK, and prints
    // nothing.
    p.files.FailPrint(err::DeviceIOError);
    Run(mb::Yes, mb::Yes, 1);
    EXPECT_TRUE(printer.pages.empty());
    EXPECT_EQ(p.msg.shown[p.msg.shown.size() - 1].Title, "Common Dialog Error");
}

TEST_F(InitTest, APrinterFailureIsReportedAndTheCommandGoesOn) {
    NewPiece("JAM", 2);
    grid.Row(2, {"1", "Y", "1", ""});
    p.files.ChoosePrint({false, 1, 1, 1});
    // The printer fails after 10 lines. The message gives its reason, and the one document was
    // begun.
    printer.failAfterLines = 10;
    Run(mb::Yes, mb::Yes, 1);
    EXPECT_EQ(p.msg.Last().Text, "The set-up sheet could not be printed: Printer offline");
    EXPECT_EQ(printer.docs, 1);
    // The tracks were written regardless: seven opening items on track 2.
    EXPECT_EQ(s.ItemCount(2), 7);
}

} // namespace
} // namespace tnq
