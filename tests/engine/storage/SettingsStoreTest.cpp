/*
 * Checks that the memory and SQLite settings stores obey the same rules, then how SQLite handles
 * foreign values, refused writes and transactions, and how the Settings facade forwards calls. A
 * table of cases runs against each kind of store, with the file-backed one also closed and
 * reopened to prove the values were saved. Tests about the file look at it from two sides: the
 * store's own getters show what the running game sees, while ReadFromFile opens a separate
 * connection that sees only committed rows. LogCapture objects count the warnings raised while
 * they are in scope.
 */
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/RecordingSettingsStore.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/TempDir.h"

namespace Engine {
namespace {

using Testing::TempDir;

// Neither default occurs as an expected value in Cases, so a getter that falls back cannot be
// mistaken for one that found the value.
constexpr int32_t IntDefault = -7;
constexpr std::string_view TextDefault = "default";

// Writes, then what the probed key must read back. No value of a kind means its getter
// yields the default; HasKey must be true exactly when some value is expected.
struct StoreCase {
    const char* Name;
    std::function<void(ISettingsStore&)> Write;
    std::string Key;
    // A case sets at most one of Int and Text, as a key holds one kind at a time; with both empty
    // the key must be absent.
    std::optional<int32_t> Int;
    std::optional<std::string> Text;
};

// The explicit length of 17 keeps the text going past the zero byte at index 1; the bytes also
// include UTF-8 sequences, separators and both quotes.
const std::string OddText = std::string("a\0b|c,d \xC3\xA9\xF0\x9F\x8E\x88 '\"", 17);
const std::string LongText(100000, 'x');
// Pasted into an SQL string, the first quote would end the literal; the key has to reach the
// database as a bound value.
const std::string EvilKey = "k'); DROP TABLE settings; --";
// A key cut at its zero byte would become "a". The case that uses it also writes "a" = 2, so such
// a cut would read back 2 instead of 1.
const std::string ZeroKey = std::string("a\0b", 3);

// Cases copies the strings above while it is being built, so they must stay defined before it:
// globals in one source file are initialised in order.
const StoreCase Cases[] = {
    {"never written", [](ISettingsStore&) {}, "Level", std::nullopt, std::nullopt},
    {"integer", [](ISettingsStore& s) { s.SetInt("Coins", 42); }, "Coins", 42, std::nullopt},
    {"zero marks presence", [](ISettingsStore& s) { s.SetInt("Hat3", 0); }, "Hat3", 0, std::nullopt},
    {"smallest integer", [](ISettingsStore& s) { s.SetInt("XP", INT32_MIN); }, "XP", INT32_MIN, std::nullopt},
    {"largest integer", [](ISettingsStore& s) { s.SetInt("XP", INT32_MAX); }, "XP", INT32_MAX, std::nullopt},
    {"text", [](ISettingsStore& s) { s.SetString("LB", "1000|2|Ann|100"); }, "LB", std::nullopt, "1000|2|Ann|100"},
    {"empty text is a value", [](ISettingsStore& s) { s.SetString("LBD", ""); }, "LBD", std::nullopt, ""},
    {"text of digits is not an integer", [](ISettingsStore& s) { s.SetString("Rank", "42"); }, "Rank", std::nullopt,
     "42"},
    {"text over integer", [](ISettingsStore& s) { s.SetInt("K", 5), s.SetString("K", "five"); }, "K", std::nullopt,
     "five"},
    {"integer over text", [](ISettingsStore& s) { s.SetString("K", "five"), s.SetInt("K", 5); }, "K", 5, std::nullopt},
    {"rewrite keeps the last", [](ISettingsStore& s) { s.SetInt("K", 1), s.SetInt("K", 2), s.SetInt("K", 3); }, "K", 3,
     std::nullopt},
    {"keys are case-sensitive", [](ISettingsStore& s) { s.SetInt("Hat", 3); }, "hat", std::nullopt, std::nullopt},
    {"neighbours untouched",
     [](ISettingsStore& s) { s.SetInt("A", 1), s.SetInt("B", 2), s.SetString("C", "x"), s.SetInt("AA", 4); }, "A", 1,
     std::nullopt},
    {"empty key", [](ISettingsStore& s) { s.SetInt(std::string_view{}, 9); }, "", 9, std::nullopt},
    {"key with a zero byte", [](ISettingsStore& s) { s.SetInt(ZeroKey, 1), s.SetInt("a", 2); }, ZeroKey, 1,
     std::nullopt},
    {"any bytes in a text", [](ISettingsStore& s) { s.SetString("T", OddText); }, "T", std::nullopt, OddText},
    {"long text", [](ISettingsStore& s) { s.SetString("T", LongText); }, "T", std::nullopt, LongText},
    {"quotes in a key are data", [](ISettingsStore& s) { s.SetInt(EvilKey, 7), s.SetInt("Level", 3); }, EvilKey, 7,
     std::nullopt},
};

enum class StoreKind { Memory, Sqlite, SqliteReopened };

class SettingsStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    // Returns a store even when the open fails, because callers dereference it at once; the EXPECT
    // has already failed the test by then. ASSERT cannot be used here, as it needs a function
    // returning void.
    std::unique_ptr<ISettingsStore> Open(const std::filesystem::path& file) {
        if (GetParam() == StoreKind::Memory) return std::make_unique<MemorySettingsStore>();
        auto result = SaveDatabase::Open(file);
        EXPECT_EQ(result.Status, SaveDatabase::OpenStatus::Opened) << result.Reason;
        if (result.Database == nullptr) return std::make_unique<MemorySettingsStore>();
        return std::make_unique<SqliteSettingsStore>(result.Database);
    }

    TempDir _dir;
};

TEST_P(SettingsStoreTest, FiveOperationsFollowTheStoreRules) {
    ASSERT_TRUE(_dir.Valid());
    int index = 0;
    for (const StoreCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        // A new file per case keeps keys such as "K" and "T", which several cases share, from
        // leaking into the next one.
        const auto file = _dir.Path() / ("case" + std::to_string(index++) + ".db");
        LogCapture log;
        auto store = Open(file);
        c.Write(*store);
        if (GetParam() == StoreKind::SqliteReopened) {
            // The old store must be released first: in a plain assignment, Open would run while
            // the first store still had the file open.
            store.reset();
            store = Open(file);
        }
        // For the text "42" this expects -7, since digits stored as text are not converted.
        EXPECT_EQ(store->GetInt(c.Key, IntDefault), c.Int.value_or(IntDefault));
        EXPECT_EQ(store->GetString(c.Key, TextDefault), c.Text.value_or(std::string(TextDefault)));
        EXPECT_EQ(store->HasKey(c.Key), c.Int.has_value() || c.Text.has_value());
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest,
                         testing::Values(StoreKind::Memory, StoreKind::Sqlite, StoreKind::SqliteReopened),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             switch (info.param) {
                             case StoreKind::Memory: return "Memory";
                             case StoreKind::Sqlite: return "Sqlite";
                             default: return "SqliteReopened";
                             }
                         });

// Values put into the file by something other than the game.
class SqliteForeignValueTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.Valid());
        _file = _dir.Path() / "save.db";
        // Creates the settings table that Exec's statements need; the returned database is dropped
        // at the end of the line.
        ASSERT_TRUE(SaveDatabase::Open(_file).Database != nullptr);
    }

    // Runs sql over a plain connection that is closed again before the test builds its store.
    void Exec(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    TempDir _dir;
    std::filesystem::path _file;
};

TEST_F(SqliteForeignValueTest, ValuesOfNoKindReadAsDefaultsButExist) {
    // 4294967296 is 2 to the power 32, so cutting it to 32 bits would give 0, and truncating 1.5
    // would give 1; both must yield the default instead. HasKey depends on the row, not its value,
    // so even NULL counts as present.
    Exec("INSERT INTO settings VALUES ('Wide', 4294967296), ('Real', 1.5), ('Blob', x'00ff'), ('Null', NULL)");
    SqliteSettingsStore store(SaveDatabase::Open(_file).Database);
    for (const char* key : {"Wide", "Real", "Blob", "Null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.GetInt(key, IntDefault), IntDefault);
        EXPECT_EQ(store.GetString(key, TextDefault), TextDefault);
        EXPECT_TRUE(store.HasKey(key));
    }
}

TEST(SqliteSettingsStoreTest, RefusedWriteIsLoggedAndKeptForThisRun) {
    TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const auto file = dir.Path() / "save.db";
    SqliteSettingsStore store(SaveDatabase::Open(file).Database);
    store.SetInt("Coins", 10);

    // Another connection holds the write lock past the store's wait, so the write is refused.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store.SetInt("Coins", 20);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("\"Coins\""), std::string::npos) << log.Lines()[0];
        // The file still holds 10 because the write was refused, so 20 can only come from what the
        // store kept in memory.
        EXPECT_EQ(store.GetInt("Coins", 0), 20);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the file takes writes again, the key is saved and read from it as usual.
    store.SetString("Coins", "thirty");
    // A leftover 20 from the refused write would show here. The default proves the text has
    // replaced it.
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    SqliteSettingsStore reopened(SaveDatabase::Open(file).Database);
    EXPECT_EQ(reopened.GetString("Coins", ""), "thirty");
}

// What another program reading the file sees of key: its integer, or nullopt when absent.
std::optional<int64_t> ReadFromFile(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    // Being a connection of its own, it cannot see what the store has written but not yet
    // committed. A file that fails to open also gives nullopt.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr);
        // SQLITE_STATIC makes SQLite use key without copying it, which holds because the statement
        // is finalized before this function returns.
        sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int64(select, 0);
        sqlite3_finalize(select);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return value;
}

TEST(SettingsTransactionTest, NestedScopesJoinTheOutermost) {
    RecordingSettingsStore store;
    {
        ISettingsStore::Transaction outer(store);
        store.SetInt("XP", 1);
        {
            ISettingsStore::Transaction inner(store);
            store.SetInt("Rank", 2);
            EXPECT_TRUE(store.InTransaction());
        }
        // The end of the inner scope must not commit: Level is still to come, and the event list
        // allows one Begin and one Commit.
        EXPECT_TRUE(store.InTransaction());
        store.SetInt("Level", 3);
    }
    EXPECT_FALSE(store.InTransaction());
    EXPECT_EQ(store.Events(), (std::vector<std::string>{"Begin", "XP=1", "Rank=2", "Level=3", "Commit"}));
}

TEST(SettingsTransactionTest, FileGetsTheGroupWhenTheOutermostScopeEnds) {
    TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const auto file = dir.Path() / "save.db";
    SqliteSettingsStore store(SaveDatabase::Open(file).Database);
    store.SetInt("XP", 1);
    {
        ISettingsStore::Transaction outer(store);
        store.SetInt("XP", 40);
        {
            ISettingsStore::Transaction inner(store);
            store.SetInt("Rank", 2);
        }
        // The store reads its own writes at once; the file has none of the group yet.
        EXPECT_EQ(store.GetInt("XP", 0), 40);
        EXPECT_EQ(store.GetInt("Rank", 0), 2);
        // The file shows the 1 written before the group, while the store already answers 40.
        EXPECT_EQ(ReadFromFile(file, "XP"), 1);
        EXPECT_EQ(ReadFromFile(file, "Rank"), std::nullopt);
    }
    EXPECT_EQ(ReadFromFile(file, "XP"), 40);
    EXPECT_EQ(ReadFromFile(file, "Rank"), 2);
    // Writes after the group are their own again.
    store.SetInt("Level", 5);
    EXPECT_EQ(ReadFromFile(file, "Level"), 5);
}

TEST(SettingsTransactionTest, AGroupTheFileRefusesPartlyReachesItNotAtAll) {
    TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const auto file = dir.Path() / "save.db";
    SqliteSettingsStore store(SaveDatabase::Open(file).Database);
    // Rank must exist before the group, because the trigger fires on updates and not on inserts.
    // Division is left out so that the group also tries to add a new row.
    store.SetInt("XP", 1);
    store.SetInt("Rank", 1);
    // The file refuses one write of the group (as a full disk would).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open with XP =
    // 2 in it, so dropping the rest of the group is up to the store.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON settings WHEN NEW.key = 'Rank' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    {
        ISettingsStore::Transaction group(store);
        store.SetInt("XP", 2);
        store.SetInt("Rank", 2);
        store.SetInt("Division", 2);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    // One line covers the whole group and names the key that was refused, not Division, which was
    // written after it.
    EXPECT_NE(log.Lines()[0].find("\"Rank\""), std::string::npos) << log.Lines()[0];
    // This run goes on with the whole group; the file keeps none of it.
    EXPECT_EQ(store.GetInt("XP", 0), 2);
    EXPECT_EQ(store.GetInt("Division", 0), 2);
    EXPECT_EQ(ReadFromFile(file, "XP"), 1);
    EXPECT_EQ(ReadFromFile(file, "Rank"), 1);
    EXPECT_EQ(ReadFromFile(file, "Division"), std::nullopt);
    // The next write stands on its own again.
    store.SetInt("Level", 3);
    EXPECT_EQ(ReadFromFile(file, "Level"), 3);
}

// Holds the global store for the length of a test. SetStore returns the one it replaces, so
// TearDown can put it back.
class SettingsFacadeTest : public testing::Test {
protected:
    void SetUp() override { _saved = Settings::SetStore(nullptr); }
    void TearDown() override { Settings::SetStore(std::move(_saved)); }
    std::unique_ptr<ISettingsStore> _saved;
};

TEST_F(SettingsFacadeTest, ForwardsToTheStoreSet) {
    auto memory = std::make_unique<MemorySettingsStore>();
    memory->SetInt("Level", 4);
    // Taken before the move; it stays valid while Settings owns the store and lets the test look
    // behind the facade.
    MemorySettingsStore* raw = memory.get();
    Settings::SetStore(std::move(memory));

    EXPECT_EQ(&Settings::Store(), raw);
    EXPECT_EQ(Settings::GetInt("Level", 0), 4);
    Settings::SetInt("Coins", 12);
    Settings::SetString("LB", "rows");
    EXPECT_EQ(raw->GetInt("Coins", 0), 12);
    EXPECT_EQ(Settings::GetString("LB", ""), "rows");
    EXPECT_TRUE(Settings::HasKey("Coins"));
    EXPECT_FALSE(Settings::HasKey("Diamonds"));
}

TEST_F(SettingsFacadeTest, NullStoreMeansAFreshMemoryStore) {
    Settings::SetInt("Level", 4);
    // Hands the store holding Level = 4 to the caller, so its values stay readable there while the
    // facade starts empty.
    auto previous = Settings::SetStore(nullptr);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetInt("Level", 0), 4);
    EXPECT_FALSE(Settings::HasKey("Level"));
    Settings::SetInt("Level", 5);
    EXPECT_EQ(Settings::GetInt("Level", 0), 5);
}

} // namespace
} // namespace Engine
