#pragma once
#include <memory>
#include <optional>

#include "engine/storage/IAnalytics.h"

struct sqlite3_stmt;

namespace Engine {

class SaveDatabase;

/// Records each report as one row of table "analytics" in the save file:
/// time (local, "yyyy-MM-dd HH:mm:ss"), event ("LevelStart" or "LevelFinish"), level (the
/// level text), completed (1 or 0; NULL for a start) and score (NULL for a start). Each row is
/// committed before the call returns; a row the file refuses is logged and dropped.
class SqliteAnalytics final : public IAnalytics {
public:
    /// A recorder on an open save file (the same one the settings use).
    explicit SqliteAnalytics(std::shared_ptr<SaveDatabase> database);
    ~SqliteAnalytics() override;

    void LevelStart(std::string_view levelText) override;
    void LevelFinish(bool completed, double score, std::string_view levelText) override;

private:
    void Record(std::string_view event, std::string_view levelText, std::optional<bool> completed,
                std::optional<double> score);

    std::shared_ptr<SaveDatabase> _database;
    sqlite3_stmt* _insert = nullptr;
};

} // namespace Engine
