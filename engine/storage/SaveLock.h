#pragma once
#include <filesystem>
#include <string>

namespace Engine {

/// The running copy of the game's hold on its save: an exclusive lock on a lock file beside
/// the save file, kept while this object lives. The system lets go of it when the program
/// ends in any way, killed included, so a lock is never left behind. Main thread only.
class SaveLock {
public:
    enum class LockStatus {
        Held,      ///< This copy holds the save.
        InUse,     ///< Another copy of the game holds it.
        Unlocked,  ///< The folder's file system takes no locks; the save is used without one.
        CannotOpen ///< The lock file cannot be created or opened (folder, permissions).
    };

    struct Result;

    /// Opens (creating, owner-only) the lock file at path and takes the lock without waiting.
    static Result Take(const std::filesystem::path& path);

    SaveLock() = default;
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// Whether this object holds a lock.
    bool Held() const { return _fd >= 0; }

private:
    explicit SaveLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

struct SaveLock::Result {
    SaveLock Lock; ///< Holds the lock when Status is Held.
    LockStatus Status = LockStatus::CannotOpen;
    std::string Reason; ///< Why not held, for the log.
};

} // namespace Engine
