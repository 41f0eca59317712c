#include "engine/storage/SaveDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The settings column has no declared type, so each value keeps the kind it was written
// with: INTEGER for SetInt, TEXT for SetString.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY NOT NULL,
    value
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS analytics (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    event TEXT NOT NULL,
    level TEXT NOT NULL,
    completed INTEGER,
    score REAL
);
)sql";

struct TableCheck {
    const char* Lookup; // yields a row when something of the table's name exists
    const char* Probe;  // compiles only when every column the game uses is there
};
constexpr TableCheck Tables[] = {
    {"SELECT type FROM sqlite_schema WHERE name = 'settings' COLLATE NOCASE",
     "SELECT key, value FROM settings LIMIT 0"},
    {"SELECT type FROM sqlite_schema WHERE name = 'analytics' COLLATE NOCASE",
     "SELECT id, time, event, level, completed, score FROM analytics LIMIT 0"},
};

// How long a write waits for another copy of the game holding the file, in milliseconds.
constexpr int BusyTimeoutMs = 500;

SaveDatabase::OpenStatus StatusOf(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SaveDatabase::OpenStatus::Damaged
                                                                 : SaveDatabase::OpenStatus::CannotWrite;
}

// Owner only: the save is the player's business.
constexpr mode_t FileMode = 0600;

// SQLite keeps these beside the database, created with the database file's mode.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

struct FileCheck {
    SaveDatabase::OpenStatus Status = SaveDatabase::OpenStatus::Opened; // Opened: go on
    std::string Reason;
};

std::string Describe(const char* what, int error) { return fmt::format("{}: {}", what, std::strerror(error)); }

// Whether what is at path is missing (then created here, owner-only, for SQLite to fill),
// empty (SQLite makes a new database of it) or starts with the SQLite header; something that
// cannot be opened is not known to be damaged. Read here rather than by SQLite, which would
// first replay a leftover journal into whatever the file holds, and would wait for ever on a
// pipe.
FileCheck CheckFile(const std::filesystem::path& path) {
    using Status = SaveDatabase::OpenStatus;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) return {Status::CannotRead, Describe("cannot be opened", errno)};
        const int created = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, FileMode);
        if (created < 0) return {Status::CannotWrite, Describe("cannot be created", errno)};
        // The umask may have taken bits away; SQLite gives the companions this mode too.
        fchmod(created, FileMode);
        close(created);
        return {};
    }
    FileCheck check;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        check = {Status::CannotRead, Describe("cannot be examined", errno)};
    } else if (S_ISDIR(info.st_mode)) {
        check = {Status::CannotRead, "it is a folder"};
    } else if (!S_ISREG(info.st_mode)) {
        check = {Status::CannotRead, "it is not a regular file"};
    } else if (info.st_size > 0) {
        static constexpr char Header[] = "SQLite format 3";
        char bytes[sizeof Header] = {};
        const ssize_t got = pread(fd, bytes, sizeof bytes, 0);
        if (got < 0)
            check = {Status::CannotRead, Describe("cannot be read", errno)};
        else if (got != static_cast<ssize_t>(sizeof bytes) || std::memcmp(bytes, Header, sizeof Header) != 0)
            check = {Status::Damaged, "not a database file"};
    }
    // An older save may be readable by everyone; it is ours to close up (nothing else changes).
    if (check.Status == Status::Opened && (info.st_mode & 0777) != FileMode) fchmod(fd, FileMode);
    close(fd);
    return check;
}

void CloseUpCompanions(const std::filesystem::path& path) {
    for (const char* companion : Companions) {
        const std::string name = path.string() + companion;
        struct stat info {};
        if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0777) != FileMode)
            chmod(name.c_str(), FileMode);
    }
}

// Runs one statement to its end; the first column of its first row goes to firstValue
// (left empty when there is no row). Returns SQLITE_OK or the failing code.
int Step(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (firstValue != nullptr && firstValue->empty()) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                *firstValue = text != nullptr ? text : "";
            }
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    // Finalizing leaves the failure's message on the connection, where the caller reads it.
    sqlite3_finalize(statement);
    return code;
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        if (db != nullptr) sqlite3_close_v2(db);
    }
    std::string Error() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

} // namespace

SaveDatabase::OpenResult SaveDatabase::Open(const std::filesystem::path& path) {
    // Nothing below may change a file that turns out not to be a save: the caller keeps it
    // aside for the player, byte for byte, together with its companions.
    if (FileCheck check = CheckFile(path); check.Status != OpenStatus::Opened)
        return {.Status = check.Status, .Reason = std::move(check.Reason)};
    CloseUpCompanions(path);

    Connection connection;
    const int openCode =
        sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openCode != SQLITE_OK) return {.Status = OpenStatus::CannotWrite, .Reason = connection.Error()};
    // Closing a connection folds its log into the file and removes the log, even when the
    // file is damaged; hold that back until the file has passed.
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection.db, BusyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; every later write would fail.
    if (sqlite3_db_readonly(connection.db, "main") == 1)
        return {.Status = OpenStatus::CannotWrite, .Reason = "the file is read-only"};

    // The first statement to read the file: a file that is not a database fails here. A plain
    // error from this fixed statement can only come from the file's own header or schema (a
    // schema format no SQLite knows: "unsupported file format"), so that file is damaged too.
    std::string verdict;
    if (const int code = Step(connection.db, "PRAGMA quick_check(1)", &verdict); code != SQLITE_OK)
        return {.Status = (code & 0xff) == SQLITE_ERROR ? OpenStatus::Damaged : StatusOf(code),
                .Reason = connection.Error()};
    if (verdict != "ok") return {.Status = OpenStatus::Damaged, .Reason = "damaged pages: " + verdict};

    // Tables of our names but other columns mean the file belongs to something else.
    for (const TableCheck& table : Tables) {
        std::string found;
        if (const int code = Step(connection.db, table.Lookup, &found); code != SQLITE_OK)
            return {.Status = StatusOf(code), .Reason = connection.Error()};
        if (found.empty()) continue;
        if (Step(connection.db, table.Probe, nullptr) != SQLITE_OK)
            return {.Status = OpenStatus::Damaged, .Reason = "not a save file: " + connection.Error()};
    }

    // Small pages for a small table: each commit appends one page to the log. The size holds
    // for a new file only; an older save keeps its own.
    for (const char* sql : {"PRAGMA page_size=1024", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", Schema}) {
        if (const int code = sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
            return {.Status = StatusOf(code), .Reason = connection.Error()};
    }
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::shared_ptr<SaveDatabase> database(new SaveDatabase(connection.db, path));
    connection.db = nullptr;
    database->_begin = database->Prepare("BEGIN IMMEDIATE");
    database->_commit = database->Prepare("COMMIT");
    database->_rollback = database->Prepare("ROLLBACK");
    return {.Database = std::move(database), .Status = OpenStatus::Opened};
}

SaveDatabase::~SaveDatabase() {
    for (sqlite3_stmt* statement : _statements) sqlite3_finalize(statement);
    // The last connection to close checkpoints the log back into the file and removes it.
    sqlite3_close_v2(_db);
}

std::string SaveDatabase::ErrorMessage() const { return sqlite3_errmsg(_db); }

sqlite3_stmt* SaveDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK) {
        Log::Error(fmt::format("Save file {}: cannot prepare \"{}\": {}", _path.string(), sql, ErrorMessage()));
        sqlite3_finalize(statement);
        return nullptr;
    }
    _statements.push_back(statement);
    return statement;
}

bool SaveDatabase::InGroup() const { return sqlite3_get_autocommit(_db) == 0; }

bool SaveDatabase::Begin() {
    if (_begin == nullptr || InGroup()) return false;
    StatementUse use(_begin);
    return sqlite3_step(_begin) == SQLITE_DONE;
}

bool SaveDatabase::Commit(std::string* error) {
    int code = SQLITE_MISUSE;
    if (_commit != nullptr && InGroup()) {
        StatementUse use(_commit);
        code = sqlite3_step(_commit);
    }
    if (code == SQLITE_DONE) return true;
    if (error != nullptr) *error = ErrorMessage();
    // A commit that failed may leave the group open: undo it so later writes stand alone.
    Rollback();
    return false;
}

void SaveDatabase::Rollback() {
    if (_rollback == nullptr || !InGroup()) return;
    StatementUse use(_rollback);
    sqlite3_step(_rollback);
}

StatementUse::~StatementUse() {
    if (_statement == nullptr) return;
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

int StatementUse::BindText(int index, std::string_view text) {
    // A null pointer would bind NULL, and the empty key is still a key.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(_statement, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace Engine
