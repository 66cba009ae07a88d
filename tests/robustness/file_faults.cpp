/*
 * Sets up file-system faults through Linux calls: the immutable inode flag by ioctl, a small tmpfs
 * by mount. A refused call leaves its reason in `error` instead of throwing. The flags `on_` and
 * `mounted_` record what took effect, so that the destructors undo only that.
 */
#include "tests/robustness/file_faults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace robustness {

Immutable::Immutable(std::filesystem::path path) : path_(std::move(path)) {
    if (Set(true)) {
        on_ = true;
    }
}

Immutable::~Immutable() { Lift(); }

// `on_` falls only once the flag is really off, so a second call does nothing and a failed one is
// tried again by the destructor.
void Immutable::Lift() {
    if (on_ && Set(false)) {
        on_ = false;
    }
}

bool Immutable::Set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Changes one bit of the flags just read, keeping the inode's others.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done) {
        error = std::string("the immutable flag cannot be set here: ") + std::strerror(errno);
    }
    ::close(fd);
    return done;
}

TinyDisk::TinyDisk(std::filesystem::path at, size_t size, bool read_only) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    const std::string options = "size=" + std::to_string(size);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", read_only ? MS_RDONLY : 0, options.c_str()) != 0) {
        error = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

TinyDisk::~TinyDisk() {
    if (mounted_) {
        ::umount2(at_.c_str(), MNT_DETACH);
    }
}

void TinyDisk::Grow(size_t size) {
    const std::string options = "size=" + std::to_string(size);
    // Without MS_RDONLY the remount also ends a read-only state; files already there stay.
    if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) != 0) {
        error = std::string("the tmpfs cannot be remounted: ") + std::strerror(errno);
    }
}

}  // namespace robustness
