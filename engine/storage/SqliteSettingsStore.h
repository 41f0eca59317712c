#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/storage/ISettingsStore.h"

struct sqlite3_stmt;

namespace Engine {

class SaveDatabase;

/// Stored settings in the save file (table "settings").
///
/// Every write outside a Transaction is committed to the file before it returns (one cached
/// prepared statement, key and value bound as parameters); the writes of a Transaction are
/// committed together when it ends, so a killed process leaves all of them or none. The whole table is read once at construction and
/// kept in memory, so reads cost a map lookup rather than a file transaction: the game reads
/// its numbers from the store every time it needs them. A write the file refuses (disk full,
/// file taken away, held by another program) logs one line per write and still takes effect
/// for this run; inside a Transaction it undoes the group in the file, and the group's later
/// writes hold for this run only.
class SqliteSettingsStore final : public ISettingsStore {
public:
    /// A store on an open save file (SaveFile::Open or SaveDatabase::Open); reads its table.
    explicit SqliteSettingsStore(std::shared_ptr<SaveDatabase> database);
    ~SqliteSettingsStore() override;

    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;

    /// The database file.
    const std::filesystem::path& Path() const;

protected:
    void BeginTransaction() override;
    void CommitTransaction() override;

private:
    // monostate: the key exists in the file but holds neither kind (put there by hand).
    using Value = std::variant<std::monostate, int32_t, std::string>;

    void Load();
    void Write(std::string_view key, Value value);

    std::shared_ptr<SaveDatabase> _database;
    sqlite3_stmt* _upsert = nullptr;
    // This store opened the file's group for the Transaction now open.
    bool _ownsGroup = false;
    // The file gave up the Transaction now open: its writes stay in memory.
    bool _groupLost = false;
    // What the file holds, plus any write it refused.
    std::map<std::string, Value, std::less<>> _values;
};

} // namespace Engine
