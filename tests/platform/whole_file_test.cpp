// Whole files: lines read in pieces are the lines of the whole text.
#include "platform/whole_file.h"

#include "platform/directory_lock.h"
#include "platform/vb.h"
#include "support/fakes.h"
#include "support/odd_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <string>
#include <vector>

namespace tnq {
namespace {

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, true, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(WholeFile, LinesReadInPiecesAreTheLinesOfTheWholeText) {
    EXPECT_EQ(LinesOf("a\r\rb\r\n\nc"), (std::vector<std::string>{"a", "", "b", "", "c"}));
    EXPECT_EQ(LinesOf("a\r"), std::vector<std::string>{"a"});
    EXPECT_TRUE(LinesOf("").empty());

    // Line ends on either side of where a read may stop, and lines longer
    // than any read.
    std::vector<std::string> texts = {"\r\n", "a\n\r\nb"};
    for (const std::size_t at : {65535, 65536, 131071, 262143, 262144, 1 << 20}) {
        const std::string x(at - 1, 'x');
        texts.push_back(x + "\r\ny\r\n");
        texts.push_back(x + "\ry");
        texts.push_back(x + "\n\r\ny\n");
        texts.push_back(x + "y\r\n\r");
    }
    test::TempDir dir;
    const std::string path = (dir.Path() / "LINES").string();
    for (const std::string& text : texts) {
        test::WriteFile(path, text);
        std::vector<std::string> read;
        ReadLines(path, [&read](std::string_view line) { read.emplace_back(line); });
        EXPECT_EQ(read, LinesOf(text)) << text.size();
    }
}

TEST(WholeFile, HoldsComparesTheFileWithPiecesByteForByte) {
    test::TempDir dir;
    const std::string path = (dir.Path() / "TRACK").string();
    std::string buffer;
    EXPECT_TRUE(FileHolds(path, {}, buffer));
    EXPECT_TRUE(FileHolds(path, {"", ""}, buffer));
    EXPECT_FALSE(FileHolds(path, {"a"}, buffer));
    EXPECT_FALSE(FileHolds(dir.Path().string(), {}, buffer));
    // Files longer than one read, differing at either end or in length.
    const std::string big(200000, 'x');
    const std::string_view b(big);
    const struct {
        std::string File;
        std::vector<std::string_view> Pieces;
        bool Holds;
    } cases[] = {
        {"abcdef", {"ab", "", "cdef"}, true},
        {"abcdef", {"abc", "dex"}, false},
        {"abcdef", {"abcde"}, false},
        {"abcdef", {"abcdef", "g"}, false},
        {big, {b.substr(0, 70001), b.substr(70001)}, true},
        {big + "y", {big, "x"}, false},
        {"y" + big, {"x", big}, false},
    };
    for (const auto& c : cases) {
        test::WriteFile(path, c.File);
        EXPECT_EQ(FileHolds(path, c.Pieces, buffer), c.Holds) << c.File.substr(0, 10);
    }
}

TEST(WholeFile, AReplacementWritesThroughLinksSoALinkStaysALink) {
    namespace fs = std::filesystem;
    // LINK in a, the file it names in b; "@" stands for the temporary directory.
    const struct {
        std::vector<std::pair<std::string, std::string>> Links; // link, what it names
        std::string Named;
        Beside Way;
    } cases[] = {
        {{{"a/LINK", "../b/FILE"}}, "b/FILE", Beside::FixedName},
        {{{"a/LINK", "@/b/FILE"}}, "b/FILE", Beside::UniqueName},
        {{{"a/LINK", "MID"}, {"a/MID", "@/b/FILE"}}, "b/FILE", Beside::FixedName},
        {{{"a/LINK", "../b/NEW"}}, "b/NEW", Beside::UniqueName},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        test::WriteFile(d.Path() / "b/FILE", "old");
        fs::create_directory(d.Path() / "a");
        for (const auto& [link, to] : c.Links)
            fs::create_symlink(to[0] == '@' ? d.Str() + to.substr(1) : to, d.Path() / link);
        ReplaceWholeFile((d.Path() / "a/LINK").string(), "new", c.Way);
        EXPECT_TRUE(fs::is_symlink(d.Path() / "a/LINK")) << c.Named;
        EXPECT_EQ(test::ReadFile(d.Path() / c.Named), "new") << c.Named;
        const auto entries = [](const fs::path& dir) {
            return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
        };
        EXPECT_EQ(entries(d.Path() / "a"), static_cast<long>(c.Links.size())) << c.Named;
        EXPECT_EQ(entries(d.Path() / "b"), c.Named == "b/FILE" ? 1 : 2) << c.Named;
    }
}

// The end of a link in another directory is written only under that
// directory's lock: never while another program holds it (it may be writing
// under the same temporary name) or a change is left there (that change
// needs its temporary file), and the lock is let go after. In the link's own
// directory, whose lock the program holds, nothing more is asked.
TEST(WholeFile, AReplacementThroughALinkIntoAnotherDirectoryTakesItsLockOrIsRefused) {
    namespace fs = std::filesystem;
    const struct {
        std::string Row;
        bool ChangeLeft, Held, LinkBeside;
        std::string Refused; // after the link's name, or empty where replaced
    } cases[] = {
        {"a change left there", true, false, false,
         ", whose directory holds a change not yet finished"},
        {"its lock held by another", false, true, false,
         ", whose directory is in use by another program"},
        {"neither", false, false, false, ""},
        {"the link's own directory, held", false, true, true, ""},
    };
    const OwnedName bNames = [](const std::string& name, bool start,
                                const std::vector<std::string>&) {
        return !start && (name == "B.DAT" || name == "B02");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        test::TempDir d;
        const fs::path b = fs::canonical(d.Path()) / "B.TNQ";
        test::WriteFile(b / "B.DAT", "old");
        test::WriteFile(b / ".B.DAT.tnq-new", "new");
        if (c.ChangeLeft) {
            test::WriteFile(b / "B02", "old 2");
            test::WriteFile(b / ".B02.tnq-new", "new 2");
            test::WriteFile(b / ".tnq-change",
                            "tonquill change\ncommitted\nApply Staccato\nfile B02\nfile "
                            "B.DAT\nend\n");
        }
        const fs::path link = c.LinkBeside ? b / "LINK" : d.Path() / "A.TNQ/A.DAT";
        fs::create_directories(link.parent_path());
        fs::create_symlink(c.LinkBeside ? "B.DAT" : "../B.TNQ/B.DAT", link);
        DirectoryLock held;
        if (c.Held) {
            ASSERT_EQ(held.Take(b.string()), DirectoryLock::Outcome::Taken);
        }
        const auto files = [&b] {
            std::map<std::string, std::string> in;
            for (const auto& e : fs::directory_iterator(b))
                if (e.is_regular_file())
                    in[e.path().filename().string()] = test::ReadFile(e.path());
            return in;
        };
        const auto before = files();
        try {
            ReplaceWholeFile(link.string(), "mine");
            EXPECT_EQ(c.Refused, "");
            EXPECT_EQ(test::ReadFile(b / "B.DAT"), "mine");
            EXPECT_FALSE(fs::exists(b / ".B.DAT.tnq-new"));
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), 75);
            EXPECT_EQ(e.Where(),
                      link.string() + ", a link to " + (b / "B.DAT").string() + c.Refused);
            EXPECT_EQ(files(), before);
        }
        held.Release();
        DirectoryLock after;
        EXPECT_EQ(after.Take(b.string()), DirectoryLock::Outcome::Taken);
        if (!c.ChangeLeft) continue;
        EXPECT_EQ(RecoverDirectory(b.string(), bNames).What, Recovery::Outcome::Completed);
        EXPECT_EQ(test::ReadFile(b / "B.DAT"), "new");
        EXPECT_EQ(test::ReadFile(b / "B02"), "new 2");
    }
}

// Nothing but a regular file is read or replaced: what else stands at a
// file's name, or at the end of a link, is refused with the file (and the
// link) named and what it is, without waiting on it, and stays as it was.
TEST(WholeFile, WhatIsNoRegularFileIsRefusedNamedAndLeftAsItIs) {
    namespace fs = std::filesystem;
    test::TempDir d;
    const std::string at = d.Str() + "/";
    const test::Fifo fifo(at + "fifo");
    fs::create_directory(at + "dir");
    fs::create_directory(at + "ro");
    const bool device = ::mknod((at + "dev").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
    fs::create_symlink(at + "fifo", at + "to-fifo");
    fs::create_symlink("dev", at + "to-dev");
    fs::create_symlink("dir", at + "to-dir");
    fs::create_symlink("loop", at + "loop");
    fs::create_symlink("missing/FILE", at + "to-missing");
    fs::create_symlink("ro/FILE", at + "to-ro");
    for (int i = 0; i < 41; ++i)
        fs::create_symlink("chain" + std::to_string(i + 1), at + "chain" + std::to_string(i));
    test::WriteFile(at + "chain41", "end");

    const struct {
        std::string Name;
        int Number;
        std::string Where; // after the path of Name
        bool Read = true;  // refused when read too
    } cases[] = {
        {"fifo", 75, " is a FIFO"},
        {"dir", 75, " is a directory"},
        {"dev", 75, " is a character device"},
        {"to-fifo", 75, ", a link to " + at + "fifo, which is a FIFO"},
        {"to-dev", 75, ", a link to " + at + "dev, which is a character device"},
        {"to-dir", 75, ", a link to " + at + "dir, which is a directory"},
        {"loop", 75, ", a symbolic link in a loop of links", false},
        {"chain0", 75, ", a chain of more than 40 symbolic links", false},
        {"to-missing", 76, ", a link to " + at + "missing/FILE, in a directory that does not exist",
         false},
        {"to-ro", 75, ", a link to " + at + "ro/FILE, on a read-only file system", false},
    };
    const test::ReadOnlyDirectory readOnly(at + "ro");
    for (const auto& c : cases) {
        if ((c.Name.find("dev") != std::string::npos && !device) ||
            (c.Name == "to-ro" && !readOnly.Holds()))
            continue;
        SCOPED_TRACE(c.Name);
        const std::string path = at + c.Name;
        try {
            ReplaceWholeFile(path, "new");
            ADD_FAILURE() << "replaced";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), c.Number);
            EXPECT_EQ(e.Where(), path + c.Where);
        }
        if (c.Read) {
            EXPECT_THROW(ReadWholeFile(path), FileRefused);
        }
    }
    EXPECT_FALSE(fifo.Late()) << "something waited on the FIFO";
    EXPECT_TRUE(fifo.Stands());
    EXPECT_TRUE(fs::is_directory(at + "dir"));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(at + "dev"));
    }
    EXPECT_TRUE(fs::is_empty(at + "ro"));
    for (const auto& entry : fs::directory_iterator(d.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left";
}

// A file another process holds a lease on is read once the lease's break
// lets it go, as a plain open would, and is not refused meanwhile.
TEST(WholeFile, AFileUnderALeaseIsReadAfterTheLeasesBreak) {
    test::TempDir d;
    const std::filesystem::path path = d.Path() / "SONG02";
    test::WriteFile(path, "old bytes");
    const test::LeaseHolder lease(path, "new bytes");
    if (!lease.Holds()) GTEST_SKIP() << "no lease can be had here";
    EXPECT_EQ(ReadWholeFile(path.string()), "new bytes");
}

} // namespace
} // namespace tnq
