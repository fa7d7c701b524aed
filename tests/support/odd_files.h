// What a user may find at a file's name besides a file: a FIFO, and a
// directory that may not be written.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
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

} // namespace tnq::test
