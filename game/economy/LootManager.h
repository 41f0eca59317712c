#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/economy/LootAnimator.h"
#include "game/economy/LootType.h"
#include "game/economy/TextType.h"

namespace Engine {
class Image;
class Node;
class ParticleSystem;
} // namespace Engine

namespace Master {

/// Shows every reward and credits the player data as part of the show. Flying loot is split
/// into at most `_maxInstances` shares, each a pooled image flying on the canvas to (or, for a
/// negative value, from) its HUD counter and credited on arrival; dropped loot is a burst of
/// particles with a floating "+" amount, credited at once. One per scene, reached through
/// `Instance`; the static operations do nothing while there is none. Every flight runs on the
/// manager, so shares still in the air when the scene is left are never credited.
class LootManager : public Engine::Behaviour<LootManager> {
public:
    /// The scene's loot manager, set at creation and cleared when it is destroyed.
    static inline LootManager* Instance = nullptr;

    // Authored.
    /// Image template copied when the pool is empty.
    Engine::Image* _template = nullptr;
    /// The UI node under which images fly.
    Engine::Node* _parent = nullptr;
    /// Holds the spare images between flights, out of sight.
    Engine::Node* _pool = nullptr;
    /// The most images one reward is split into, and the most particles of one drop (>= 1).
    int _maxInstances = 5;
    /// Pause between two images of one reward, seconds of game time.
    float _instanceDelay = 0.1f;
    /// One record per loot type.
    std::vector<LootAnimator> _lootsAnimators;

    /// Sends value as flying loot from position (world units when isWorldPosition, else a
    /// canvas position used as it is). Nothing for 0 or without an `Instance`.
    static void AddLoot(LootType type, int value, const Engine::Vector3& position, bool isWorldPosition);
    /// Drops value at a world position: burst, floating amount, credited at once. Nothing for
    /// 0 or without an `Instance`.
    static void DropLoot(LootType type, int value, const Engine::Vector3& position);

    /// Converts a world position to the canvas when isWorldPosition, then starts the reward
    /// sequence on the manager.
    void CreateLoot(LootType type, int value, const Engine::Vector3& position, bool isWorldPosition);
    /// The reward sequence: splits value into shares of ceil(|value| / min(|value|, max))
    /// (7 over 5: 2, 2, 2, 1) and launches one flight per share, `_instanceDelay` apart. A type
    /// without a record logs an error and shows nothing.
    Engine::Sequence CreateLoot(LootType type, int value, Engine::Vector3 position);
    /// One flight: animates image, returns it to the pool, then credits value.
    Engine::Sequence CreateLoot(const LootAnimator& lootAnimator, LootType type, int value, Engine::Image* image,
                                Engine::Vector3 position);
    /// Credits value: coins and diamonds through `GameData`, stars to its stars total and
    /// counter. Throws std::out_of_range naming "type" for any other type, crediting nothing.
    void AddLoot(LootType type, int value);
    /// Drops value at position (world units) with the type's burst and floating amount, then
    /// credits it all at once. A type without a record logs an error and does nothing.
    void CreateLootParticles(LootType type, int value, const Engine::Vector3& position);
    /// Spawns a copy of particles at position with a burst of min(`_maxInstances`, count) and
    /// shows "+count" (or "-count") above it in the style textType.
    void DropParticles(const Engine::ParticleSystem& particles, const Engine::Vector3& position, int count,
                       TextType textType);
    /// An image for a flight: the first pooled one (moved under `_parent`, scale reset to 1)
    /// or a new copy of `_template` under `_parent`.
    Engine::Image* NewLoot();

    /// The first record of type, or nullptr.
    const LootAnimator* FindAnimator(LootType type) const;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Master
