#pragma once
#include <string_view>

namespace Engine {

/// Where the game's level reports go: the publisher's analytics kit on a phone, a table of
/// the save file on the desktop, a recorder in tests. Main thread only.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    /// A level began; levelText names it (the stored level number in decimal).
    virtual void LevelStart(std::string_view levelText) = 0;
    /// A level ended: won (completed) or lost, with its score (the coins it earned).
    virtual void LevelFinish(bool completed, double score, std::string_view levelText) = 0;
};

} // namespace Engine
