#pragma once
#include <string>
#include <vector>

#include "engine/storage/IAnalytics.h"

namespace Engine {

/// One report as a recorder received it.
struct AnalyticsReport {
    enum class Kind { LevelStart, LevelFinish };
    Kind Type = Kind::LevelStart;
    bool Completed = false; ///< LevelFinish only.
    double Score = 0;       ///< LevelFinish only.
    std::string LevelText;

    bool operator==(const AnalyticsReport&) const = default;
};

/// Keeps every report in order of arrival (tests).
class RecordingAnalytics final : public IAnalytics {
public:
    void LevelStart(std::string_view levelText) override {
        _reports.push_back({.Type = AnalyticsReport::Kind::LevelStart, .LevelText = std::string(levelText)});
    }
    void LevelFinish(bool completed, double score, std::string_view levelText) override {
        _reports.push_back({.Type = AnalyticsReport::Kind::LevelFinish,
                            .Completed = completed,
                            .Score = score,
                            .LevelText = std::string(levelText)});
    }

    /// The reports received so far, oldest first.
    const std::vector<AnalyticsReport>& Reports() const { return _reports; }
    void Clear() { _reports.clear(); }

private:
    std::vector<AnalyticsReport> _reports;
};

} // namespace Engine
