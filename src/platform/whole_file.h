// Whole-file reads and replacements for the program's files, and their
// lines read in pieces.
//
// Every file the program reads is opened without waiting (a FIFO or a device
// at its name never holds the program up) and read only when it is a regular
// file: anything else is refused (FileRefused) with the file named and what
// it is.
//
// A replacement writes a temporary file beside the target and puts it in the
// target's place only after every byte is written and flushed, so neither a
// failure nor a power cut leaves a half-written file behind. The one rule of
// every replaced file (the piece file, NAME.DAT, NAME.MID, the settings
// file): a symbolic link is followed to the end of its chain and the new file
// written beside that end, so a link stays a link, but only where the end is
// a regular file, or a name not there yet in a directory that exists.
// Anything else (a FIFO, a device, a socket, a directory, a loop or a chain
// of more than 40 links, a missing directory) is refused with the link named
// and what it points to, and nothing is replaced. Written under its fixed
// temporary name, the end of a link in another directory than the link's is
// written only under that directory's lock, held from the new file's writing
// to its rename: while another program holds it, or anything stands at that
// directory's journal name, the replacement is refused with nothing written
// or removed there (its temporary name is that directory's own, and a change
// left there may need what stands under it). Track files, which a change
// replaces all or nothing under one journal, are never written through a
// link: CommitFiles refuses one among its targets.
//
// Failures raise VbError with the classic numbers (53 file not found, 61
// disk full, 70 permission denied, 75 path/file access error for what is no
// regular file, a loop of links or a read-only file system, 76 path not
// found, ...), Where naming the file.
#pragma once

#include "platform/directory_lock.h"
#include "platform/file_commit.h"
#include "platform/vb.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tnq {

// What stands at a file's name is no file the program reads or replaces
// there (Path/File access error): Where names the file, and the link where
// it is one, and what it is ("/home/ann/x.ini is a FIFO").
class FileRefused : public VbError {
public:
    explicit FileRefused(const std::string& where)
        : VbError(err::PathFileAccessError, ErrorText(err::PathFileAccessError), where) {}
};

// A file open for reading by the rule above, closed with the object. A
// missing file raises error 53 (76 when its directory is missing too);
// any other refusal names the file.
class FileToRead {
public:
    explicit FileToRead(const std::string& path);
    ~FileToRead();
    FileToRead(const FileToRead&) = delete;
    FileToRead& operator=(const FileToRead&) = delete;
    int Fd() const { return fd_; }
    // Its size when it was opened.
    long long Size() const { return size_; }

private:
    int fd_ = -1;
    long long size_ = 0;
};

// Opens path to read as FileToRead does: never waiting on a FIFO or a
// device, but on a regular file waiting for the break of a lease another
// process holds on it, as a plain open does; more adds flags (O_NOFOLLOW).
// What turned out no regular file on the way may come back open as a path
// only, for fstat to tell what it is. The descriptor, or -1 with errno set.
int OpenToRead(const std::string& path, int more = 0);

// The bytes of the file at path.
std::string ReadWholeFile(const std::string& path);
// The same bytes read into buffer (for reading many files one after the
// other): they are its first bytes and hold until the buffer is changed.
std::string_view ReadWholeFile(const std::string& path, std::string& buffer);
// The same bytes read into memory room(n) hands out: the first of n bytes at
// least, which hold the bytes read so far (n is the file's size and one more,
// and grows while the file does). Returns how many bytes were read.
std::size_t ReadWholeFile(const std::string& path, const std::function<char*(std::size_t)>& room);
// Whether the file at path holds exactly the bytes of pieces, one after the
// other (a missing file holds none; one that cannot be read, no bytes at
// all), read a piece at a time into buffer up to the first that differs.
bool FileHolds(const std::string& path, const std::vector<std::string_view>& pieces,
               std::string& buffer);

// Calls line(text) for each line of bytes, in order: a line ends at CR LF,
// LF or CR (the line end is not passed). With atEnd, the text after the
// last line end is a line of its own when it is not empty; without, it is
// left for more bytes to follow, and so is a CR that ends the bytes (its LF
// may follow). Returns the number of bytes used.
template <class F> std::size_t ForEachLine(std::string_view bytes, bool atEnd, F&& line) {
    const char* const first = bytes.data();
    const char* const end = first + bytes.size();
    const char* start = first;
    auto next = [end](const char* from, char ch) {
        const void* at =
            from < end ? std::memchr(from, ch, static_cast<std::size_t>(end - from)) : nullptr;
        return at ? static_cast<const char*>(at) : end;
    };
    // The next LF and CR at or after start (end: none), each searched for
    // again only once passed, however the other ends lines.
    const char* lf = next(first, '\n');
    const char* cr = next(first, '\r');
    while (start < end) {
        if (lf < start) lf = next(start, '\n');
        if (cr < start) cr = next(start, '\r');
        const char* const stop = std::min(lf, cr);
        if (stop == end || (!atEnd && stop + 1 == end && *stop == '\r')) {
            if (!atEnd) break;
            line(std::string_view(start, static_cast<std::size_t>(end - start)));
            start = end;
            break;
        }
        line(std::string_view(start, static_cast<std::size_t>(stop - start)));
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n') ++start;
    }
    return static_cast<std::size_t>(start - first);
}

// Reads the file at path in large pieces, calling line(text) for each of
// its lines as ForEachLine splits them; a line stays whole however long.
void ReadLines(const std::string& path, const std::function<void(std::string_view)>& line);

// Where the new file of a replacement is written before it takes the
// target's place: under the target's fixed temporary name, in a directory the
// program holds (a piece directory, locked while it is open), or under a name
// of its own, in a directory other programs may write at the same time.
enum class Beside { FixedName, UniqueName };

// Where a file's bytes are handed, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// A replacement whose new file took the target's place, but whose directory
// could not be flushed: the new file is there and may not survive a power
// cut (Where names the file).
class NotFlushed : public VbError {
public:
    explicit NotFlushed(const VbError& e) : VbError(e) {}
    // What a message says of it, after what was done ("SONG.TNQ has been
    // saved"): ", but its directory could not be flushed: error 57 (...). The
    // new file is in place but may not survive a power cut."
    std::string Told(const std::string& done) const;
};

// A replacement in two steps, for a file replaced beside a change of other
// files: made, its new file is written and flushed beside the file path
// names (fill hands the bytes; an exception it raises goes on with nothing
// left behind); Put then puts it in that file's place and flushes the
// directory. One never put leaves the file as it was. A refused rename
// raises VbError with the file as it was; a refused flush after it,
// NotFlushed. hooks: the rename and the flush as steps of a commit (Where
// the new file's place and its directory), for tests to fail.
class Replacement {
public:
    Replacement(const std::string& path, const std::function<void(const ByteSink&)>& fill,
                Beside beside = Beside::FixedName);
    ~Replacement();
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&&) = delete;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    void Put(const CommitHooks& hooks = {});

private:
    std::string place_;  // the file named, and the link where it is one, for errors
    std::string target_; // the end of the chain of links
    std::string new_;    // the new file, until put
    DirectoryLock lock_; // the lock of the target's directory, when it is another's
};

// Replaces the file at path (created when missing) by bytes. When it returns
// the new file is on the disk under path; NotFlushed says it is under path
// but may not survive a power cut; any other VbError leaves the file as it
// was.
void ReplaceWholeFile(const std::string& path, const std::string& bytes,
                      Beside beside = Beside::FixedName, const CommitHooks& hooks = {});
// The same with the bytes fill hands to its sink in turn, so that a large
// file is never built whole first. When fill raises an exception, the file
// is left as it was and the exception goes on.
void ReplaceWholeFile(const std::string& path, const std::function<void(const ByteSink&)>& fill,
                      Beside beside = Beside::FixedName, const CommitHooks& hooks = {});

} // namespace tnq
