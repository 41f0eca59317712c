/*
 * Turns level starts and finishes into rows of the save file's analytics table. Both reports go
 * through Record, which stamps the time and runs one insert statement prepared in the constructor
 * and kept by the shared SaveDatabase.
 */
#include "engine/storage/SqliteAnalytics.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveDatabase.h"

namespace Engine {

SqliteAnalytics::SqliteAnalytics(std::shared_ptr<SaveDatabase> database) : _database(std::move(database)) {
    _insert =
        _database->Prepare("INSERT INTO analytics (time, event, level, completed, score) VALUES (?1, ?2, ?3, ?4, ?5)");
}

SqliteAnalytics::~SqliteAnalytics() = default;

void SqliteAnalytics::LevelStart(std::string_view levelText) {
    Record("LevelStart", levelText, std::nullopt, std::nullopt);
}

void SqliteAnalytics::LevelFinish(bool completed, double score, std::string_view levelText) {
    Record("LevelFinish", levelText, completed, score);
}

void SqliteAnalytics::Record(std::string_view event, std::string_view levelText, std::optional<bool> completed,
                             std::optional<double> score) {
    // The statement did not compile, which Prepare has already logged, so reports are dropped
    // quietly.
    if (_insert == nullptr) return;
    const DateTime now = Clock::Now();
    // Year first so the rows sort by time as text.
    const std::string time = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.Year(), now.Month(), now.Day(),
                                         now.Hour(), now.Minute(), now.Second());
    StatementUse use(_insert);
    use.BindText(1, time);
    use.BindText(2, event);
    use.BindText(3, levelText);
    // A slot left unbound is stored as NULL. StatementUse clears the bindings after each row, so a
    // start that follows a finish does not inherit its completed flag or score.
    if (completed) sqlite3_bind_int(_insert, 4, *completed ? 1 : 0);
    if (score) sqlite3_bind_double(_insert, 5, *score);
    if (sqlite3_step(_insert) != SQLITE_DONE)
        Log::Error(fmt::format("Could not record analytics {} of level \"{}\" in {}: {}", event, levelText,
                               _database->Path().string(), _database->ErrorMessage()));
}

} // namespace Engine
