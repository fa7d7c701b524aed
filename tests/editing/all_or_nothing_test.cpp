// A bulk edit over three tracks changes them all or none: a full disk or a
// refused permission at any step of writing them, a track file that cannot
// be read part way, the program killed at any step or a power cut after it,
// leaves every track file byte for byte as before the command or as its end
// leaves it, and the next Open says which; a second copy's Open meanwhile
// leaves the change alone.
#include "editing/copy_commands.h"

#include "core/piece_commands.h"
#include "core/piece_paths.h"
#include "editing/edit_fixture.h"
#include "midifile/mid_fixture.h"
#include "misc/track_descriptions.h"
#include "support/odd_files.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tnq {
namespace {

using test::Item;

class InsertEverywhere : public CopyByBarDialog {
public:
    bool Show(Context& c) override {
        return CopyByBarOK(c, "INSERT", {"SONATA", "1", "2", "q", "", "", "2", "0"}, 0, 0) ==
               CopyField::None;
    }
    CopyByBarTexts Texts() const override { return {"SONATA", "1", "2", "q", "", "", "2", "0"}; }
};

namespace fs = std::filesystem;

// The file system's stop without its log flushed (ext4's own ioctl).
constexpr unsigned long kShutdown = _IOR('X', 125, unsigned int);
constexpr unsigned int kNoLogFlush = 2;

int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// An ext4 image mounted on a directory while the object lives, its log
// committed every second.
class LoopMount {
public:
    explicit LoopMount(const fs::path& where) : image_(where / "disk.img"), at_(where / "mnt") {
        fs::create_directories(at_);
        if (::geteuid() != 0) {
            why_ = "needs root to mount a file system";
            return;
        }
        if (Run("truncate -s 64M '" + image_.string() + "'") != 0 ||
            Run("mkfs.ext4 -q -F '" + image_.string() + "'") != 0) {
            why_ = "mkfs.ext4 is not available";
            return;
        }
        if (!Mount()) why_ = "a loop device cannot be mounted here";
    }
    ~LoopMount() {
        if (mounted_) Run("umount -l '" + at_.string() + "'");
    }
    const std::string& WhyNot() const { return why_; }
    const fs::path& Path() const { return at_; }
    bool Mount() {
        mounted_ = Run("mount -o loop,commit=1 '" + image_.string() + "' '" + at_.string() + "'") == 0;
        return mounted_;
    }
    // Stops the file system as a power cut would, then mounts it again.
    bool CutPowerAndRemount() {
        const int fd = ::open(at_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        unsigned int flags = kNoLogFlush;
        const bool stopped = ::ioctl(fd, kShutdown, &flags) == 0;
        ::close(fd);
        mounted_ = Run("umount '" + at_.string() + "'") != 0;
        return stopped && !mounted_ && Mount();
    }

private:
    fs::path image_, at_;
    std::string why_;
    bool mounted_ = false;
};

class AllOrNothing : public test::EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        SetUpPiece(4, 40);
        std::vector<TrackItemRecord> bars;
        for (int bar = 1; bar <= 3; ++bar)
            for (const char* n : {"C", "E", "G", "C"})
                bars.push_back(Item(n, "4", "q", "0", "64", std::to_string(bar)));
        Tracks({{1, bars}, {2, bars}, {3, bars}});
        ASSERT_TRUE(mnuFilSave_Click(c));
        for (int t = 1; t <= 3; ++t) before.push_back(test::ReadFile(TrackPath(t)));
    }
    // Copy a Section of bars 1-2 inserted at bar 2 of tracks 1-3.
    bool Copy() {
        tracks.Choose({1, 2, 3});
        return CopySection(c, tracks, dialog);
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (int t = 1; t <= 3; ++t) out.push_back(test::ReadFile(TrackPath(t)));
        return out;
    }
    // The bytes the whole command leaves, from a run in a copy of the piece.
    std::vector<std::string> After() {
        EXPECT_TRUE(Copy());
        std::vector<std::string> out = Files();
        for (int t = 1; t <= 3; ++t)
            test::WriteFile(TrackPath(t), before[static_cast<std::size_t>(t) - 1]);
        Select({1, 2, 3});
        EXPECT_TRUE(Recalculate(c));
        return out;
    }

    InsertEverywhere dialog;
    std::vector<std::string> before;
};

// Fails the n-th step of a commit with errno e.
CommitHooks FailAt(int n, int e) {
    auto seen = std::make_shared<int>(0);
    return {[seen, n, e](CommitStep, const std::string&) { return (*seen)++ == n ? e : 0; }};
}

TEST_F(AllOrNothing, AFullDiskOrARefusedPermissionAtAnyWriteChangesNoTrack) {
    // Three files: the journal, three new files written and flushed, the
    // committed journal and its switch.
    for (int n = 0; n <= 8; ++n) {
        for (const int e : {ENOSPC, EACCES}) {
            s.TrackImages.Hooks = FailAt(n, e);
            p.msg.AnswerOk();
            EXPECT_FALSE(Copy()) << "step " << n;
            EXPECT_EQ(Files(), before) << "step " << n;
            EXPECT_EQ(s.ItemCount(2), 12);
            EXPECT_EQ(s.CurrentTrack, 1); // as the walk left it, not a recalculation
            const std::string& text = p.msg.Last().Text;
            EXPECT_EQ(p.msg.Last().Title, "Copy a Section");
            EXPECT_NE(text.find(e == ENOSPC ? "Error 61 Disk full" : "Error 70 Permission denied"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("nothing has been changed"), std::string::npos) << text;
            if (n >= 1 && n <= 6) {
                const int t = n <= 3 ? n : n - 3;
                EXPECT_NE(text.find("(Track" + Str(t) + ", " + TrackPath(t).string() + ")"),
                          std::string::npos)
                    << text;
            }
        }
    }
    s.TrackImages.Hooks = {};
    EXPECT_TRUE(Copy());
    EXPECT_EQ(s.ItemCount(2), 20);
}

TEST_F(AllOrNothing, ATrackFileThatCannotBeReadPartWayChangesNoTrack) {
    // Track 3's file is a directory: it cannot be read when the walk gets there.
    std::filesystem::remove(TrackPath(3));
    std::filesystem::create_directory(TrackPath(3));
    p.msg.AnswerOk();
    EXPECT_FALSE(Copy());
    EXPECT_EQ(test::ReadFile(TrackPath(1)), before[0]);
    EXPECT_EQ(test::ReadFile(TrackPath(2)), before[1]);
    EXPECT_EQ(p.msg.Last().Title, "Copy a Section");
    EXPECT_NE(p.msg.Last().Text.find("(Track 3, " + TrackPath(3).string() + ")"),
              std::string::npos)
        << p.msg.Last().Text;
    EXPECT_EQ(s.ItemCount(1), 12);
    EXPECT_EQ(s.ItemCount(2), 12);
}

TEST_F(AllOrNothing, ACommandKilledAtAnyStepIsCompletedOrUndoneByTheNextOpen) {
    const std::vector<std::string> after = After();
    ASSERT_NE(after, before);
    // Every step of the commit, and one past the last (not killed).
    constexpr int kSteps = 15, kCommitPoint = 8;
    for (int n = 0; n <= kSteps; ++n) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto seen = std::make_shared<int>(0);
            s.TrackImages.Hooks = {[seen, n](CommitStep, const std::string&) {
                if ((*seen)++ == n) ::_exit(9);
                return 0;
            }};
            p.msg.AllowUnexpected(true);
            ::_exit(Copy() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), n == kSteps ? 0 : 9);

        // Killed before the journal says committed: undone; after: finished
        // (told while a file was left to rename).
        const bool done = n > kCommitPoint;
        const bool told = n >= 1 && n <= kCommitPoint + 4;
        if (told) p.msg.AnswerOk();
        const std::size_t shown = p.msg.shown.size();
        ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, s.PieceTitle)));
        EXPECT_EQ(Files(), done ? after : before) << "step " << n;
        ASSERT_EQ(p.msg.shown.size(), shown + (told ? 1 : 0)) << "step " << n;
        if (told) {
            const std::string& text = p.msg.Last().Text;
            EXPECT_NE(text.find("(Copy a Section)"), std::string::npos) << text;
            EXPECT_NE(text.find(done ? "completed" : "undone"), std::string::npos) << text;
        }
        for (const auto& e : std::filesystem::directory_iterator(PieceDir()))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
        // Back to the start for the next step.
        for (int t = 1; t <= 3; ++t)
            test::WriteFile(TrackPath(t), before[static_cast<std::size_t>(t) - 1]);
        ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, s.PieceTitle)));
    }
}

// A rename the system refuses past the commit point, and again when tried
// again, closes the piece so that nothing builds over the change, and the
// next Open completes it: the piece is never left torn.
TEST_F(AllOrNothing, AChangeThatCannotBeFinishedClosesThePieceForTheNextOpenToFinish) {
    const std::vector<std::string> after = After();
    auto left = std::make_shared<int>(2);
    s.TrackImages.Hooks = {[this, left](CommitStep step, const std::string& path) {
        return step == CommitStep::Rename && path == TrackPath(2).string() && (*left)-- > 0 ? EIO
                                                                                           : 0;
    }};
    p.msg.AnswerOk();
    const int menuModes = p.screen.enableMenusCalls;
    EXPECT_FALSE(Copy());
    EXPECT_EQ(p.msg.Last().Text,
              "Error 57 Device I/O error (Track 2, " + TrackPath(2).string() +
                  ") has occured; the change has been made but could not be finished. The piece "
                  "has been closed, and the change is completed when it is opened again.");
    EXPECT_EQ(s.PieceOpen, 0);
    EXPECT_GT(p.screen.enableMenusCalls, menuModes);
    // The next command finds no piece, and the next Open finishes the change.
    p.msg.AnswerOk();
    EXPECT_FALSE(Copy());
    EXPECT_EQ(p.msg.Last().Text, "No file has yet been opened");
    p.msg.AnswerOk();
    ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, s.PieceTitle)));
    EXPECT_NE(p.msg.Last().Text.find("it has now been completed"), std::string::npos);
    EXPECT_EQ(Files(), after);
}

// The close over a change that cannot be finished saves the data file
// first, so that what the session set (a tempo typed and not yet taken, the
// description, a track added) stands at the next Open; only where the data
// file may not be written either does the message say that it is lost.
TEST_F(AllOrNothing, AClosedPieceKeepsWhatTheSessionSetWhereTheDataFileCanBeWritten) {
    const std::string unfinished =
        "Error 57 Device I/O error (Track 2, " + TrackPath(2).string() +
        ") has occured; the change has been made but could not be finished. The piece has been "
        "closed, and the change is completed when it is opened again.";
    const std::string dataPath = DataFilePathOf(s.FilePath, s.PieceTitle);
    const std::string savedData = test::ReadFile(dataPath);
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "linked into a read-only directory");
        for (int t = 1; t <= 3; ++t)
            test::WriteFile(TrackPath(t), before[static_cast<std::size_t>(t) - 1]);
        std::optional<test::ReadOnlyDirectory> readOnly;
        if (!writable) {
            const std::filesystem::path kept = p.dir.Path() / "kept" / "SONATA.TNQ";
            std::filesystem::create_directories(kept.parent_path());
            test::WriteFile(kept, savedData);
            std::filesystem::remove(dataPath);
            std::filesystem::create_symlink(kept, dataPath);
            readOnly.emplace(kept.parent_path().string());
            if (!readOnly->Holds())
                GTEST_SKIP() << "this user may write any directory and may not mount one read-only";
        }
        ASSERT_TRUE(OpenPieceFile(c, dataPath));
        // The session: a fifth track with items, a description, and a tempo
        // typed in the tempo box.
        WriteTrack(5, {Item("C", "4", "q"), Item("E", "4", "q")});
        s.NumTracks = 5;
        ASSERT_TRUE(MemorySetUp(c));
        Select({1, 2, 3, 4, 5});
        ASSERT_TRUE(Recalculate(c));
        s.PieceDescription = "A march";
        p.screen.SetText(Box::Tempo, "96");

        auto left = std::make_shared<int>(2);
        s.TrackImages.Hooks = {[this, left](CommitStep step, const std::string& path) {
            return step == CommitStep::Rename && path == TrackPath(2).string() && (*left)-- > 0
                       ? EIO
                       : 0;
        }};
        // The tempo question, then the message of the close.
        const std::size_t shown = p.msg.shown.size();
        p.msg.Answer(mb::Yes);
        p.msg.AnswerOk();
        EXPECT_FALSE(Copy());
        s.TrackImages.Hooks = {};
        ASSERT_EQ(p.msg.shown.size(), shown + 2);
        EXPECT_EQ(p.msg.shown[shown].Text, "Are you sure you want to change Tempo from 120 to 96 ?");
        const std::string& text = p.msg.Last().Text;
        if (writable) {
            EXPECT_EQ(text, unfinished);
        } else {
            EXPECT_EQ(text.rfind(unfinished + " SONATA.TNQ could not be saved: error", 0), 0u)
                << text;
            EXPECT_TRUE(text.ends_with("; the changes since the last Save to the tempo, the "
                                       "parameters and the description are lost."))
                << text;
        }
        EXPECT_EQ(s.PieceOpen, 0);

        p.msg.AnswerOk();
        ASSERT_TRUE(OpenPieceFile(c, dataPath));
        EXPECT_NE(p.msg.Last().Text.find("it has now been completed"), std::string::npos);
        EXPECT_EQ(s.Tempo, writable ? "96" : "120");
        EXPECT_EQ(s.PieceDescription, writable ? "A march" : "");
        ASSERT_EQ(s.NumTracks, writable ? 5 : 4);
        if (writable) {
            EXPECT_EQ(s.ItemCount(5), 2);
        } else {
            EXPECT_EQ(test::ReadFile(dataPath), savedData);
        }
    }
}

// The data file or NAME.MID renamed into place, and only the directory's
// flush refused: Save, the close over an unfinished change (which saves the
// data file first) and Make .MID say that the new file is in place, and it is.
TEST_F(AllOrNothing, AFlushRefusedAfterTheRenameSaysTheNewFileIsInPlace) {
    enum class Command { Save, MakeMid, Close, Describe };
    const std::string dataPath = DataFilePathOf(s.FilePath, s.PieceTitle);
    const std::string descriptions = PieceFilePath(s, s.PieceTitle + ".DAT");
    // Maintain Track Descriptions, track 2 described.
    struct Describing : TrackDescDialog {
        void Show(Context& c) override {
            StoreDescription(c.s, "2", "Drums");
            c.s.DialogResult = "ok";
        }
    } describing;
    const std::string unfinished =
        "Error 57 Device I/O error (Track 2, " + TrackPath(2).string() +
        ") has occured; the change has been made but could not be finished. The piece has been "
        "closed, and the change is completed when it is opened again. ";
    const auto saved = [&](const std::string& verb, const std::string& path) {
        return std::filesystem::path(path).filename().string() + " has been " + verb +
               ", but its directory could not be flushed: error 57 (Device I/O error (" + path +
               ")). The new file is in place but may not survive a power cut.";
    };
    struct Row {
        Command command;
        std::string file; // the file replaced
        std::string text;
        std::string holds; // what its new bytes hold
    };
    const Row rows[] = {
        {Command::Save, dataPath, saved("saved", dataPath), "A march"},
        {Command::MakeMid, MidFilePath(s), saved("written", MidFilePath(s)), "MThd"},
        {Command::Describe, descriptions, saved("written", descriptions), "02Drums"},
        {Command::Close, dataPath, unfinished + saved("saved", dataPath), "A march"}, // last
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        s.PieceDescription = "A march";
        s.PieceChanged = 1;
        // The track's rename refused twice (an unfinished change); the
        // flush after the file's rename refused.
        auto left = std::make_shared<int>(2);
        auto renamed = std::make_shared<bool>(false);
        s.TrackImages.Hooks = {
            [this, left, renamed, file = row.file](CommitStep step, const std::string& path) {
                if (step == CommitStep::Rename) {
                    if (path == TrackPath(2).string() && (*left)-- > 0) return EIO;
                    *renamed = path == file;
                }
                return step == CommitStep::SyncDirectory && *renamed ? EIO : 0;
            }};
        p.msg.AnswerOk();
        const std::size_t shown = p.msg.shown.size();
        test::ScriptedMidDialog dialog;
        dialog.Ok();
        bool done = false;
        switch (row.command) {
        case Command::Save:
            done = mnuFilSave_Click(c);
            break;
        case Command::MakeMid:
            done = MakeMidFile(c, dialog);
            break;
        case Command::Close:
            done = !Copy();
            break;
        case Command::Describe:
            mnuMiscTrack_Click(c, describing);
            done = true;
            break;
        }
        s.TrackImages.Hooks = {};
        EXPECT_TRUE(done);
        ASSERT_GT(p.msg.shown.size(), shown);
        EXPECT_EQ(p.msg.Last().Text, row.text);
        EXPECT_NE(test::ReadFile(row.file).find(row.holds), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(row.file)));
    }
}

// What a command says it has stored survives a power cut: the piece on an
// ext4 file system of its own, which is stopped as a power cut stops it (its
// log not flushed) two log commits after the command returned. Mounted
// again, every track file holds what the command wrote. Needs root and loop
// devices; skipped with a message without them.
TEST_F(AllOrNothing, ATrackChangeTheCommandStoredSurvivesAPowerCut) {
    LoopMount disk(p.dir.Path());
    if (!disk.WhyNot().empty()) GTEST_SKIP() << "no power cut test: " << disk.WhyNot();

    // The piece on the mounted file system, on its disk before the command.
    const std::vector<std::string> kept = Files();
    s.FilePath = (disk.Path() / "pieces").string();
    std::filesystem::create_directories(PieceDir());
    for (int t = 1; t <= 3; ++t) test::WriteFile(TrackPath(t), kept[static_cast<std::size_t>(t) - 1]);
    ASSERT_TRUE(mnuFilSave_Click(c));
    ::sync();

    ASSERT_TRUE(Copy());
    const std::vector<std::string> stored = Files();
    ASSERT_EQ(s.ItemCount(2), 20);

    // Two commits of the file system's log later: the command's names are
    // in the log by then, whatever waits for write-back is not.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(disk.CutPowerAndRemount());
    EXPECT_EQ(Files(), stored);
    for (const auto& e : std::filesystem::directory_iterator(PieceDir()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// Every name and its bytes in the piece directory.
std::map<std::string, std::string> Listing(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out[e.path().filename().string()] = test::ReadFile(e.path());
    return out;
}

TEST_F(AllOrNothing, ASecondCopysOpenAtAnyStepOfTheCommitLeavesTheChangeAlone) {
    const std::vector<std::string> after = After();
    ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, s.PieceTitle)));
    constexpr int kSteps = 15;
    for (int n = 0; n < kSteps; ++n) {
        test::Program other;
        other.s.FilePath = s.FilePath;
        bool opened = true, untouched = false;
        auto seen = std::make_shared<int>(0);
        s.TrackImages.Hooks = {[&, seen, n](CommitStep, const std::string&) {
            if ((*seen)++ != n) return 0;
            const auto before = Listing(PieceDir());
            other.msg.AnswerOk();
            opened = OpenPieceFile(other.c, DataFilePathOf(s.FilePath, s.PieceTitle));
            untouched = Listing(PieceDir()) == before;
            return 0;
        }};
        EXPECT_TRUE(Copy()) << "step " << n;
        EXPECT_FALSE(opened) << "step " << n;
        EXPECT_TRUE(untouched) << "step " << n;
        EXPECT_NE(other.msg.Last().Text.find("open in another copy"), std::string::npos);
        EXPECT_EQ(Files(), after) << "step " << n;
        for (int t = 1; t <= 3; ++t)
            test::WriteFile(TrackPath(t), before[static_cast<std::size_t>(t) - 1]);
        ASSERT_TRUE(OpenPieceFile(c, DataFilePathOf(s.FilePath, s.PieceTitle)));
    }
}

} // namespace
} // namespace tnq
