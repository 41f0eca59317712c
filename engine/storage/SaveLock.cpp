#include "engine/storage/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

SaveLock::Result SaveLock::Take(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {.Status = LockStatus::CannotOpen, .Reason = std::strerror(errno)};
    // Owner only whatever the umask, like the save itself.
    fchmod(fd, 0600);
    // flock rather than fcntl locks: it belongs to this open file, so a second store opened
    // in the same program is refused as another program is, and closing some other handle on
    // the file does not drop it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {.Lock = SaveLock(fd), .Status = LockStatus::Held};
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return {.Status = LockStatus::InUse, .Reason = "held by another copy of the game"};
    return {.Status = LockStatus::Unlocked, .Reason = std::strerror(error)};
}

SaveLock::~SaveLock() {
    if (_fd >= 0) close(_fd);
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) close(_fd);
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

} // namespace Engine
