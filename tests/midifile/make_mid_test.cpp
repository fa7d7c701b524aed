// "&Make .MID file...": preparation, balance stop, copyright read-back, the
// dialog, replacing NAME.MID and the failures on the way.
#include "midifile/make_mid.h"

#include "core/piece_paths.h"
#include "core/track_files.h"
#include "mid_fixture.h"
#include "midifile/mid_copyright.h"
#include "support/odd_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tnq {
namespace {

using test::MidTest;
using test::ReadFile;
using test::ScriptedMidDialog;
using test::WriteFile;

// Fixture for the command: Run drives MakeMidFile with the scripted dialog and a recalculation
// lambda, and records how often that lambda ran and what SelectedTracks held when it did, so tests
// can tell a skipped recalculation from a failed one.
class MakeMid : public MidTest {
protected:
    // Runs the command with a recalculation that reports ok and counts;
    // every file it writes is given to the independent reader.
    bool Run() {
        // The lambda copies SelectedTracks at the moment it is called. A test can then see that
        // all tracks were selected before the recalculation, not only after the command returned.
        const bool written = MakeMidFile(c, dialog, [this](Context& cc) {
            ++recalcs;
            selectedAtRecalc = cc.s.SelectedTracks;
            return recalcOk;
        });
        // Only a run that reports success is handed to the reader. A run that returns false is
        // judged by ReadFile and OtherFiles instead.
        if (written) test::ExpectReadable(MidPath());
        return written;
    }
    // Files in the piece directory other than NAME.MID.
    std::vector<std::string> OtherFiles() {
        std::vector<std::string> v;
        // Every entry counts, including directories and links. Any temporary file the command
        // leaves behind next to SONATA.MID makes the list non-empty.
        for (const auto& e : std::filesystem::directory_iterator(PieceDir()))
            if (e.path().filename() != "SONATA.MID") v.push_back(e.path().filename().string());
        return v;
    }
    // Track 1 rests 960 ticks, and track 2 rests 480 then holds a note of 480, so both end at tick
    // 960 and balance exactly.
    void BalancedPiece() {
        Rest(1, 960);
        Rest(2, 480);
        Note(2, 60, 480);
    }

    ScriptedMidDialog dialog;
    int recalcs = 0;
    // What the recalculation lambda reports. False must stop the command before the dialog.
    bool recalcOk = true;
    std::string selectedAtRecalc;
};

// With no piece open, the command stops at its first check: no recalculation and no dialog, only
// the message.
TEST_F(MakeMid, NoPieceOpen) {
    s.PieceOpen = 0;
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(p.msg.Last().Text, "No file has yet been opened");
    EXPECT_EQ(recalcs, 0);
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(MakeMid, WritesTheBalancedPiece) {
    BalancedPiece();
    // Track 3 ends at 950 against 960. The difference of 10 is within the tolerance of 65 seen in
    // TracksOutOfBalance, so the run goes on and every End_track is read back at 960.
    Note(3, 64, 950);  // 10 ticks short: spread
    s.MidFileOpen = 1; // left over from an interrupted run
    dialog.Ok();
    ASSERT_TRUE(Run());
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(selectedAtRecalc, "1111");
    EXPECT_EQ(s.SelectedTracks, "1111");
    EXPECT_EQ(s.MidFileOpen, 0);
    EXPECT_EQ(s.DialogResult, "");
    // figures is indexed from 0, so figures[2] is track 3, still showing its own total before the
    // 10 ticks are spread.
    EXPECT_EQ(p.screen.figures[2], "950"); // unadjusted totals shown
    EXPECT_EQ(p.screen.status1, "");
    EXPECT_EQ(p.screen.status2, "");
    EXPECT_FALSE(p.screen.hourglass);
    EXPECT_EQ(dialog.ppqnBox, "480");
    EXPECT_EQ(dialog.caption, "Create .Mid File");
    const auto csv = test::ExpectReadable(MidPath());
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(csv.Of(t, "End_track")[0].Time, 960) << t;
    EXPECT_TRUE(OtherFiles().empty());
}

// Five cases in one test; each starts from SetUpPiece(4, 40) and removes what stands at MidPath at
// the end, so the cases do not see each other's leftovers.
TEST_F(MakeMid, WhatStandsAtNameMidIsReplacedLeavingNoOtherFile) {
    namespace fs = std::filesystem;
    enum Before { Nothing, OldFile, ReadOnlyFile, Link, Directory };
    for (Before before : {Nothing, OldFile, ReadOnlyFile, Link, Directory}) {
        SetUpPiece(4, 40);
        BalancedPiece();
        const fs::path target = PieceDir() / "TARGET";
        if (before == OldFile || before == ReadOnlyFile) WriteFile(MidPath(), "old");
        // With write permission taken away from the old file, the run is still expected to
        // succeed.
        if (before == ReadOnlyFile) fs::permissions(MidPath(), fs::perms::owner_read);
        if (before == Link) {
            WriteFile(target, "target");
            fs::create_symlink(target, MidPath());
        }
        if (before == Directory) fs::create_directory(MidPath());
        dialog.Ok();
        // Only the directory case raises a message box, so only that case queues an answer for it.
        if (before == Directory) p.msg.AnswerOk();
        const bool written = Run();
        std::vector<std::string> others = OtherFiles();
        if (before == Directory) {
            // No file can take a directory's place.
            EXPECT_FALSE(written);
            EXPECT_NE(p.msg.Last().Text.find("could not be written"), std::string::npos);
            EXPECT_TRUE(fs::is_directory(MidPath()));
            fs::remove(MidPath());
        } else {
            EXPECT_TRUE(written) << before;
            // A link stays a link: the file it names takes the new bytes.
            EXPECT_EQ(fs::is_symlink(MidPath()), before == Link) << before;
            EXPECT_EQ(ReadFile(MidPath()).substr(0, 4), "MThd") << before;
        }
        if (before == Link) {
            EXPECT_EQ(others, std::vector<std::string>{"TARGET"});
            fs::remove(target);
        } else {
            // The streamed others[0] is evaluated only when the expectation fails, that is, when
            // others is non-empty.
            EXPECT_TRUE(others.empty()) << before << ": " << others[0];
        }
        // In the link case this removes the link itself; its target was already removed at the
        // step above.
        fs::remove(MidPath());
    }
}

// NAME.MID linked to a FIFO: refused before the dialog, without waiting on
// the FIFO, which stays what it is.
TEST_F(MakeMid, ALinkToAFifoIsRefusedBeforeTheDialog) {
    BalancedPiece();
    const test::Fifo fifo(PieceDir() / "FIFO");
    // The relative target "FIFO" resolves next to the link, inside the piece directory.
    std::filesystem::create_symlink("FIFO", MidPath());
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(p.msg.Last().Text, "SONATA.MID could not be written: error 75 (Path/File access "
                                 "error (" + MidPath().string() + ", a link to " +
                                     (PieceDir() / "FIFO").string() + ", which is a FIFO)).");
    EXPECT_FALSE(fifo.Late()) << "Make .MID waited on the FIFO";
    EXPECT_TRUE(fifo.Stands());
    EXPECT_EQ(s.MidFileOpen, 0);
}

// RecalcDone of -1 lets the first run skip the recalculation and resets it to 0, so the second run
// recalculates as usual.
TEST_F(MakeMid, ABalanceCheckJustDoneSkipsTheRecalculationOnce) {
    BalancedPiece();
    s.RecalcDone = -1;
    dialog.Ok();
    ASSERT_TRUE(Run());
    EXPECT_EQ(recalcs, 0);
    EXPECT_EQ(s.RecalcDone, 0);
    dialog.Ok();
    ASSERT_TRUE(Run());
    EXPECT_EQ(recalcs, 1);
}

// The old file must survive byte for byte, because the failed recalculation returns before the
// dialog or any writing.
TEST_F(MakeMid, AFailedRecalculationStopsBeforeAnyFile) {
    BalancedPiece();
    WriteFile(MidPath(), "old");
    recalcOk = false;
    s.RecalcDone = 0;
    EXPECT_FALSE(Run());
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(ReadFile(MidPath()), "old");
    EXPECT_FALSE(p.screen.hourglass);
    EXPECT_EQ(s.RecalcDone, 0);
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(MakeMid, TracksOutOfBalance) {
    Rest(1, 960);
    // Track 1 ends at 960 and track 2 at 894, a gap of 66, one tick over the tolerance. The
    // message carries no code and no title, and figures[1], track 2, shows 894.
    Rest(2, 894); // 66 ticks short at a tolerance of 65
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(p.msg.Last().Text, "Tracks out of balance");
    EXPECT_EQ(p.msg.Last().Code, 0);
    EXPECT_FALSE(p.msg.Last().Title.has_value());
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(p.screen.status1, "");
    EXPECT_FALSE(p.screen.hourglass);
    EXPECT_EQ(p.screen.figures[1], "894");
    EXPECT_FALSE(std::filesystem::exists(MidPath()));
}

TEST_F(MakeMid, AbortLeavesEverythingAsItWas) {
    BalancedPiece();
    dialog.Abort();
    EXPECT_FALSE(Run());
    EXPECT_FALSE(std::filesystem::exists(MidPath())); // the read-back created nothing
    EXPECT_EQ(s.DialogResult, "abort");
    EXPECT_EQ(s.MidFileOpen, 0);
    EXPECT_EQ(p.screen.status1, "");
    WriteFile(MidPath(), "old");
    dialog.Abort();
    EXPECT_FALSE(Run());
    EXPECT_EQ(ReadFile(MidPath()), "old");
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(MakeMid, CopyrightIsReadBackNextTime) {
    BalancedPiece();
    s.PieceDescription = "A\r\nB";
    // No earlier file: the default text.
    MidOptions o;
    o.Copyright = "Copyright \xA9 2024 Ann";
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    EXPECT_EQ(dialog.copyrightBox, "Copyright \xA9 ");
    EXPECT_EQ(dialog.titleBox, "A B");
    struct Case {
        std::size_t length;
    } cases[] = {{1}, {127}, {128}, {150}, {400}};
    for (const auto& k : cases) {
        // A non-ASCII first byte followed by 'x' fill makes the text exactly k.length bytes. The
        // lengths 127 and 128 straddle the one-byte limit of a MIDI variable-length quantity.
        const std::string text = "\xA9" + std::string(k.length - 1, 'x');
        o.Copyright = text;
        dialog.Ok(o);
        ASSERT_TRUE(Run());
        // The second run of each pair reads back what the first wrote, which is what the box and
        // MidCopyright are checked against.
        dialog.Ok(o);
        ASSERT_TRUE(Run());
        EXPECT_EQ(s.MidCopyright, text) << k.length;
        EXPECT_EQ(dialog.copyrightBox, text) << k.length;
    }
    // An empty copyright leaves the event out; nothing is read back then.
    o.Copyright = "";
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    EXPECT_EQ(s.MidCopyright, "");
    EXPECT_EQ(dialog.copyrightBox, "Copyright \xA9 ");
}

TEST_F(MakeMid, CopyrightOfAFileWhoseFirstChunkIsNotTrackOne) {
    Rest(2, 480);
    MidOptions o;
    o.Copyright = "Mine";
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    s.MultiplePorts = -1; // the port event stands before the copyright
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    dialog.Ok(o);
    ASSERT_TRUE(Run());
    EXPECT_EQ(s.MidCopyright, "");
    // A file too short or not a .MID file at all.
    for (const std::string& bytes : {std::string(), std::string("MThd"), std::string(30, '\0')}) {
        WriteFile(MidPath(), bytes);
        EXPECT_EQ(ReadBackCopyright(MidPath().string()), "");
    }
    // A length running past the end of the file: what is there.
    std::string f(22, 'M');
    // After 22 filler bytes, the reader meets delta 0, meta FF 02, and the length 0x81 0x00, which
    // is 128. Only "abc" follows, so those 3 bytes are returned.
    f += test::B({0x00, 0xFF, 0x02, 0x81, 0x00}) + "abc";
    WriteFile(MidPath(), f);
    EXPECT_EQ(ReadBackCopyright(MidPath().string()), "abc");
}

TEST_F(MakeMid, TheDialogCaptionFollowsTheMenuMode) {
    BalancedPiece();
    // This menu mode changes the dialog caption to the "(Modified)" form.
    s.MenuMode = "mnuModPlayMid";
    dialog.Ok();
    ASSERT_TRUE(Run());
    EXPECT_EQ(dialog.caption, "Create (Modified) .Mid File");
}

TEST_F(MakeMid, AValueThatDoesNotFitLeavesTheOldFile) {
    BalancedPiece();
    // Program 0 becomes item 3 of track 2, after the rest and note of BalancedPiece. The range
    // check names it so and leaves the old file.
    Add(2, code::PROGR, 0, 0); // program 0
    WriteFile(MidPath(), "old");
    dialog.Ok();
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(p.msg.Last().Text, "Track 2, Item 3 (PROGR): the program number 0 (allowed: 1 to "
                                 "128) cannot be written into a .MID file. SONATA.MID has not "
                                 "been changed.");
    EXPECT_EQ(p.msg.Last().Title, std::optional<std::string>(kMakeMidTitle));
    EXPECT_EQ(ReadFile(MidPath()), "old");
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_EQ(s.MidFileOpen, 0);
    EXPECT_FALSE(p.screen.hourglass);
    EXPECT_EQ(p.screen.status1, "");
}

// A failed run leaves NAME.MID as it was, and says that the earlier one is
// kept only when there is one.
struct EarlierFileRow {
    // Whether a NAME.MID stands before the run, which decides how the failure message ends.
    bool earlier;
    const char* kept; // the end of the message
};
const EarlierFileRow kEarlierFileRows[] = {
    {true, "). The earlier SONATA.MID has been kept."},
    {false, ")."},
};

TEST_F(MakeMid, AFailedWriteKeepsTheOldFile) {
    BalancedPiece();
    for (const EarlierFileRow& row : kEarlierFileRows) {
        SCOPED_TRACE(row.earlier);
        std::filesystem::remove(MidPath());
        if (row.earlier) WriteFile(MidPath(), "old");
        dialog.Ok();
        p.msg.AnswerOk();
        // Files may grow to 100 bytes only while the command runs.
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        // SIGXFSZ is ignored so that passing the size limit makes the write fail with an error,
        // instead of the signal ending the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = Run();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        const std::string text = p.msg.Last().Text;
        // rfind with a start position of 0 tests for the prefix only.
        EXPECT_EQ(text.rfind("SONATA.MID could not be written: error", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(row.kept)) << text;
        EXPECT_EQ(std::filesystem::exists(MidPath()), row.earlier);
        if (row.earlier) {
            EXPECT_EQ(ReadFile(MidPath()), "old");
        }
        EXPECT_TRUE(OtherFiles().empty());
        EXPECT_EQ(s.MidFileOpen, 0);
        EXPECT_FALSE(p.screen.hourglass);
    }
}

TEST_F(MakeMid, ARunTimeErrorWhileEncodingIsToldAsOneAndKeepsTheOldFile) {
    BalancedPiece();
    WriteFile(MidPath(), "old");
    // While the dialog is up, WorkBend is resized to 1, so the encoding that follows runs into
    // SubscriptOutOfRange. That must be reported with the run-time error's own text.
    dialog.onShow = [](Context& cc) { cc.s.WorkBend.ReDimPreserve(1); };
    dialog.Ok();
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(p.msg.Last().Text, ErrorOccuredText(VbError(err::SubscriptOutOfRange)));
    EXPECT_EQ(ReadFile(MidPath()), "old");
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_EQ(s.MidFileOpen, 0);
}

TEST_F(MakeMid, RunningOutOfMemoryIsReportedAndKeepsTheOldFile) {
    BalancedPiece();
    WriteFile(MidPath(), "old");
    p.msg.AnswerOk();
    // MakeMidFile is called directly so that the recalculation can throw bad_alloc. The command
    // catches it, reports it under the Make .MID title and keeps the old file.
    EXPECT_FALSE(MakeMidFile(c, dialog, [](Context&) -> bool { throw std::bad_alloc(); }));
    EXPECT_EQ(p.msg.Last().Text,
              "There is not enough memory to make SONATA.MID. The earlier SONATA.MID has been kept.");
    EXPECT_EQ(p.msg.Last().Title, "Make .MID File");
    EXPECT_EQ(ReadFile(MidPath()), "old");
    EXPECT_FALSE(p.screen.hourglass);
}

TEST_F(MakeMid, ATrackTooLongForThirtyTwoBits) {
    // 25 rests of 99,999,999 ticks total 2,499,999,975, beyond 2,147,483,647, the largest signed
    // 32-bit value. The refusal comes before the dialog.
    for (int i = 0; i < 25; ++i) Rest(2, 99999999);
    p.msg.AnswerOk();
    EXPECT_FALSE(Run());
    EXPECT_EQ(p.msg.Last().Text, "Track 2 is too long to be written into a .MID file");
    EXPECT_EQ(dialog.shown, 0);
}

// From the track files through the real recalculation to the file.
class MakeMidFromTrackFiles : public MidTest {
protected:
    // Builds a record from its fields in order; the sixth and eighth fields are always "1" and
    // "0".
    static TrackItemRecord Item(std::string note, std::string octave, std::string dur,
                                std::string adj = "0", std::string dyn = "64",
                                std::string chan = "1") {
        return {note, octave, dur, adj, dyn, "1", chan, "0"};
    }
    ScriptedMidDialog dialog;
};

TEST_F(MakeMidFromTrackFiles, WritesWhatTheTrackFilesHold) {
    // Tempo 90 is read back as 666667, that is 60,000,000 / 90 rounded. Program 41 is read back as
    // 40. Track 2's h + q + q ends at 960 + 480 + 480 = 1920 at 480 per quarter.
    WriteTrack(1, {Item("TEMPO", "0", "q", "0", "90"), Item("R", "0", "w", "0", "0")});
    WriteTrack(2, {Item("PROGR", "0", "", "0", "41", "2"), Item("C", "4", "h", "0", "80", "2"),
                   Item("LEGON", "0", "", "0", "0"), Item("E", "4", "q", "0", "80", "2"),
                   Item("G", "4", "q", "0", "80", "2"), Item("LEGOF", "0", "", "0", "0")});
    // Tracks 3 and 4 exist but hold no items.
    for (int t = 3; t <= 4; ++t) WriteFile(PieceDir() / TrackFileName(s.PieceTitle, t), "");
    MidOptions o;
    o.Copyright = "(c) Ann";
    o.Title = "Etude";
    dialog.Ok(o);
    ASSERT_TRUE(MakeMidFile(c, dialog));
    const auto csv = test::ExpectReadable(MidPath());
    ASSERT_EQ(csv.Of(1, "Tempo").size(), 1u) << csv.Out;
    ASSERT_EQ(csv.Of(2, "Program_c").size(), 1u) << csv.Out;
    ASSERT_EQ(csv.Of(1, "Text_t").size(), 2u) << csv.Out;
    EXPECT_EQ(csv.Of(1, "Tempo")[0].Fields[0], "666667");
    EXPECT_EQ(csv.Of(2, "Program_c")[0].Fields[1], "40");
    EXPECT_EQ(csv.Of(2, "End_track")[0].Time, 1920);
    EXPECT_EQ(csv.Of(2, "Note_on_c").size(), 6u);
    EXPECT_EQ(csv.Of(1, "Text_t")[0].Fields[0], "\"Etude\"");
}

TEST_F(MakeMidFromTrackFiles, ATempoOfZeroNeverReachesTheFile) {
    WriteTrack(1, {Item("R", "0", "w", "0", "0"), Item("TEMPO", "0", "q", "0", "0")});
    WriteFile(MidPath(), "old");
    dialog.Ok();
    p.msg.AnswerOk();
    EXPECT_FALSE(MakeMidFile(c, dialog));
    // The recalculation refuses it; had it not, the writer would.
    EXPECT_EQ(p.msg.Last().Text, "Error in data on Track 1, Item 2");
    EXPECT_EQ(ReadFile(MidPath()), "old");
    // The one queued Ok is still unanswered, so the dialog was never shown. It is cleared
    // afterwards.
    EXPECT_EQ(dialog.answers.size(), 1u);
    dialog.answers.clear();
}

} // namespace
} // namespace tnq
