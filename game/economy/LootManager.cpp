/*
 * Pays rewards into the player's balance while showing them on screen. A flying reward passes
 * through the `CreateLoot` overloads in turn: the first settles the canvas position, the second
 * splits the amount and starts one flight per share, and the third waits for a flight to end
 * before crediting its share. A dropped reward takes one synchronous path that credits the whole
 * amount straight after the burst and text. Both paths look up their `LootAnimator` by type and
 * meet in the two-argument `AddLoot`, which changes `GameData`.
 */
#include "game/economy/LootManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameData.h"
#include "game/economy/TextManager.h"
#include "game/presentation/GameUtils.h"
#include "game/presentation/Utils.h"

namespace Master {

using Vantorel::Scripts::GameData;

void LootManager::Awake() { Instance = this; }

void LootManager::OnDestroy() {
    // A manager that woke later has already replaced `Instance`, so an older one being destroyed
    // must not clear the newer pointer.
    if (Instance == this) Instance = nullptr;
}

void LootManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_template);
    map.Remap(_parent);
    map.Remap(_pool);
    for (LootAnimator& record : _lootsAnimators) {
        map.Remap(record._particles);
        map.Remap(record._target);
    }
}

void LootManager::AddLoot(LootType type, int value, const Engine::Vector3& position, bool isWorldPosition) {
    if (value == 0 || !Instance) return;
    Instance->CreateLoot(type, value, position, isWorldPosition);
}

void LootManager::DropLoot(LootType type, int value, const Engine::Vector3& position) {
    if (value == 0 || !Instance) return;
    Instance->CreateLootParticles(type, value, position);
}

// The pointer leads into `_lootsAnimators` itself, so it holds only while that vector is neither
// resized nor reassigned.
const LootAnimator* LootManager::FindAnimator(LootType type) const {
    for (const LootAnimator& record : _lootsAnimators)
        if (record.Type() == type) return &record;
    return nullptr;
}

void LootManager::CreateLoot(LootType type, int value, const Engine::Vector3& position, bool isWorldPosition) {
    Engine::Vector3 canvasPosition = position;
    if (isWorldPosition) {
        if (!Helper::GameUtils::Instance) {
            Engine::Log::Error("LootManager: no canvas helper in the scene");
            return;
        }
        canvasPosition = Helper::GameUtils::Instance->WorldToCanvasPosition(position);
    }
    StartSequence(CreateLoot(type, value, canvasPosition));
}

// `position` is taken by value because the sequence outlives its caller across the waits; a
// reference could dangle after the first one.
Engine::Sequence LootManager::CreateLoot(LootType type, int value, Engine::Vector3 position) {
    if (value == 0) co_return;
    const LootAnimator* record = FindAnimator(type);
    if (!record) {
        Engine::Log::Error(Engine::Format("LootManager: no loot animator for type {0}", static_cast<int>(type)));
        co_return;
    }

    // Zero has already returned, so the sign is exact and the split works on the magnitude: -7
    // over 5 sends -2, -2, -2, -1.
    const int sign = value >= 1 ? 1 : -1;
    const int n = std::abs(value);
    // Never more pieces than units, so no share is zero; the inner max keeps the divisor at 1 or
    // more even if the authored limit is 0.
    const int pieces = std::min(n, std::max(1, _maxInstances));
    // Shares are rounded up, so the last one carries what is left: 7 over 5 is 2, 2, 2, 1.
    const int per = static_cast<int>(std::ceil(static_cast<double>(n) / static_cast<double>(pieces)));

    // Rounding up can use fewer images than the limit: 6 over 5 gives shares of 2, so three images
    // fly.
    for (int remaining = n; remaining >= 1; remaining -= per) {
        Engine::Image* image = NewLoot();
        if (image) StartSequence(CreateLoot(*record, type, sign * std::min(per, remaining), image, position));
        co_await Engine::WaitSeconds(_instanceDelay);
    }
}

// `lootAnimator` is a reference to a record in `_lootsAnimators` and is used after this call has
// suspended, so the list must stay unchanged while images are in the air.
Engine::Sequence LootManager::CreateLoot(const LootAnimator& lootAnimator, LootType type, int value,
                                         Engine::Image* image, Engine::Vector3 position) {
    co_await lootAnimator.AnimateLoot(image, position, value < 0);
    // The image goes back before the credit, so it is already reusable even if `AddLoot` throws.
    image->GetNode().SetParent(_pool, true);
    AddLoot(type, value);
}

void LootManager::AddLoot(LootType type, int value) {
    // The type is checked ahead of the game data, so a bad type throws even when there is no data,
    // and the switch below needs no default.
    if (type != LootType::Coins && type != LootType::Diamonds && type != LootType::Stars)
        throw std::out_of_range(
            Engine::Format("type: {0} is not a loot type (Coins 0, Diamonds 1, Stars 2)", static_cast<int>(type)));

    GameData* data = GameData::Instance;
    if (!data) {
        Engine::Log::Error("LootManager: no game data to credit");
        return;
    }
    switch (type) {
    case LootType::Coins: data->AddCoins(value); break;
    case LootType::Diamonds: data->AddDiamonds(value); break;
    case LootType::Stars: data->AddStars(value); break;
    }
}

void LootManager::CreateLootParticles(LootType type, int value, const Engine::Vector3& position) {
    const LootAnimator* record = FindAnimator(type);
    if (!record) {
        Engine::Log::Error(Engine::Format("LootManager: no loot animator for type {0}", static_cast<int>(type)));
        return;
    }
    if (record->Particles())
        DropParticles(*record->Particles(), position, value, record->TextType());
    else
        TextManager::AddText(position, static_cast<float>(value), record->TextType(), true);
    AddLoot(type, value);
}

void LootManager::DropParticles(const Engine::ParticleSystem& particles, const Engine::Vector3& position, int count,
                                TextType textType) {
    Engine::ParticleSystem* copy = Helper::Utils::SpawnParticles(particles, position);
    // Without a copy there is no text either, but the caller still credits the amount.
    if (!copy) return;
    copy->SetBurstCount(std::min(_maxInstances, count));
    // The text tells the full amount even when the burst is capped.
    TextManager::AddText(copy->GetNode().Position(), static_cast<float>(count), textType, true);
}

Engine::Image* LootManager::NewLoot() {
    if (!_pool || _pool->ChildCount() == 0) {
        if (!_template) {
            Engine::Log::Error("LootManager: no image template");
            return nullptr;
        }
        return Engine::Instantiate(_template, _parent);
    }
    Engine::Node* node = _pool->Child(0);
    // Moving the node out of the pool is what marks it as taken: the next call finds another first
    // child.
    node->SetParent(_parent, true);
    node->SetLocalScale({1, 1, 1});
    return node->GetComponent<Engine::Image>();
}

} // namespace Master
