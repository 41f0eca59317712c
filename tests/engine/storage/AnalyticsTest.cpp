/*
 * Checks where level reports go: nowhere without a recorder, into memory with RecordingAnalytics,
 * and into the save database once Settings has opened a folder. The recorder and the settings
 * store are shared by the whole process, so the fixture takes both out before a test and puts them
 * back afterwards. The database test reads the file through its own SQLite connection, so it sees
 * only what has been committed.
 */
#include <sqlite3.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/RecordingAnalytics.h"
#include "engine/storage/SaveDatabase.h"
#include "engine/storage/Settings.h"
#include "tests/engine/storage/TempDir.h"

namespace Engine {
namespace {

class AnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        // Set and SetStore hand back what was installed before; the fixture owns it until TearDown
        // moves it back.
        _savedAnalytics = Analytics::Set(nullptr);
        _savedStore = Settings::SetStore(nullptr);
    }
    void TearDown() override {
        Analytics::Set(std::move(_savedAnalytics));
        Settings::SetStore(std::move(_savedStore));
    }

    std::unique_ptr<IAnalytics> _savedAnalytics;
    std::unique_ptr<ISettingsStore> _savedStore;
};

// Apart from the null check, this passes by both calls returning normally.
TEST_F(AnalyticsTest, ReportsWithoutARecorderAreDropped) {
    EXPECT_EQ(Analytics::Get(), nullptr);
    Analytics::LevelStart("0");
    Analytics::LevelFinish(true, 12, "0");
}

TEST_F(AnalyticsTest, RecorderReceivesReportsInOrder) {
    auto recorder = std::make_unique<RecordingAnalytics>();
    // Ownership moves to Analytics below, so this pointer is good only while that recorder stays
    // installed.
    RecordingAnalytics* raw = recorder.get();
    Analytics::Set(std::move(recorder));
    EXPECT_EQ(Analytics::Get(), raw);

    Analytics::LevelStart("4");
    Analytics::LevelFinish(false, 0, "4");
    Analytics::LevelFinish(true, 37.5, "5");
    using Kind = AnalyticsReport::Kind;
    const std::vector<AnalyticsReport> expected = {
        {.Type = Kind::LevelStart, .LevelText = "4"},
        {.Type = Kind::LevelFinish, .Completed = false, .Score = 0, .LevelText = "4"},
        {.Type = Kind::LevelFinish, .Completed = true, .Score = 37.5, .LevelText = "5"},
    };
    EXPECT_EQ(raw->Reports(), expected);
}

// The optionals keep SQL NULL apart from 0: a level start has no result, while a failed finish
// stores 0.
struct Row {
    std::string Time, Event, Level;
    std::optional<int> Completed;
    std::optional<double> Score;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print rows when a comparison
// fails.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.Time << " " << row.Event << " \"" << row.Level
         << "\" completed=" << (row.Completed ? std::to_string(*row.Completed) : "NULL")
         << " score=" << (row.Score ? std::to_string(*row.Score) : "NULL");
}

std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return rows;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT time, event, level, completed, score FROM analytics ORDER BY id", -1, &select,
                       nullptr);
    // A failed prepare leaves the statement null, so the result is an empty list, which shows up
    // as missing rows in the caller's comparison.
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
        auto text = [&](int column) {
            // SQLite's text pointer lasts only until the next step, so the text is copied.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
        };
        Row row{text(0), text(1), text(2), std::nullopt, std::nullopt};
        // The type is checked first because sqlite3_column_int turns NULL into 0, which would read
        // as a failed level.
        if (sqlite3_column_type(select, 3) != SQLITE_NULL) row.Completed = sqlite3_column_int(select, 3);
        if (sqlite3_column_type(select, 4) != SQLITE_NULL) row.Score = sqlite3_column_double(select, 4);
        rows.push_back(row);
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

TEST_F(AnalyticsTest, SaveFileGetsOneRowPerReportBesideTheSettings) {
    Testing::TempDir dir;
    ASSERT_TRUE(dir.Valid());
    FakeClock clock(*DateTime::FromParts(2024, 3, 5, 9, 8, 7));
    ASSERT_TRUE(Settings::OpenFolder(dir.Path()));
    // SetUp removed any recorder, so this one was installed by OpenFolder.
    ASSERT_NE(Analytics::Get(), nullptr);

    Settings::SetInt("Level", 3);
    Analytics::LevelStart("3");
    // 65 seconds after 09:08:07 is 09:09:12, the time both finish rows must carry.
    clock.Advance(TimeSpan::FromSeconds(65));
    Analytics::LevelFinish(true, 120, "3");
    // The quotes must reach the table unchanged, and a failed level keeps its fractional score.
    Analytics::LevelFinish(false, 0.25, "Level 'four'");

    // Rows are committed as they are reported: another connection sees them while the game runs.
    const auto file = dir.Path() / "save.db";
    const std::vector<Row> expected = {
        {"2024-03-05 09:08:07", "LevelStart", "3", std::nullopt, std::nullopt},
        {"2024-03-05 09:09:12", "LevelFinish", "3", 1, 120.0},
        {"2024-03-05 09:09:12", "LevelFinish", "Level 'four'", 0, 0.25},
    };
    EXPECT_EQ(ReadRows(file), expected);
    EXPECT_EQ(Settings::GetInt("Level", 0), 3);
}

} // namespace
} // namespace Engine
