#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SaveLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

/// The save file: one SQLite database holding the stored settings (table "settings") and the
/// analytics records (table "analytics"). Shared by the stores that use it; closes when the
/// last of them lets go.
///
/// Every write is its own transaction unless a group is open (Begin, Commit), committed to a
/// write-ahead log before the call returns (synchronous=NORMAL: the log reaches the disk at
/// each checkpoint, not at each commit). A process killed at any moment loses no write that
/// returned and never leaves half a group, and the file opens again afterwards; only a power
/// cut can lose the last moments before it. The file and its companions are the owner's only
/// (0600). Main thread only.
class SaveDatabase {
public:
    enum class OpenStatus {
        Opened,     ///< Database is ready.
        Damaged,    ///< The file exists but is not a readable save (garbage, damaged pages, foreign tables).
        CannotRead, ///< Something is there that cannot be opened or read (permissions, a folder, a
                    ///< pipe): not known to be damaged, so it is left as it is.
        CannotWrite ///< The file cannot be created or written (folder, permissions, lock, disk).
    };

    struct OpenResult {
        std::shared_ptr<SaveDatabase> Database; ///< Set only when Status is Opened.
        OpenStatus Status = OpenStatus::CannotWrite;
        std::string Reason; ///< What went wrong, for the log; empty when opened.
    };

    /// Opens the database at path, creating the file (owner-only) and its tables when missing,
    /// and checks that it is whole. Logs nothing: the caller decides what a failure means.
    static OpenResult Open(const std::filesystem::path& path);

    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    /// The database file.
    const std::filesystem::path& Path() const { return _path; }
    /// The connection, for the stores built on this file.
    sqlite3* Handle() const { return _db; }
    /// The connection's last error message.
    std::string ErrorMessage() const;

    /// A statement compiled once and kept until the database closes; null when sql does not
    /// compile (logged). Use it through StatementUse so it is reset after every use.
    sqlite3_stmt* Prepare(std::string_view sql);

    /// Opens a group of writes that commits as one. Returns false (nothing opened) when a group
    /// is already open on the connection or the file refuses; see InGroup and ErrorMessage.
    bool Begin();
    /// Commits the open group; when the file refuses, undoes it, puts the file's message in
    /// error (when given) and returns false.
    bool Commit(std::string* error = nullptr);
    /// Undoes the open group, if any.
    void Rollback();
    /// Whether a group is open on the connection.
    bool InGroup() const;

    /// Keeps lock for as long as the database is open.
    void HoldLock(SaveLock lock) { _lock = std::move(lock); }

private:
    SaveDatabase(sqlite3* db, std::filesystem::path path) : _db(db), _path(std::move(path)) {}

    // Let go of only after the connection has closed (members end in reverse order).
    SaveLock _lock;
    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    std::vector<sqlite3_stmt*> _statements;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
};

/// One use of a cached statement: resets it and clears its bindings when the use ends, so the
/// next use starts clean and no read transaction stays open behind it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    /// Binds text (any bytes; an empty view binds the empty text, never NULL) to a 1-based slot.
    /// Returns the SQLite result code.
    int BindText(int index, std::string_view text);

private:
    sqlite3_stmt* _statement;
};

} // namespace Engine
