// FIFOs with a watch on their readers, and read-only directories.
#include "support/odd_files.h"

#include <chrono>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tnq::test {

namespace fs = std::filesystem;

Fifo::Fifo(fs::path path) : path_(std::move(path)) {
    fs::create_directories(path_.parent_path());
    ::mkfifo(path_.c_str(), 0644);
    watch_ = std::thread([this] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!done_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A reader still waiting is let go by a writer that comes and goes.
        while (!done_) {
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
    done_ = true;
    watch_.join();
}

bool Fifo::Stands() const {
    struct stat st {};
    return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

ReadOnlyDirectory::ReadOnlyDirectory(std::string dir) : dir_(std::move(dir)) {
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

} // namespace tnq::test
