#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {

class SaveDatabase;

/// Where the save file lives and how it is opened when things are not as they should be.
class SaveFile {
public:
    /// The save file's name inside the save folder.
    static constexpr std::string_view FileName = "save.db";
    /// Beside the save file, the lock file that the running copy of the game holds
    /// (save.db.lock).
    static constexpr std::string_view LockSuffix = ".lock";

    /// The save folder: $POPGRID_SAVE_DIR when set and not empty; else $XDG_DATA_HOME/popgrid
    /// when XDG_DATA_HOME is an absolute path; else $HOME/.local/share/popgrid. Nothing when
    /// none of them is known.
    static std::optional<std::filesystem::path> DefaultFolder();

    /// Opens folder/save.db, creating the folder (and missing folders above it, 0700) and the
    /// file (0600, its companions likewise) when missing, and holds the save for this copy of
    /// the game while the database is open (SaveLock on save.db.lock).
    /// - A save held by another copy gives null after one log line saying so: the caller plays
    ///   on without saving, and the other copy's progress is left alone.
    /// - A file that is not a readable save is never deleted: it is renamed to
    ///   save.db.damaged-yyyyMMdd-HHmmss (local time; "-2", "-3"... when taken), together with
    ///   its -wal, -shm and -journal companions, one line names both files, and a fresh save
    ///   is started in its place.
    /// - A file that cannot be opened or read (permissions, a folder or a pipe in its place) is
    ///   not taken for a damaged one: it is left as it is, and as for a folder or file that
    ///   cannot be written, null comes after one log line saying why; the caller plays on
    ///   without saving.
    static std::shared_ptr<SaveDatabase> Open(const std::filesystem::path& folder);
};

} // namespace Engine
