// Piece directory and track file names, and the piece a file belongs to.
#include "core/piece_paths.h"

#include "core/piece_title.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace tnq {

namespace fs = std::filesystem;

namespace {

// An empty dir gives "/name", and a dir that already ends in "/" gets no second separator.
std::string Join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

} // namespace

std::string DiskName(std::string_view name) {
    return Cp1252ToUtf8(name);
}

// The check comes first, so a name holding a character Windows-1252 lacks yields nothing instead
// of a lossy conversion.
std::optional<std::string> NameFromDisk(std::string_view name) {
    if (!FitsCp1252(name)) return std::nullopt;
    return Utf8ToCp1252(name);
}

std::string PathText(std::string_view path) {
    return Utf8ToCp1252(path);
}

// Identical bytes match at once, even when neither name converts. Otherwise both must convert and
// then match upper-cased, so a name outside Windows-1252 matches only itself.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::optional<std::string> pa = NameFromDisk(a), pb = NameFromDisk(b);
    return pa && pb && UCase(*pa) == UCase(*pb);
}

// A 6-letter title is kept whole, the same as the cut. For example, "SONATA" with track 3 gives
// "SONATA03", and "NOCTURNE" with track 12 gives "NOCTUR12". Only one-digit numbers get the
// leading zero.
std::string TrackFileName(const std::string& title, int track) {
    std::string name = title.size() >= 7 ? title.substr(0, 6) : title;
    std::string number = std::to_string(track);
    if (number.size() < 2) number = "0" + number;
    return name + number;
}

// The name is tested against the three extension names and the 96 track file names, each ignoring
// case.
bool IsPieceFileName(const std::string& title, const std::string& diskName) {
    for (const char* ext : {".TNQ", ".DAT", ".MID"})
        if (SameNameIgnoringCase(diskName, DiskName(title + ext))) return true;
    for (int t = 1; t <= 96; ++t)
        if (SameNameIgnoringCase(diskName, DiskName(TrackFileName(title, t)))) return true;
    return false;
}

bool BeginsPieceFileName(const std::string& title, const std::string& start,
                         const std::vector<std::string>& named) {
    // The whole characters of start, and the first bytes of one cut inside:
    // a lead byte of UTF-8 with fewer continuation bytes than it announces.
    std::size_t lead = start.size();
    // Steps back over at most three UTF-8 continuation bytes (10xxxxxx) at the end. This leaves
    // lead just past the last lead byte.
    while (lead > 0 && start.size() - lead < 3 &&
           (static_cast<unsigned char>(start[lead - 1]) & 0xC0) == 0x80)
        --lead;
    std::size_t whole = start.size();
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(start[lead - 1]);
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        // If the sequence is shorter than its lead byte announces, it is cut off. For example,
        // "AB\xC3" has lead 3 and first 0xC3, so length is 2 but only 1 byte is present; whole
        // becomes 2, giving head "AB" and cut "\xC3". A complete "AB\xC3\xA9" keeps whole 4.
        if (length > start.size() - lead + 1) whole = lead - 1;
    }
    const std::optional<std::string> head = NameFromDisk(start.substr(0, whole));
    // Whole characters that do not convert can begin no program name.
    if (!head) return false;
    const std::string cut = start.substr(whole);
    auto begins = [&](const std::string& name) {
        // When a cut is present, the name must hold at least one letter past head. The head is
        // compared upper-cased.
        if (head->size() + (cut.empty() ? 0 : 1) > name.size() ||
            UCase(*head) != UCase(name.substr(0, head->size())))
            return false;
        if (cut.empty()) return true;
        // A character of the next one's letter, in either case, whose
        // bytes begin with those cut.
        const std::string next = UCase(name.substr(head->size(), 1));
        // Tries every nonzero byte whose upper case is the name's next letter. It passes when that
        // byte's UTF-8 form starts with the cut bytes, so either letter case of the next character
        // is accepted.
        for (int b = 1; b < 256; ++b) {
            const std::string ch(1, static_cast<char>(b));
            if (UCase(ch) == next && DiskName(ch).starts_with(cut)) return true;
        }
        return false;
    };
    // Names already listed in named, compared ignoring case, do not count.
    auto unnamed = [&](const std::string& name) {
        return std::none_of(named.begin(), named.end(), [&](const std::string& n) {
            return SameNameIgnoringCase(n, DiskName(name));
        });
    };
    for (const char* ext : {".TNQ", ".DAT", ".MID"})
        if (begins(title + ext) && unnamed(title + ext)) return true;
    for (int t = 1; t <= 96; ++t)
        if (const std::string name = TrackFileName(title, t); begins(name) && unnamed(name))
            return true;
    return false;
}

bool State::OwnsFileName(const std::string& name, bool start,
                         const std::vector<std::string>& named) const {
    // start chooses the prefix test over the whole-name test; both go by PieceTitle.
    return start ? BeginsPieceFileName(PieceTitle, name, named) : IsPieceFileName(PieceTitle, name);
}

std::string FindNameIgnoringCase(const std::string& dir, const std::string& name) {
    const std::string disk = DiskName(name);
    // The name as it stands, asked of the system at once (the common case,
    // met for every track a command walks).
    struct stat st {};
    // A single stat on the exact spelling avoids listing the directory. An empty dir means the
    // current directory.
    if (::stat(((dir.empty() ? std::string(".") : dir) + "/" + disk).c_str(), &st) == 0) return disk;
    std::error_code ec;
    const fs::path d = dir.empty() ? fs::path(".") : fs::path(dir);
    // Several entries may differ only in case; take the first by byte order
    // so the choice does not depend on the order the directory lists them.
    std::set<std::string> matches;
    // A listing error ends the scan quietly; with no matches found, the program's spelling is
    // returned.
    for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameNameIgnoringCase(entry, disk)) matches.insert(std::move(entry));
    }
    // std::set keeps byte order, so begin() is the smallest matching entry.
    return matches.empty() ? disk : *matches.begin();
}

// Trailing slashes are removed but the root is kept. For example, "/music//" gives "/music/NAME"
// and "/" gives "/NAME".
std::string JoinIgnoringCase(const std::string& dir, const std::string& name) {
    std::string base = dir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") return "/" + FindNameIgnoringCase(dir, name);
    return base + "/" + FindNameIgnoringCase(dir, name);
}

std::string PieceDirectoryOf(const std::string& filePath, const std::string& title) {
    // These checks come before any path is built, so a bad title never reaches the file system.
    if (title.empty() || title.find('/') != std::string::npos ||
        title.find('\0') != std::string::npos)
        throw VbError(err::BadFileNameOrNumber);
    // Never relative to the current directory.
    if (filePath.empty()) throw VbError(err::PathNotFound);
    // An existing piece directory is found in any letter case.
    return JoinIgnoringCase(filePath, title + ".TNQ");
}

const std::string& OpenPieceHome(const State& s) {
    return s.PieceHome.empty() ? s.FilePath : s.PieceHome;
}

std::string PieceDirectory(const State& s) {
    return PieceDirectoryOf(OpenPieceHome(s), s.PieceTitle);
}

std::string PieceDirectoryFor(const State& s, const std::string& title) {
    // The open piece's title resolves through its own home even after FilePath changes. Any other
    // title resolves in the current FilePath. Titles are compared byte for byte.
    if (!s.PieceTitle.empty() && title == s.PieceTitle) return PieceDirectory(s);
    return PieceDirectoryOf(s.FilePath, title);
}

std::string PieceFilePath(const State& s, const std::string& fileName) {
    return JoinIgnoringCase(PieceDirectory(s), fileName);
}

std::string TrackFilePath(const State& s, const std::string& title, int track) {
    return JoinIgnoringCase(PieceDirectoryFor(s, title), TrackFileName(title, track));
}

std::string NewPieceDirectoryOf(const std::string& filePath, const std::string& title) {
    // Unlike PieceDirectoryOf, no existing entry is searched for.
    return Join(filePath, DiskName(title + ".TNQ"));
}

std::string DataFilePathOf(const std::string& filePath, const std::string& title) {
    return Join(NewPieceDirectoryOf(filePath, title), DiskName(title + ".TNQ"));
}

std::optional<PieceLocation> LocatePiece(const std::string& path) {
    if (path.empty()) return std::nullopt;
    fs::path p(path);
    // A relative path is made absolute against the current directory; if that fails, there is no
    // piece.
    if (p.is_relative()) {
        std::error_code ec;
        p = fs::absolute(p, ec);
        if (ec) return std::nullopt;
    }
    // Removes "." and ".." without touching the disk, so the parent judged is the one the path
    // names.
    p = p.lexically_normal();
    const std::string name = p.filename().string();
    const fs::path parent = p.parent_path();
    // Names that are no UTF-8 or hold a letter beyond Windows-1252 cannot
    // be a title.
    const std::optional<std::string> dirText = NameFromDisk(parent.filename().string());
    if (!dirText) return std::nullopt;
    const std::string dirName = UCase(*dirText);
    // The directory name must be longer than ".TNQ" so the title is not empty. For example,
    // "Sonata.tnq" becomes "SONATA.TNQ", which gives title "SONATA".
    if (name.empty() || dirName.size() <= 4 || dirName.substr(dirName.size() - 4) != ".TNQ")
        return std::nullopt;

    PieceLocation loc;
    loc.Title = dirName.substr(0, dirName.size() - 4);
    if (std::any_of(loc.Title.begin(), loc.Title.end(), IsBadTitleCharacter)) return std::nullopt;
    // The pieces directory is the grandparent of the file.
    loc.FilePath = parent.parent_path().string();
    // A file name that does not convert matches neither test below, so it counts as another file
    // of the piece.
    const std::string upperName = UCase(NameFromDisk(name).value_or(""));
    // For example, "sonata.TNQ" in "Sonata.tnq" is the data file, while "SONATA03" or "SONATA.MID"
    // is not.
    if (upperName == loc.Title + ".TNQ") {
        loc.DataFile = true;
    } else if (upperName.size() >= 4 && upperName.substr(upperName.size() - 4) == ".TNQ") {
        return std::nullopt; // some other .TNQ file: no piece's data file
    }
    return loc;
}

} // namespace tnq
