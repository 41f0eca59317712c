#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/economy/LootType.h"

namespace Helper {

/// A UI button that grants a random reward as flying loot from the button (scene controls).
class LootButton : public Engine::Behaviour<LootButton> {
public:
    // Authored.
    /// The kind of reward.
    Master::LootType _type = Master::LootType::Coins;
    /// The amount is an integer in [x, y) (x when both are equal).
    Engine::Vector2Int _value;

    /// Draws the amount and sends it as flying loot from the button node's position, used as
    /// a canvas position.
    void Loot();

    /// Adds `Loot` to the click listeners of the button on this node.
    void Awake() override;
};

} // namespace Helper
