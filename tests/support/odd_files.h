// What a user may find at a file's name besides a file: a FIFO, a
// directory that may not be written, and a file another process holds a
// lease on.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <thread>

namespace tnq::test {

// A FIFO made at path. A reader that opens it and waits for more than a
// second is let go (a writer opens it and closes it again), and Late() then
// tells the test that something waited on it.
class Fifo {
public:
    explicit Fifo(std::filesystem::path path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    bool Late() const { return late_; }
    // Whether a FIFO still stands at its name.
    bool Stands() const;

private:
    std::filesystem::path path_;
    std::atomic<bool> done_{false}, late_{false};
    std::thread watch_;
};

// dir may not be written while it lasts: a read-only bind mount of itself
// where mounting is allowed (root), else its write permissions taken.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string dir);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    bool Holds() const;

private:
    std::string dir_;
    bool mounted_ = false;
};

// A write lease on the file at path, held by a child process (as a file
// server would) until an open breaks it: the holder then writes after over
// the file's first bytes, waits a little, so that an open that did not wait
// would read the old bytes, and lets go.
class LeaseHolder {
public:
    LeaseHolder(const std::filesystem::path& path, const std::string& after);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;
    // False where no lease can be had (the file system or the system refuses).
    bool Holds() const { return holds_; }

private:
    pid_t child_ = -1;
    bool holds_ = false;
};

} // namespace tnq::test
