/*
 * Serves settings from an in-memory map and mirrors each change into the save file's settings
 * table. Load fills the map once, at construction; after that the getters look only at the map.
 * Write tries the file first and then updates the map whatever the outcome, so a refused value
 * still holds for this run. Between BeginTransaction and CommitTransaction, _ownsGroup tells
 * whether this store opened the database group, and _groupLost keeps later writes of a failed
 * group away from the file.
 */
#include "engine/storage/SqliteSettingsStore.h"

#include <limits>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/SaveDatabase.h"

namespace Engine {

SqliteSettingsStore::SqliteSettingsStore(std::shared_ptr<SaveDatabase> database) : _database(std::move(database)) {
    // ON CONFLICT (key) needs a unique constraint on that column; it makes one statement serve
    // both new and existing keys.
    _upsert = _database->Prepare(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Load();
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

const std::filesystem::path& SqliteSettingsStore::Path() const { return _database->Path(); }

int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = _values.find(key);
    // get_if gives null when the key holds the other kind, so a text read as an integer yields
    // defaultValue rather than a conversion.
    const auto* number = it != _values.end() ? std::get_if<int32_t>(&it->second) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) { Write(key, value); }

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    const auto* text = it != _values.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return text != nullptr ? *text : std::string(defaultValue);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

bool SqliteSettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void SqliteSettingsStore::Load() {
    sqlite3_stmt* select = _database->Prepare("SELECT key, value FROM settings");
    if (select == nullptr) return;
    StatementUse use(select);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyBytes = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The byte count is asked for after the text, since fetching the text may convert it and
        // change its length. Passing the length keeps any zero bytes inside the key.
        std::string key(keyBytes != nullptr ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        Value value;
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            // Only SetInt writes integers, so a wider one was put there by hand.
            const sqlite3_int64 number = sqlite3_column_int64(select, 1);
            // Checked before narrowing: 3000000000 is above 2147483647, so the cast is skipped and
            // value stays as default-constructed.
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                value = static_cast<int32_t>(number);
            break;
        }
        case SQLITE_TEXT: {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            value = std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            break;
        }
        default: break; // reals, blobs, NULL: not the game's
        }
        // The key goes in even when no case above assigned a value, so HasKey still reports it.
        _values.insert_or_assign(std::move(key), std::move(value));
    }
    // Any ending but SQLITE_DONE means the read broke off; the rows loaded so far stay in the map.
    if (code != SQLITE_DONE)
        Log::Error(fmt::format("Could not read the settings of {}: {}; the rest read as defaults", Path().string(),
                               _database->ErrorMessage()));
}

void SqliteSettingsStore::BeginTransaction() {
    _groupLost = false;
    // Another user of the file (the analytics) may have a group open: the writes join it.
    _ownsGroup = !_database->InGroup() && _database->Begin();
    // Not owning a group is normal when one was already open. Only when none is open at all did
    // Begin fail, and then the writes go to memory alone.
    if (!_ownsGroup && !_database->InGroup()) {
        _groupLost = true;
        Log::Error(fmt::format("Could not start saving a group of settings to {}: {}; they hold for this run only",
                               Path().string(), _database->ErrorMessage()));
    }
}

void SqliteSettingsStore::CommitTransaction() {
    const bool owned = _ownsGroup;
    _ownsGroup = false;
    // A joined group is left for whoever opened it to commit, and a lost one has nothing left to
    // commit.
    if (!owned || _groupLost) return;
    // Commit undoes the group itself when it fails, so no Rollback follows; the map keeps the new
    // values.
    if (std::string error; !_database->Commit(&error))
        Log::Error(fmt::format("Could not save a group of settings to {}: {}; they hold for this run only",
                               Path().string(), error));
}

void SqliteSettingsStore::Write(std::string_view key, Value value) {
    // Stands as the result when _upsert is null, so that case takes the same logging path as a
    // failed step.
    int code = SQLITE_MISUSE;
    if (InTransaction() && _groupLost) {
        code = SQLITE_DONE; // told once when the group was lost
    } else if (_upsert != nullptr) {
        // Lives only in this branch, so the statement is already reset when the rollback below
        // runs.
        StatementUse use(_upsert);
        use.BindText(1, key);
        if (const auto* number = std::get_if<int32_t>(&value))
            sqlite3_bind_int(_upsert, 2, *number);
        else
            use.BindText(2, std::get<std::string>(value));
        // The upsert returns no rows, so SQLITE_DONE is its one successful result.
        code = sqlite3_step(_upsert);
    }
    if (code != SQLITE_DONE) {
        Log::Error(fmt::format("Could not save setting \"{}\" to {}: {}; it holds for this run only", key,
                               Path().string(), _database->ErrorMessage()));
        // Half a group must not reach the file: undo what it wrote, keep the rest in memory.
        if (InTransaction()) {
            // From here on the remaining writes of this group take the first branch above: no SQL,
            // no further log lines, only the map.
            _groupLost = true;
            if (_ownsGroup) _database->Rollback();
        }
    }
    // Look up first so rewriting an existing key does not allocate a new key string.
    if (const auto it = _values.find(key); it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

} // namespace Engine
