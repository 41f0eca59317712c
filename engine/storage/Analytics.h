#pragma once
#include <memory>
#include <string_view>

#include "engine/storage/IAnalytics.h"

namespace Engine {

/// The game's way to its analytics recorder. Reports go nowhere until a recorder is set
/// (Settings::OpenDefault sets one on the save file).
class Analytics {
public:
    /// Makes recorder the one every report goes to; null removes it. Returns the previous one.
    static std::unique_ptr<IAnalytics> Set(std::unique_ptr<IAnalytics> recorder);
    /// The current recorder, or null when none is set.
    static IAnalytics* Get();

    /// Reports a level start to the current recorder; does nothing when none is set.
    static void LevelStart(std::string_view levelText);
    /// Reports a level end to the current recorder; does nothing when none is set.
    static void LevelFinish(bool completed, double score, std::string_view levelText);
};

} // namespace Engine
