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

    /// The save folder: $POPGRID_SAVE_DIR when set and not empty; else $XDG_DATA_HOME/popgrid
    /// when XDG_DATA_HOME is an absolute path; else $HOME/.local/share/popgrid. Nothing when
    /// none of them is known.
    static std::optional<std::filesystem::path> DefaultFolder();

    /// Opens folder/save.db, creating the folder and the file when missing.
    /// - A file that is not a readable save is never deleted: it is renamed to
    ///   save.db.damaged-yyyyMMdd-HHmmss (local time; "-2", "-3"... when taken), together with
    ///   its -wal, -shm and -journal companions, one line names both files, and a fresh save
    ///   is started in its place.
    /// - A folder or file that cannot be written gives null after one log line; the caller
    ///   plays on without saving.
    static std::shared_ptr<SaveDatabase> Open(const std::filesystem::path& folder);
};

} // namespace Engine
