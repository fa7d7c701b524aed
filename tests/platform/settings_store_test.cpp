// The settings file: reads, writes, case rules, atomic replacement.
#include "platform/settings_store.h"
#include "support/fakes.h"
#include "support/odd_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tnq {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The file's directory "none" does not exist. A read still answers "" for an absent key and
// creates neither the file nor its directory.
TEST(SettingsStore, MissingFileAndMissingKeysGiveEmptyText) {
    TempDir d;
    SettingsStore ini(d.Path() / "none" / "win.ini");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Tracks"), "");
    EXPECT_FALSE(std::filesystem::exists(ini.File()));
}

// The file uses CRLF line ends, opens with a comment line, and has a blank line and a value with
// blanks around it.
TEST(SettingsStore, WritesReachTheFileAndKeepOtherLines) {
    TempDir d;
    const auto file = d.Path() / "win.ini";
    WriteFile(file, "; user notes\r\n[other]\r\nTracks=7\r\n\r\n[TNQ32DEM]\r\nnts = 2500 \r\n"
                    "[last]\r\nx=1\r\n");
    SettingsStore ini(file);
    // Sections and keys match without regard to case; blanks around values go.
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Nts"), "2500");
    // Tracks=7 belongs to [other], so lookups never cross sections.
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Tracks"), "");
    EXPECT_EQ(ini.GetIniSetting("Other", "TRACKS"), "7");

    EXPECT_TRUE(ini.SetIniSetting(IniSettings, "NTS", "3000"));
    EXPECT_TRUE(ini.SetIniSetting(IniSettings, "Tracks", "40"));
    // A section that does not exist yet is created to hold the key.
    EXPECT_TRUE(ini.SetIniSetting("New", "File1", "/home/a/X.TNQ/X.TNQ"));
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "nts"), "3000");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Tracks"), "40");
    EXPECT_EQ(ini.GetIniSetting("new", "file1"), "/home/a/X.TNQ/X.TNQ");
    EXPECT_EQ(ini.GetIniSetting("other", "Tracks"), "7");
    EXPECT_EQ(ini.GetIniSetting("last", "x"), "1");

    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("; user notes"), std::string::npos);
    // The new key sits in its own section, before the next one.
    EXPECT_LT(text.find("Tracks=40"), text.find("[last]"));
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(d.Path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The settings path is a relative link to mine/win.ini. A write goes to the file the link names,
// keeps the file's "\n" line ends, and leaves the link in place.
TEST(SettingsStore, ASettingsFileThatIsALinkStaysALink) {
    TempDir d;
    WriteFile(d.Path() / "mine" / "win.ini", "[TNQ32DEM]\nTracks=7\n");
    std::filesystem::create_directory(d.Path() / "tonquill");
    std::filesystem::create_symlink("../mine/win.ini", d.Path() / "tonquill" / "win.ini");
    SettingsStore ini(d.Path() / "tonquill" / "win.ini");
    EXPECT_TRUE(ini.SetIniSetting(IniSettings, "Tracks", "40"));
    EXPECT_TRUE(std::filesystem::is_symlink(ini.File()));
    EXPECT_EQ(ReadFile(d.Path() / "mine" / "win.ini"), "[TNQ32DEM]\nTracks=40\n");
}

// A settings file that is no file at all: the defaults, told once, without
// waiting on it, and nothing written there; what is set stands meanwhile.
TEST(SettingsStore, ASettingsFileThatCannotBeUsedGivesTheDefaultsAndIsLeftAsItIs) {
    TempDir d;
    const test::Fifo fifo(d.Path() / "fifo");
    std::filesystem::create_directory(d.Path() / "dir");
    std::filesystem::create_symlink("fifo", d.Path() / "to-fifo");
    // A FIFO, a link to that FIFO and a directory, each standing where the settings file should
    // be.
    for (const char* name : {"fifo", "to-fifo", "dir"}) {
        SCOPED_TRACE(name);
        SettingsStore ini(d.Path() / name);
        EXPECT_EQ(ini.GetIniSetting(IniSettings, "Tracks"), "");
        const std::string trouble = ini.TakeTrouble();
        // The first read reports the trouble with error 75. TakeTrouble hands the report over and
        // clears it, as the empty result after the loop shows.
        EXPECT_EQ(trouble.rfind("The settings file " + ini.File().string() + " cannot be used: error 75 (", 0), 0u) << trouble;
        EXPECT_NE(trouble.find("Tonquill starts with its default settings and writes nothing there until it ends."), std::string::npos) << trouble;
        // A value held in memory reads back as a usable file gives it.
        for (const auto& [value, read] : {std::pair<const char*, const char*>{"40", "40"},
                                          {" \"300\" ", "300"},
                                          {"two\r\nlines", "two  lines"}}) {
            // The set reports false because nothing reaches the file, yet the value is held:
            // quotes and outer blanks go, and CR and LF each become a space.
            EXPECT_FALSE(ini.SetIniSetting(IniSettings, "Tracks", value));
            EXPECT_EQ(ini.GetIniSetting(IniSettings, "Tracks"), read);
        }
        EXPECT_EQ(ini.TakeTrouble(), "");
    }
    // Late reports a wait on the FIFO, and Stands that it is still there; the settings must
    // neither block on nor remove it.
    EXPECT_FALSE(fifo.Late()) << "the settings waited on a FIFO";
    EXPECT_TRUE(fifo.Stands());
    // Nothing may be created inside the directory standing at the file's name.
    EXPECT_TRUE(std::filesystem::is_empty(d.Path() / "dir"));
}

// A settings file linked into a directory that may not be written: the
// failure told once, through the program's own message box, the settings
// kept for the session and written with the next write that succeeds.
TEST(SettingsStore, AWriteThatFailsIsToldOnceAndItsSettingStandsUntilOneSucceeds) {
    test::Program p;
    const auto mine = p.dir.Path() / "mine";
    WriteFile(mine / "win.ini", "[Tnq32dem]\nTracks=7\n");
    std::filesystem::create_directories(p.ini.File().parent_path());
    // Points the program's settings path at mine/win.ini through an absolute link, so the write
    // must go into the directory that will be made read-only.
    std::filesystem::create_symlink(mine / "win.ini", p.ini.File());
    {
        test::ReadOnlyDirectory readOnly(mine.string());
        if (!readOnly.Holds()) GTEST_SKIP() << "no directory may be made read-only here";
        // Readies the fake message box's answer before the set that shows it.
        p.msg.AnswerOk();
        p.c.SetIniSetting("Tracks", "40");
        ASSERT_EQ(p.msg.shown.size(), 1u);
        // The message names the link, what it points at, and why it failed, with error 75.
        EXPECT_EQ(p.msg.Last().Text,
                  "The settings file " + p.ini.File().string() +
                      " could not be written: error 75 (Path/File access error (" +
                      p.ini.File().string() + ", a link to " + (mine / "win.ini").string() +
                      ", on a read-only file system)). The settings changed stand until "
                      "Tonquill ends, but are not stored.");
        EXPECT_EQ(p.msg.Last().Title, "Settings");
        // A second failing set shows no further message.
        p.c.SetIniSetting("Nts", "300");
        EXPECT_EQ(p.msg.shown.size(), 1u);
        EXPECT_EQ(p.c.GetIniSetting("Tracks"), "40");
    }
    // Once the read-only scope has ended, this write succeeds and carries the two held settings
    // with it, under the section header as the file spells it.
    p.c.SetIniSetting("Actsen", "96");
    EXPECT_EQ(ReadFile(mine / "win.ini"), "[Tnq32dem]\nTracks=40\nNts=300\nActsen=96\n");
    EXPECT_EQ(p.msg.shown.size(), 1u);
}

TEST(SettingsStore, AWriteWhoseDirectoryCannotBeFlushedIsStoredAndToldSo) {
    test::Program p;
    // EIO is returned only at the directory sync, so the file is written and only the flush fails.
    // The message reports this as error 57.
    p.ini.Hooks = {[](CommitStep step, const std::string&) {
        return step == CommitStep::SyncDirectory ? EIO : 0;
    }};
    p.msg.AnswerOk();
    p.c.SetIniSetting("Tracks", "40");
    // Fails the same way, but is not shown again.
    p.c.SetIniSetting("Nts", "300"); // told once
    ASSERT_EQ(p.msg.shown.size(), 1u);
    EXPECT_EQ(p.msg.Last().Text.rfind("The settings file " + p.ini.File().string() +
                                          " has been written, but its directory could not be "
                                          "flushed: error 57",
                                      0),
              0u)
        << p.msg.Last().Text;
    EXPECT_EQ(ReadFile(p.ini.File()), "[Tnq32dem]\nTracks=40\nNts=300\n");
}

TEST(SettingsStore, ValuesAreKeptWholeUpToTheLineLength) {
    TempDir d;
    SettingsStore ini(d.Path() / "win.ini");
    // room is the longest value whose line "FilePath=" plus value still fits kMaxSettingLine,
    // since "FilePath=" takes 9 characters.
    const std::size_t room = kMaxSettingLine - std::string("FilePath=").size();
    for (std::size_t length : {std::size_t{127}, std::size_t{128}, std::size_t{262},
                               std::size_t{286}, std::size_t{4096}, room}) {
        // Each value is exactly length characters long: one "/" followed by length - 1 'v's.
        const std::string value = "/" + std::string(length - 1, 'v');
        EXPECT_TRUE(ini.SetIniSetting(IniSettings, "FilePath", value)) << length;
        EXPECT_EQ(ini.GetIniSetting(IniSettings, "FilePath"), value) << length;
    }
    // A line longer than the store writes is refused, never stored cut.
    EXPECT_FALSE(ini.SetIniSetting(IniSettings, "FilePath", std::string(room + 1, 'w')));
    // The refused set leaves the last stored value, whose length is room, whole.
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "FilePath").size(), room);
}

// CRLF becomes two spaces, a leading blank is dropped, surrounding quotes go, and an empty value
// reads back empty.
TEST(SettingsStore, ValuesAreOneLineWithoutBlanksOrQuotesAround) {
    TempDir d;
    SettingsStore ini(d.Path() / "win.ini");
    ini.SetIniSetting(IniSettings, "Desc", "two\r\nlines");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Desc"), "two  lines");
    ini.SetIniSetting(IniSettings, "Resolution", " 0");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Resolution"), "0");
    ini.SetIniSetting(IniSettings, "Quoted", "\"a b\"");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Quoted"), "a b");
    ini.SetIniSetting(IniSettings, "Empty", "");
    EXPECT_EQ(ini.GetIniSetting(IniSettings, "Empty"), "");
}

// Sets an environment variable for the scope and puts its old value back.
class ScopedEnv {
public:
    // name_ keeps the caller's pointer, not a copy, so the name must outlive the object; string
    // literals do here.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value, 1);
    }
    // Puts back the saved value, or unsets the variable if it had none, so it matches its state
    // before construction.
    ~ScopedEnv() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copies are deleted so the restore runs exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Left empty when the variable was unset, which keeps unset apart from set to an empty string.
    std::optional<std::string> saved_;
};

// With XDG_CONFIG_HOME set, the file lies under it. Set to the empty string, it counts as unset
// and the path falls back to HOME/.config.
TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
    ScopedEnv home("HOME", "/tmp/tnq-home");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/tnq-xdg");
        EXPECT_EQ(SettingsStore::DefaultFile(), "/tmp/tnq-xdg/tonquill/win.ini");
    }
    // The inner xdg has already restored the old value; this one sets it empty until the end of
    // the test, and is destroyed before home.
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(SettingsStore::DefaultFile(), "/tmp/tnq-home/.config/tonquill/win.ini");
}

} // namespace
} // namespace tnq
