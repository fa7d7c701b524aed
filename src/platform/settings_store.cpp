// Profile-file reads and atomic rewrites.
#include "platform/settings_store.h"

#include "platform/vb.h"
#include "platform/whole_file.h"

#include <cstdlib>
#include <vector>

namespace tnq {

namespace {

std::string TrimWs(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
    // Names match without regard to case by comparing their UCase forms.
    return UCase(a) == UCase(b);
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = TrimWs(line);
    // The trimmed line must begin with "["; text after the first "]" is ignored, so "[Main] ;x"
    // names the section Main.
    if (t.size() < 2 || t.front() != '[') return false;
    auto close = t.find(']');
    if (close == std::string::npos) return false;
    name = TrimWs(t.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line, or false.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c", kept untrimmed
    // here.
    auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string t = TrimWs(line.substr(0, eq));
    // A key beginning with ';' makes the line a comment, not an entry.
    if (t.empty() || t[0] == ';') return false;
    key = t;
    value = line.substr(eq + 1);
    return true;
}

// A value written on one line: line breaks would split it.
std::string OneLine(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\r' || c == '\n') c = ' ';
    return r;
}

// The value of a key=value line as read: blanks around it and a pair of
// enclosing quotes removed.
std::string ValueRead(const std::string& text) {
    std::string v = TrimWs(text);
    // The quotes must match: 'x' gives x, but "x' is kept as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path SettingsStore::DefaultFile() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset; with no HOME either, the path is relative to the working
    // directory.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "tonquill" / "win.ini";
}

std::string SettingsStore::GetIniSetting(const std::string& section, const std::string& key) const {
    // Unwritten values are searched newest first and shadow the file; for example, a value of  "a"
    // set earlier is returned as a.
    for (auto it = unwritten_.rbegin(); it != unwritten_.rend(); ++it)
        if (SameName(it->Section, section) && SameName(it->Key, key))
            return ValueRead(OneLine(it->Value)); // as the file would give it
    std::vector<std::string> lines;
    if (!Read(lines)) return "";
    bool inSection = false;
    for (const auto& line : lines) {
        std::string name, k, v;
        if (SectionOf(line, name)) {
            // inSection turns on again at a later header of the same name, so that section is
            // searched too; the first match wins.
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection || !KeyOf(line, k, v) || !SameName(k, key)) continue;
        return ValueRead(v);
    }
    return "";
}

bool SettingsStore::Read(std::vector<std::string>& lines) const {
    if (unusable_) return false;
    try {
        tnq::ReadLines(file_.string(), [&lines](std::string_view line) { lines.emplace_back(line); });
    } catch (const VbError& e) {
        lines.clear();
        // A settings file not made yet holds no setting.
        if (e.Number() == err::FileNotFound || e.Number() == err::PathNotFound) return true;
        unusable_ = true;
        Note("The settings file " + file_.string() + " cannot be used: error" + Str(e.Number()) +
             " (" + e.Description() + "). Tonquill starts with its default settings and writes "
             "nothing there until it ends.");
        return false;
    }
    return true;
}

void SettingsStore::Note(std::string trouble) const {
    // Only the first trouble of the session is kept, and none once it has been taken.
    if (trouble_.empty() && !told_) trouble_ = std::move(trouble);
}

std::string SettingsStore::TakeTrouble() {
    if (told_ || trouble_.empty()) return "";
    told_ = true;
    return std::move(trouble_);
}

namespace {

// Puts key=value (entry) into section of lines, keeping every other line.
void PutEntry(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& entry) {
    bool inSection = false, done = false;
    // This marks the line after the last non-blank line of the section, so "[S]","a=1","","[T]"
    // gets b=2 inserted at index 2, before the blank line.
    std::size_t sectionEnd = std::string::npos; // insert position inside our section
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k, v;
        if (SectionOf(lines[i], name)) {
            // The scan stops at the next header, so a second section of the same name is never
            // changed here.
            if (inSection) break; // our section ended without the key
            inSection = SameName(name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (KeyOf(lines[i], k, v) && SameName(k, key)) {
            lines[i] = entry;
            done = true;
        } else if (!TrimWs(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (done) return;
    if (sectionEnd != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
        // With no such section, a header and the entry are appended at the end.
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
}

} // namespace

bool SettingsStore::SetIniSetting(const std::string& section, const std::string& key,
                                  const std::string& value) {
    const std::string entry = OneLine(key) + "=" + OneLine(value);
    // The length is checked before unwritten_ is touched, so an over-long value is not kept even
    // for the session.
    if (entry.size() > kMaxSettingLine) return false;
    // unwritten_ keeps at most one value per key, the newest last.
    std::erase_if(unwritten_, [&](const Entry& e) {
        return SameName(e.Section, section) && SameName(e.Key, key);
    });
    // The value is recorded before the file is read, so GetIniSetting gives it even if the read or
    // the write fails.
    unwritten_.push_back({section, key, value});
    std::vector<std::string> lines;
    if (!Read(lines)) return false;
    // Every unwritten value is put in, so values from earlier failed writes go into the file with
    // this one.
    for (const Entry& e : unwritten_)
        PutEntry(lines, e.Section, e.Key, OneLine(e.Key) + "=" + OneLine(e.Value));

    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }

    std::error_code ec;
    // Errors here are ignored; a directory that could not be made shows up as the replace failing.
    std::filesystem::create_directories(file_.parent_path(), ec);
    try {
        ReplaceWholeFile(file_.string(), text, Beside::UniqueName, Hooks);
    } catch (const NotFlushed& e) {
        // Written, though not yet for certain on the disk.
        Note(e.Told("The settings file " + file_.string() + " has been written"));
    } catch (const VbError& e) {
        Note("The settings file " + file_.string() + " could not be written: error" +
             Str(e.Number()) + " (" + e.Description() + "). The settings changed stand until "
             "Tonquill ends, but are not stored.");
        return false;
    }
    // Cleared only once the file has taken the text, including when it was written but not
    // flushed.
    unwritten_.clear();
    return true;
}

} // namespace tnq
