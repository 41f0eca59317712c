#pragma once
#include <memory>

#include "engine/core/Node.h"
#include "game/flow/LevelDifficulty.h"
#include "game/flow/LevelPopup.h"
#include "game/flow/LevelType.h"

namespace Vantorel::LevelMap {

/// One level record. Copyable: records share their layout template.
struct LevelData {
    /// Look of the level on the level strip.
    LevelType Type = LevelType::Normal;
    /// Difficulty handed to the level challenge.
    LevelDifficulty Difficulty = LevelDifficulty::Normal;
    /// `Gift`: finishing this level opens a gift at the start of the next one.
    LevelPopup Popup = LevelPopup::None;
    /// The level's layout, or null for a level without one: a template (outside every scene)
    /// whose root carries a `BubbleArea` and whose direct children are the level's bubbles.
    std::shared_ptr<Engine::Node> Template;
};

} // namespace Vantorel::LevelMap
