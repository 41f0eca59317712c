/*
 * Connects the node's button, if it has one, to `Loot`; with `_value` set to (5, 10) a click sends
 * an amount from 5 to 9.
 */
#include "game/economy/LootButton.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/economy/LootManager.h"

namespace Helper {

void LootButton::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) button->OnClick().AddListener(this, &LootButton::Loot);
}

void LootButton::Loot() {
    const int amount = Engine::Random::Range(_value.x, _value.y);
    Master::LootManager::AddLoot(_type, amount, GetNode().Position(), false);
}

} // namespace Helper
