// A directory that may not be written while the object lives.
#pragma once

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

namespace tnq::test {

// dir may not be written while it lasts: a read-only bind mount of itself
// where mounting is allowed (root), else its write permissions taken.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string dir) : dir_(std::move(dir)) {
        namespace fs = std::filesystem;
        mounted_ = ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_)
            ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        else
            fs::permissions(dir_, fs::perms::all, fs::perm_options::remove);
    }
    ~ReadOnlyDirectory() {
        namespace fs = std::filesystem;
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        else
            fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    bool Holds() const { return ::access(dir_.c_str(), W_OK) != 0; }

private:
    std::string dir_;
    bool mounted_ = false;
};

} // namespace tnq::test
