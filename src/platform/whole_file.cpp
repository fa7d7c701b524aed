// ReadWholeFile and ReplaceWholeFile on POSIX calls, for their errno.
#include "platform/whole_file.h"

#include "platform/file_commit.h"
#include "platform/vb.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tnq {

namespace fs = std::filesystem;

namespace {

// A missing file is "File not found"; a missing directory above it stays
// "Path not found".
int OpenErrorFor(const std::string& path, int e) {
    if (e != ENOENT) return ErrorFromErrno(e);
    std::error_code ec;
    const auto parent = fs::path(path).parent_path();
    if (parent.empty() || fs::is_directory(parent, ec)) return err::FileNotFound;
    return err::PathNotFound;
}

// What a file of mode is, when it is no regular file.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// The run-time error of a refused call on the file place names, with what
// the number alone does not tell.
VbError ErrorAt(int e, const std::string& place) {
    const int n = ErrorFromErrno(e);
    std::string where = place;
    if (e == EROFS) where += ", on a read-only file system";
    if (e == ELOOP) where += ", in a loop of symbolic links";
    return VbError(n, ErrorText(n), where);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Reads into room bytes at to; 0 at the end of the file.
std::size_t ReadSome(int fd, char* to, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd, to, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw VbError(ErrorFromErrno(errno));
    }
}

// The pieces ReadLines reads a file in, and FileHolds compares it in: small
// enough to be memory the program already holds (a fresh page costs more to
// touch the first time than its bytes cost to read) and to stay in the cache
// while its lines are used, large enough that each read brings many lines.
constexpr std::size_t kLinePiece = std::size_t{64} << 10;
constexpr std::size_t kFirstComparedPiece = std::size_t{4} << 10;

// The most symbolic links followed from one path, as the system does.
constexpr int kMostLinks = 40;

// path with its directory as the system finds it, links and all, so that a
// link's relative name is taken from where the link really stands.
fs::path Physical(const fs::path& path) {
    std::error_code ec;
    const fs::path dir = fs::canonical(path.parent_path().empty() ? "." : path.parent_path(), ec);
    return ec ? path.lexically_normal() : dir / path.filename();
}

// The file a replacement of named writes: the end of its chain of links
// (named itself when it is no link), by the rule of replaced files. place
// is set to named, and the end it links to, for messages.
std::string ReplacedFileOf(const std::string& named, std::string& place) {
    place = named;
    fs::path at = Physical(named);
    std::vector<fs::path> passed;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            const int e = errno;
            if (e != ENOENT) throw ErrorAt(e, place);
            // A name not there yet, in a directory that exists.
            struct stat dir {};
            const fs::path parent = at.parent_path().empty() ? "." : at.parent_path();
            if (::stat(parent.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode)) return at.string();
            throw VbError(err::PathNotFound, ErrorText(err::PathNotFound),
                          place + (hop > 0 ? ", in a directory that does not exist" : ""));
        }
        if (S_ISREG(st.st_mode)) return at.string();
        if (!S_ISLNK(st.st_mode))
            throw FileRefused(place + (hop > 0 ? ", which is " : " is ") + KindOf(st.st_mode));
        if (hop == kMostLinks)
            throw FileRefused(named + ", a chain of more than " + std::to_string(kMostLinks) +
                              " symbolic links");
        passed.push_back(at);
        std::error_code ec;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) throw ErrorAt(ec.value(), place);
        at = Physical(link.is_absolute() ? link : at.parent_path() / link);
        if (std::find(passed.begin(), passed.end(), at) != passed.end())
            throw FileRefused(named + ", a symbolic link in a loop of links");
        place = named + ", a link to " + at.string();
    }
}

// Takes into lock the lock of the directory of target, the end of the links
// from named, where it is another directory than named's: refused, with
// place named, while another program holds it or a change is left there.
void LockDirectoryOfEnd(const std::string& named, const std::string& target,
                        const std::string& place, DirectoryLock& lock) {
    const std::string dir = fs::path(target).parent_path().string();
    if (SameDirectory(dir, Physical(named).parent_path().string())) return;
    std::string why;
    switch (LockOtherDirectory(dir, lock)) {
    case OtherDirectory::Free:
        return;
    case OtherDirectory::InUse:
        why = "is in use by another program";
        break;
    case OtherDirectory::ChangeLeft:
        why = "holds a change not yet finished";
        break;
    case OtherDirectory::NotLockable:
        why = "cannot be locked";
        break;
    }
    throw VbError(err::PathFileAccessError, ErrorText(err::PathFileAccessError),
                  place + ", whose directory " + why);
}

// Refuses to read path, which is no regular file (mode): a link is named
// with what it leads to, as a replacement names it.
[[noreturn]] void Refuse(const std::string& path, mode_t mode) {
    std::string place;
    ReplacedFileOf(path, place);
    throw FileRefused(path + " is " + KindOf(mode));
}

// A refused open of path: a missing file or directory by its number alone,
// anything else naming the file.
VbError OpenRefused(const std::string& path, int e) {
    const int n = OpenErrorFor(path, e);
    if (n == err::FileNotFound || n == err::PathNotFound) return VbError(n);
    return ErrorAt(e, path);
}

} // namespace

int OpenToRead(const std::string& path, int more) {
    const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | more;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
    if (fd >= 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) return fd;
    // Refused at once for a lease: what stands at the name is opened again,
    // waiting, only when it is a regular file, and through its own
    // descriptor, so that nothing put at the name meanwhile is waited on.
    Descriptor at(::open(path.c_str(), O_PATH | O_CLOEXEC | (more & O_NOFOLLOW)));
    if (at.Get() < 0) return -1;
    struct stat st {};
    if (::fstat(at.Get(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) return at.Release();
    const std::string self = "/proc/self/fd/" + std::to_string(at.Get());
    for (;;) {
        int again = ::open(self.c_str(), flags & ~O_NOFOLLOW);
        // Without /proc, the name itself, found regular a moment ago.
        if (again < 0 && errno == ENOENT) again = ::open(path.c_str(), flags);
        if (again >= 0 || errno != EINTR) return again;
    }
}

FileToRead::FileToRead(const std::string& path) {
    // Only a regular file is opened, so that no device is touched; the open
    // does not wait for what was put at the name meanwhile, and fstat checks
    // what it opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw OpenRefused(path, errno);
    if (!S_ISREG(st.st_mode)) Refuse(path, st.st_mode);
    Descriptor fd(OpenToRead(path));
    if (fd.Get() < 0) throw OpenRefused(path, errno);
    if (::fstat(fd.Get(), &st) != 0) throw VbError(ErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) Refuse(path, st.st_mode);
    size_ = static_cast<long long>(st.st_size);
    fd_ = fd.Release();
}

FileToRead::~FileToRead() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadWholeFile(const std::string& path, const std::function<char*(std::size_t)>& room) {
    const FileToRead file(path);
    // Read straight into the room, as large as the file as its size says and
    // one byte more, to see its end in the same read; a file that grows
    // meanwhile is read to its new end.
    std::size_t size = static_cast<std::size_t>(std::max<long long>(file.Size(), 0)) + 1;
    char* to = room(size);
    std::size_t got = 0;
    for (;;) {
        if (got == size) to = room(size *= 2);
        const std::size_t n = ReadSome(file.Fd(), to + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool FileHolds(const std::string& path, const std::vector<std::string_view>& pieces,
               std::string& buffer) {
    std::size_t size = 0;
    for (const std::string_view p : pieces) size += p.size();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT && size == 0;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != size) return false;
    try {
        const FileToRead file(path);
        const std::size_t most = std::min(size + 1, kLinePiece);
        if (buffer.size() < most) buffer.resize(most);
        // A changed file mostly differs early: small reads first.
        std::size_t piece = std::min(most, kFirstComparedPiece);
        std::size_t done = 0, i = 0, at = 0; // bytes compared; where in which piece
        for (;; piece = std::min(most, piece * 4)) {
            const std::size_t n = ReadSome(file.Fd(), buffer.data(), piece);
            if (n == 0) return done == size;
            if (n > size - done) return false;
            for (std::size_t used = 0; used < n;) {
                while (at == pieces[i].size()) ++i, at = 0;
                const std::size_t k = std::min(n - used, pieces[i].size() - at);
                if (std::memcmp(buffer.data() + used, pieces[i].data() + at, k) != 0) return false;
                used += k;
                at += k;
            }
            done += n;
        }
    } catch (const VbError&) {
        return false;
    }
}

std::string_view ReadWholeFile(const std::string& path, std::string& buffer) {
    // The buffer is never made smaller, so that reading file after file
    // fills its room only once.
    const std::size_t got = ReadWholeFile(path, [&buffer](std::size_t n) {
        if (buffer.size() < n) buffer.resize(n);
        return buffer.data();
    });
    return std::string_view(buffer.data(), got);
}

void ReadLines(const std::string& path, const std::function<void(std::string_view)>& line) {
    const FileToRead file(path);
    std::string buffer(kLinePiece, '\0');
    std::size_t held = 0; // bytes of a line not yet ended, at the start
    for (;;) {
        // A line longer than the buffer makes it larger.
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t n = ReadSome(file.Fd(), buffer.data() + held, buffer.size() - held);
        held += n;
        const std::size_t used = ForEachLine(std::string_view(buffer.data(), held), n == 0, line);
        if (n == 0) return;
        held -= used;
        std::memmove(buffer.data(), buffer.data() + used, held);
    }
}

std::string NotFlushed::Told(const std::string& done) const {
    return done + ", but its directory could not be flushed: error" + Str(Number()) + " (" +
           Description() + "). The new file is in place but may not survive a power cut.";
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    bytes.resize(ReadWholeFile(path, bytes).size());
    return bytes;
}

void ReplaceWholeFile(const std::string& path, const std::string& bytes, Beside beside,
                      const CommitHooks& hooks) {
    ReplaceWholeFile(path, [&bytes](const ByteSink& put) { put(bytes); }, beside, hooks);
}

Replacement::Replacement(const std::string& path,
                         const std::function<void(const ByteSink&)>& fill, Beside beside)
    : target_(ReplacedFileOf(path, place_)) {
    std::string name = TemporaryPathFor(target_);
    int made = -1;
    if (beside == Beside::FixedName) {
        LockDirectoryOfEnd(path, target_, place_, lock_);
        // Left over from a replacement cut short, or written now.
        ::unlink(name.c_str());
        made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        std::vector<char> unique(name.begin(), name.end());
        const std::string_view xs = "XXXXXX";
        unique.insert(unique.end() - 3, xs.begin(), xs.end()); // ".tnq-XXXXXXnew"
        unique.push_back('\0');
        made = ::mkstemps(unique.data(), 3);
        name = unique.data();
    }
    if (made < 0) throw ErrorAt(errno, place_);
    Descriptor fd(made);
    int error = 0; // an errno value
    const ByteSink put = [&](std::string_view bytes) {
        for (std::size_t off = 0; error == 0 && off < bytes.size();) {
            const ssize_t n = ::write(fd.Get(), bytes.data() + off, bytes.size() - off);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                error = n < 0 ? errno : ENOSPC;
            else
                off += static_cast<std::size_t>(n);
        }
    };
    try {
        fill(put);
    } catch (...) {
        ::unlink(name.c_str());
        throw;
    }
    // The new file keeps the mode of the one it replaces.
    struct stat old {};
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (error == 0 && ::fchmod(fd.Get(), mode) != 0) error = errno;
    if (error == 0 && ::fsync(fd.Get()) != 0) error = errno;
    if (::close(fd.Release()) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(name.c_str());
        throw ErrorAt(error, place_);
    }
    new_ = name;
}

Replacement::Replacement(Replacement&& other) noexcept
    : place_(std::move(other.place_)), target_(std::move(other.target_)),
      new_(std::exchange(other.new_, {})), lock_(std::move(other.lock_)) {}

Replacement::~Replacement() {
    if (!new_.empty()) ::unlink(new_.c_str());
}

void Replacement::Put(const CommitHooks& hooks) {
    if (new_.empty()) return;
    const auto step = [&hooks](CommitStep s, const std::string& path) {
        return hooks.Before ? hooks.Before(s, path) : 0;
    };
    int e = step(CommitStep::Rename, target_);
    if (e == 0 && ::rename(new_.c_str(), target_.c_str()) != 0) e = errno;
    if (e != 0) throw ErrorAt(e, place_);
    new_.clear();
    // The new name reaches the disk with the directory.
    const fs::path parent = fs::path(target_).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    e = step(CommitStep::SyncDirectory, dir);
    if (e == 0) e = SyncDirectory(dir);
    lock_.Release();
    if (e != 0) throw NotFlushed(ErrorAt(e, place_));
}

void ReplaceWholeFile(const std::string& path, const std::function<void(const ByteSink&)>& fill,
                      Beside beside, const CommitHooks& hooks) {
    Replacement(path, fill, beside).Put(hooks);
}

} // namespace tnq
