/*
 * Opens save folders through Settings and checks what comes back, what is left on disk and what is
 * logged when the save is healthy, damaged, foreign or impossible to create. The fixture supplies
 * temporary paths and an empty global store. Tests that reopen a folder first call
 * Settings::SetStore(nullptr), so later reads must come from the file. The two save helpers build
 * damaged input from a real database in a scratch file outside the save folder. Kept files carry
 * 20240305-141516 in their names, the moment the fixture's FakeClock is set to.
 */
#include <sqlite3.h>
#include <stdlib.h>

#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/SaveFolderFixture.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::Mentions;
using Testing::ReadFile;
using Testing::WriteFile;

// A real save file that held "Level" = 7, cut down to its first `keep` bytes.
std::string TruncatedSave(const fs::path& scratch, size_t keep) {
    {
        // The block destroys the store before ReadFile runs. Rows still waiting in a write-ahead
        // log beside the file would be missing from the bytes read.
        SqliteSettingsStore store(SaveDatabase::Open(scratch).Database);
        // 200 texts of 500 bytes make 100,000 bytes, so a cut at 6000 keeps the header and loses
        // most of the data.
        for (int i = 0; i < 200; ++i) store.SetString("pad" + std::to_string(i), std::string(500, 'p'));
        store.SetInt("Level", 7);
    }
    // substr clamps keep to the file's length, so std::string::npos yields the whole save.
    return ReadFile(scratch).substr(0, keep);
}

class SaveFileTest : public Testing::SaveFolderFixture {};

TEST_F(SaveFileTest, CreatesTheFolderAndKeepsValuesAcrossOpens) {
    LogCapture log;
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    Settings::SetInt("Level", 3);
    Settings::SetString("LBD", "03/05/2024 14:15:16");
    EXPECT_TRUE(fs::is_regular_file(_file));

    Settings::SetStore(nullptr);
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    EXPECT_EQ(Settings::GetInt("Level", 0), 3);
    EXPECT_EQ(Settings::GetString("LBD", ""), "03/05/2024 14:15:16");
    EXPECT_TRUE(log.Lines().empty());
}

// A real save whose header names a schema format no SQLite knows (the four bytes at 44).
std::string SaveOfUnknownFormat(const fs::path& scratch) {
    std::string bytes = TruncatedSave(scratch, std::string::npos);
    // The length 4 must be given: the literal starts with a zero byte, so without it the
    // replacement would be empty and the rest of the file would shift down by four. The new bytes
    // read as 99, big-endian.
    bytes.replace(44, 4, "\x00\x00\x00\x63", 4);
    return bytes;
}

TEST_F(SaveFileTest, DamagedFileIsKeptAsideAndAFreshSaveStarts) {
    // The 16 includes the zero byte that ends the magic string; a plain literal would stop at 15.
    const std::string sqliteHeader("SQLite format 3\0", 16);
    const std::map<std::string, std::string> damaged = {
        {"random bytes", std::string("\x93\x11\xfe\x00\x42garbage\xff\x01", 14) + std::string(5000, '\x7f')},
        {"a text file", "Level=3\nCoins=100\n"},
        {"database header then garbage", sqliteHeader + std::string(4096, '\xee')},
        {"a save cut short", TruncatedSave(_dir.Path() / "scratch.db", 6000)},
        {"a header of an unknown schema format", SaveOfUnknownFormat(_dir.Path() / "scratch2.db")},
    };
    const fs::path kept = _folder / "save.db.damaged-20240305-141516";
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // The previous store must be gone before its folder is deleted; the fixture ensures that
        // for the first case, the end of the loop body for the later ones. An emptied folder also
        // leaves the kept name free, so no numbered suffix appears.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        WriteFile(_file, bytes);

        LogCapture log;
        ASSERT_TRUE(Settings::OpenFolder(_folder));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(Mentions(log.Lines()[0], _file) && Mentions(log.Lines()[0], kept)) << log.Lines()[0];
        // Equal bytes show that trying to open the damaged file did not alter it.
        EXPECT_EQ(ReadFile(kept), bytes);

        // The fresh save holds nothing of the old one and takes writes.
        EXPECT_FALSE(Settings::HasKey("Level"));
        Settings::SetInt("Level", 1);
        Settings::SetStore(nullptr);
        ASSERT_TRUE(Settings::OpenFolder(_folder));
        EXPECT_EQ(Settings::GetInt("Level", 0), 1);
        // Still one line: the second open accepted the fresh save and set nothing aside.
        EXPECT_EQ(log.Lines().size(), 1u);
        Settings::SetStore(nullptr);
    }
}

// The file is a valid SQLite database with a table named settings, but its columns are name and
// size instead of key and value. A matching table name alone must not make it a save.
TEST_F(SaveFileTest, ForeignDatabaseIsKeptAside) {
    fs::create_directories(_folder);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (name TEXT, size INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = ReadFile(_file);

    LogCapture log;
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    EXPECT_EQ(log.Lines().size(), 1u);
    // Kept as it was: no table added, no journal mode changed.
    EXPECT_EQ(ReadFile(_folder / "save.db.damaged-20240305-141516"), bytes);
    Settings::SetInt("Level", 2);
    EXPECT_EQ(Settings::GetInt("Level", 0), 2);
}

// With the timestamped name taken, the damaged file gets "-2" added. Its log must follow as
// "-2-wal", because SQLite finds a log by adding "-wal" to the database's name.
TEST_F(SaveFileTest, KeptNameNeverReplacesAnExistingFile) {
    fs::create_directories(_folder);
    const fs::path first = _folder / "save.db.damaged-20240305-141516";
    WriteFile(first, "kept earlier");
    WriteFile(_file, "garbage one");
    // A stale log beside the damaged file travels with it rather than into the fresh save.
    WriteFile(fs::path(_file.string() + "-wal"), "stale log");

    LogCapture log;
    ASSERT_TRUE(Settings::OpenFolder(_folder));
    const fs::path second = _folder / "save.db.damaged-20240305-141516-2";
    EXPECT_EQ(ReadFile(first), "kept earlier");
    EXPECT_EQ(ReadFile(second), "garbage one");
    EXPECT_EQ(ReadFile(fs::path(second.string() + "-wal")), "stale log");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Mentions(log.Lines()[0], second)) << log.Lines()[0];
}

TEST_F(SaveFileTest, UnwritableFolderPlaysOnInMemory) {
    // Tests may run as root, which ignores permissions; a folder under a regular file cannot
    // exist for anyone.
    WriteFile(_dir.Path() / "plain", "not a folder");
    const fs::path folder = _dir.Path() / "plain" / "saves";

    LogCapture log;
    // False reports that nothing will reach the disk, yet a usable store is still installed, as
    // the write and read below show.
    EXPECT_FALSE(Settings::OpenFolder(folder));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Mentions(log.Lines()[0], folder)) << log.Lines()[0];
    EXPECT_NE(dynamic_cast<MemorySettingsStore*>(&Settings::Store()), nullptr);
    Settings::SetInt("Coins", 5);
    EXPECT_EQ(Settings::GetInt("Coins", 0), 5);
    EXPECT_EQ(ReadFile(_dir.Path() / "plain"), "not a folder");
}

TEST_F(SaveFileTest, SaveNameTakenByAFolderPlaysOnInMemoryAndTouchesNothing) {
    // This makes save.db itself a folder with something in it. It must stay where it is, so no
    // kept name may appear.
    fs::create_directories(_file / "inside");
    LogCapture log;
    EXPECT_FALSE(Settings::OpenFolder(_folder));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(fs::is_directory(_file / "inside"));
    EXPECT_FALSE(fs::exists(_folder / "save.db.damaged-20240305-141516"));
}

// Sets or clears environment variables for one test and puts them back after.
class ScopedEnvironment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // Only the first call for a name records the old value. If HOME is "/root" and is set
        // twice, "/root" is put back, not the value from the first call.
        if (_saved.find(name) == _saved.end()) {
            // The text is copied into _saved before setenv runs, since changing the variable can
            // invalidate the pointer getenv returned.
            const char* old = getenv(name);
            _saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Value before the first Set, by name; nullopt means the variable did not exist, which differs
    // from an empty one.
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(SaveFolderTest, FollowsTheEnvironmentInOrder) {
    using Env = std::optional<std::string>;
    struct Case {
        const char* Name;
        Env SaveDir, DataHome, Home;
        std::optional<fs::path> Folder;
    };
    const Case cases[] = {
        {"save dir wins", "/s/saves", "/x/data", "/home/p", fs::path("/s/saves")},
        {"data home next", std::nullopt, "/x/data", "/home/p", fs::path("/x/data/popgrid")},
        {"empty save dir is unset", "", "/x/data", "/home/p", fs::path("/x/data/popgrid")},
        {"relative data home is ignored", std::nullopt, "rel/data", "/home/p",
         fs::path("/home/p/.local/share/popgrid")},
        {"home last", std::nullopt, std::nullopt, "/home/p", fs::path("/home/p/.local/share/popgrid")},
        {"nothing known", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared inside the loop so that the variables are restored before the next case records
        // them.
        ScopedEnvironment env;
        env.Set("POPGRID_SAVE_DIR", c.SaveDir);
        env.Set("XDG_DATA_HOME", c.DataHome);
        env.Set("HOME", c.Home);
        EXPECT_EQ(SaveFile::DefaultFolder(), c.Folder);
    }
}

// Neither "a" nor "b" exists beforehand, so the open has to create both levels.
TEST_F(SaveFileTest, OpenDefaultUsesTheSaveDirVariable) {
    ScopedEnvironment env;
    env.Set("POPGRID_SAVE_DIR", (_dir.Path() / "a" / "b").string());
    ASSERT_TRUE(Settings::OpenDefault());
    Settings::SetInt("Level", 9);
    EXPECT_TRUE(fs::is_regular_file(_dir.Path() / "a" / "b" / "save.db"));
}

} // namespace
} // namespace Engine
