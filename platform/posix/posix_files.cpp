// Limits: the lock is advisory (flock), so it keeps out other openers that
// lock too, as another copy of this program does; it cannot stop a plain
// writer.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    ~PosixOutputFile() override { ::close(fd_); }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    size_t write(std::span<const uint8_t> data) override {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;  // a full disk or a failing device: report the short count
            }
            done += static_cast<size_t>(n);
        }
        return done;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<OutputFile> create_posix_file(const std::string& path, std::string& error) {
    // O_NOFOLLOW: in a shared temporary folder somebody else may have planted
    // a link at our file's name to make us overwrite a file of theirs.
    // O_NONBLOCK: a FIFO planted there fails at once instead of hanging the
    // program until somebody reads it; regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Lock before emptying, so that a file another opener still holds is
    // refused untouched rather than cut short under its feet. Only a regular
    // file can be emptied; a device there is written as it is.
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 ||
        (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd);
}

bool posix_file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
