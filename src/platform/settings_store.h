// The settings store: a profile file of [section] and key=value lines, read
// and written the way the program's settings rules expect (missing key gives
// "", keys and sections match without regard to case, values whole up to the
// line length, every write on disk at once).
#pragma once

#include "platform/file_commit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tnq {

// The program's section of the settings file.
inline constexpr const char* IniSettings = "Tnq32dem";

// Longest line the store writes: a key, "=" and the value. A path the
// system takes (4096 bytes) fits with room for its key.
inline constexpr std::size_t kMaxSettingLine = 8192;

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/tonquill/win.ini, or ~/.config/tonquill/win.ini.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& File() const { return file_; }

    // The value of key in section, "" when missing. Blanks around the value
    // and a pair of enclosing quotes are removed; the rest is given whole.
    std::string GetIniSetting(const std::string& section, const std::string& key) const;

    // Writes key=value into section, keeping every other line. The file is
    // replaced atomically. Returns false when the file could not be written
    // or the line would be longer than kMaxSettingLine (nothing is written:
    // a value is never stored cut). Callers of the program ignore the
    // result, as the rules say: a value the file could not take stands for
    // the session, and goes into the file with the next write that succeeds.
    bool SetIniSetting(const std::string& section, const std::string& key,
                       const std::string& value);

    // What kept the settings from the file, once in the session: a settings
    // file that cannot be used (no regular file, or unreadable: the session
    // starts with the defaults and writes nothing there), or a write that
    // failed. "" when there is nothing (more) to tell.
    std::string TakeTrouble();

    // The rename and the directory flush of the file's replacement, as steps
    // of a commit, for tests to fail.
    CommitHooks Hooks;

private:
    struct Entry {
        std::string Section, Key, Value;
    };
    // The file's lines; false (and the trouble noted) when it cannot be used.
    bool Read(std::vector<std::string>& lines) const;
    void Note(std::string trouble) const;

    std::filesystem::path file_;
    // Values set in the session that the file does not hold.
    std::vector<Entry> unwritten_;
    // The file was found unusable: it is neither read nor written again.
    mutable bool unusable_ = false;
    mutable std::string trouble_;
    mutable bool told_ = false;
};

} // namespace tnq
