#include "engine/storage/SaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SaveLock.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// SQLite keeps these beside the database; a stale log left next to a fresh file would be
// replayed into it, so they travel with the file they belong to.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Anything that is there, or that cannot be looked at, counts as taken: a kept name must
// never land on an existing file.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// The first name for the kept file that neither it nor any companion uses yet.
std::optional<fs::path> KeptName(const fs::path& file) {
    const DateTime now = Clock::Now();
    const std::string stamp = fmt::format(".damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(),
                                          now.Day(), now.Hour(), now.Minute(), now.Second());
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path candidate = WithSuffix(file, attempt == 1 ? stamp : fmt::format("{}-{}", stamp, attempt));
        bool taken = Exists(candidate);
        for (const char* companion : Companions) taken = taken || Exists(WithSuffix(candidate, companion));
        if (!taken) return candidate;
    }
    return std::nullopt;
}

// Renames file (and its companions) to kept; the player's bytes are never removed.
bool MoveAside(const fs::path& file, const fs::path& kept, std::string& reason) {
    std::error_code error;
    fs::rename(file, kept, error);
    if (error) {
        reason = error.message();
        return false;
    }
    for (const char* companion : Companions) {
        const fs::path from = WithSuffix(file, companion);
        if (Exists(from)) fs::rename(from, WithSuffix(kept, companion), error);
    }
    return true;
}

// Creates folder and any missing folder above it, each owner-only whatever the umask;
// folders already there are left as they are. Returns the failure, empty when none.
std::string CreateFolder(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty() && !Exists(at); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST) continue; // made meanwhile by someone else
            return std::strerror(errno);
        }
        chmod(it->c_str(), 0700);
    }
    if (!fs::is_directory(folder, error)) return error ? error.message() : "not a folder";
    return {};
}

void LogCannotSave(const fs::path& where, std::string_view reason) {
    Log::Error(fmt::format("Cannot save progress to {} ({}); playing on without saving", where.string(), reason));
}

} // namespace

std::optional<fs::path> SaveFile::DefaultFolder() {
    if (const char* folder = Variable("POPGRID_SAVE_DIR")) return fs::path(folder);
    if (const char* data = Variable("XDG_DATA_HOME"); data != nullptr && fs::path(data).is_absolute())
        return fs::path(data) / "popgrid";
    if (const char* home = Variable("HOME")) return fs::path(home) / ".local" / "share" / "popgrid";
    return std::nullopt;
}

std::shared_ptr<SaveDatabase> SaveFile::Open(const fs::path& folder) {
    if (const std::string failure = CreateFolder(folder); !failure.empty()) {
        LogCannotSave(folder, failure);
        return nullptr;
    }

    const fs::path file = folder / FileName;
    // Held before the file is looked at: a copy that comes second neither reads nor moves it.
    SaveLock::Result lock = SaveLock::Take(WithSuffix(file, LockSuffix));
    switch (lock.Status) {
    case SaveLock::LockStatus::Held: break;
    case SaveLock::LockStatus::InUse:
        Log::Error(fmt::format("Save file {} is in use by another copy of the game; playing on without saving",
                               file.string()));
        return nullptr;
    case SaveLock::LockStatus::Unlocked:
        Log::Warning(fmt::format("Save file {} cannot be locked ({}); another copy of the game started now could "
                                 "overwrite this one's progress",
                                 file.string(), lock.Reason));
        break;
    case SaveLock::LockStatus::CannotOpen:
        LogCannotSave(file, fmt::format("cannot create its lock file: {}", lock.Reason));
        return nullptr;
    }

    SaveDatabase::OpenResult result = SaveDatabase::Open(file);
    if (result.Status == SaveDatabase::OpenStatus::Damaged) {
        const std::optional<fs::path> kept = KeptName(file);
        std::string reason = "no free name to keep it under";
        if (!kept || !MoveAside(file, *kept, reason)) {
            Log::Error(fmt::format("Save file {} is not a readable save ({}) and could not be moved aside ({}); "
                                   "playing on without saving",
                                   file.string(), result.Reason, reason));
            return nullptr;
        }
        Log::Error(fmt::format("Save file {} is not a readable save ({}); kept it as {} and started a fresh save",
                               file.string(), result.Reason, kept->string()));
        result = SaveDatabase::Open(file);
    }
    if (result.Status != SaveDatabase::OpenStatus::Opened) {
        LogCannotSave(file, result.Reason);
        return nullptr;
    }
    result.Database->HoldLock(std::move(lock.Lock));
    return std::move(result.Database);
}

} // namespace Engine
