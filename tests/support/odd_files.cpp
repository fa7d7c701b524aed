// FIFOs with a watch on their readers, read-only directories and leases.
#include "support/odd_files.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tnq::test {

namespace fs = std::filesystem;

Fifo::Fifo(fs::path path) : path_(std::move(path)) {
    fs::create_directories(path_.parent_path());
    ::mkfifo(path_.c_str(), 0644);
    // The watcher first gives the FIFO a one-second grace period, ending early if the destructor
    // sets done_. After that it polls every 5 ms until destruction.
    watch_ = std::thread([this] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!done_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A reader still waiting is let go by a writer that comes and goes.
        while (!done_) {
            // A non-blocking write-only open of a FIFO fails while no reader has it open, so
            // success means a reader is there. Opening and closing releases that reader, which
            // then sees end of file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                late_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

Fifo::~Fifo() {
    // done_ ends both loops in the watcher, so join returns within about one 5 ms sleep.
    done_ = true;
    watch_.join();
}

bool Fifo::Stands() const {
    struct stat st {};
    // lstat does not follow a symlink, so a link to a FIFO does not count.
    return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

ReadOnlyDirectory::ReadOnlyDirectory(std::string dir) : dir_(std::move(dir)) {
    // A bind mount onto itself creates a mount whose flags can then be remounted read-only. If the
    // mount fails, all permission bits are removed instead.
    mounted_ = ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_)
        ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    else
        fs::permissions(dir_, fs::perms::all, fs::perm_options::remove);
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    if (mounted_)
        ::umount2(dir_.c_str(), MNT_DETACH);
    else
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
}

bool ReadOnlyDirectory::Holds() const {
    return ::access(dir_.c_str(), W_OK) != 0;
}

LeaseHolder::LeaseHolder(const fs::path& path, const std::string& after) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    // The break is told by SIGIO, taken by the holder alone.
    sigset_t io, old;
    // SIGIO is blocked before fork so the child inherits the mask and sigtimedwait can take the
    // signal. The parent then restores its old mask.
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    ::pthread_sigmask(SIG_BLOCK, &io, &old);
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const char held = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1 || held != 'y') ::_exit(1);
        const timespec most{10, 0}, little{0, 300'000'000};
        if (::sigtimedwait(&io, nullptr, &most) != SIGIO) ::_exit(1);
        ::nanosleep(&little, nullptr);
        // The new bytes are written before the lease is released, so an open that waited for the
        // break reads them.
        if (::pwrite(fd, after.data(), after.size(), 0) != static_cast<ssize_t>(after.size()))
            ::_exit(1);
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::_exit(0);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(ready[1]);
    char held = 'n';
    // If the child dies before writing, read sees end of file, because the parent closed its write
    // end, and holds_ stays false.
    holds_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
}

LeaseHolder::~LeaseHolder() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
}

} // namespace tnq::test
