// The resolution of a landing: group search, row test, the removal wave, registering removed
// bubbles (goals, stars, coins, score) and the falling check.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

namespace {
bool Contains(const std::vector<Bubble*>& list, const Bubble* bubble) {
    return std::find(list.begin(), list.end(), bubble) != list.end();
}
} // namespace

void BubbleManager::OnNewBubble(Bubble* bubble) { StartSequence(CheckNewBubble({bubble})); }

void BubbleManager::OnNewBubbles(std::vector<Bubble*> bubbles) { StartSequence(CheckNewBubble(std::move(bubbles))); }

Engine::Sequence BubbleManager::CheckNewBubble(std::vector<Bubble*> bubbles) {
    Master::Audio::PlaySound(_newBubblesSound);
    for (Bubble* bubble : bubbles) SetAsBubbleAreaChild(bubble);
    // A new bubble can leave the board before the search (a kill zone, leaving the view): the
    // search only looks at those still alive.
    std::vector<Engine::Weak<Bubble>> alive(bubbles.begin(), bubbles.end());
    co_await Engine::NextFrame{};

    _bubbleSequence.clear();
    for (const auto& weak : alive) {
        Bubble* bubble = weak.Get();
        if (!bubble) continue;
        const size_t start = _bubbleSequence.size();
        // An earlier new bubble's full row may have listed this one already; it still counts
        // toward its own colour group.
        const bool listed = Contains(_bubbleSequence, bubble);
        CheckBubbleSequence(_bubbleSequence, bubble);
        const size_t size = _bubbleSequence.size() - start + (listed ? 1 : 0);
        if (size < static_cast<size_t>(_sequenceSize))
            _bubbleSequence.erase(_bubbleSequence.begin() + static_cast<std::ptrdiff_t>(start), _bubbleSequence.end());
        CheckBubbleLine(_bubbleSequence, _lineSize, bubble);
    }

    if (_bubbleSequence.size() >= static_cast<size_t>(_sequenceSize)) {
        DestroyBubblesInSequence(_bubbleSequence, false);
        co_await Engine::NextFrame{};
        DropFloatingBubbles();
    } else {
        // Nothing goes: a new bubble below the danger line loses the level.
        for (const auto& weak : alive) {
            const Bubble* bubble = weak.Get();
            if (bubble && bubble->GetNode().Position().y < _gameOverOffset) {
                GameOver(false);
                break;
            }
        }
    }

    if (!_isGameOver) _onNextShape.Invoke();
}

namespace {
// The number of the last group search; each search marks the bubbles it lists with its own.
std::uint64_t lastSearch = 0;
} // namespace

void BubbleManager::CollectSequence(std::vector<Bubble*>& list, Bubble* current, std::uint64_t search) {
    if (current->_listed.search != search) {
        current->_listed.search = search;
        list.push_back(current);
    }
    const BubbleNeighbors neighbors = current->GetNeighbors(Directions);
    for (Bubble* neighbor : neighbors)
        if (neighbor->_listed.search != search && neighbor->Match(*current)) CollectSequence(list, neighbor, search);
}

void BubbleManager::CheckBubbleSequence(std::vector<Bubble*>& list, Bubble* current) {
    // Whatever the list holds already counts as listed: those bubbles get this search's mark too.
    const std::uint64_t search = ++lastSearch;
    for (Bubble* listed : list) listed->_listed.search = search;
    CollectSequence(list, current, search);
}

void BubbleManager::DestroyBubblesInSequence(const std::vector<Bubble*>& list, bool isSilent) {
    Engine::Log::Info(Engine::Format("DestroyBubbles x{0}", list.size()));
    if (list.empty()) return;
    const Engine::Vector3 first = list.front()->GetNode().Position();
    // Every bubble of a removal scores the same: bigger removals are worth more per bubble.
    const int score = Engine::Mathf::CeilToInt(_sequenceScore * static_cast<float>(list.size()));
    for (Bubble* bubble : list) {
        const float distance = Engine::Vector3::Distance(bubble->GetNode().Position(), first);
        const float perUnit = Engine::Random::Range(_distanceDelay.x, _distanceDelay.y);
        const float base = Engine::Random::Range(_dropDelay.x, _dropDelay.y);
        StartSequence(DestroyBubbleInSequence(bubble, distance * perUnit + base, isSilent, score));
    }
}

Engine::Sequence BubbleManager::DestroyBubbleInSequence(Bubble* bubble, float delay, bool isSilent, int score) {
    // Off the board at once: searches, line casts and the falling check no longer see it,
    // while it stays visible in place until it pops.
    MoveToDropArea(bubble);
    Engine::Weak<Bubble> weak(bubble);
    co_await Engine::WaitSeconds(delay);
    if (!weak) co_return;
    if (!isSilent) RegisterBubble(bubble, score);
    Master::Audio::PlaySound(_destroySound);
    DestroyBubble(bubble);
}

void BubbleManager::DestroyBubble(Bubble* bubble) {
    Engine::Node& node = bubble->GetNode();
    if (_bubbleParticles) {
        Engine::ParticleSystem* burst = Helper::Utils::SpawnParticles(*_bubbleParticles, node.Position());
        if (burst) burst->SetSharedMaterial(GetMaterial(bubble->Color()));
    }
    Engine::Destroy(&node);
}

void BubbleManager::RegisterBubble(Bubble* bubble, int score) {
    const Engine::Vector3 position = bubble->GetNode().Position();
    float chance = 1;
    // A board without goals (a generated practice board, a test) only pays coins and score.
    if (_challenge && _challenge->RegisterBubble(bubble->Color())) {
        Master::LootManager::AddLoot(Master::LootType::Stars, 1, position, true);
        chance = _dropChance;
    }
    TryDropLoot(bubble, chance);
    if (score != 0 && Vantorel::Scripts::GameData::Instance) Vantorel::Scripts::GameData::Instance->AddScore(score);
    if (_challenge && _challenge->IsCompleted) GameOver(true);
}

void BubbleManager::TryDropLoot(Bubble* bubble, float dropChance) {
    if (Engine::Random::Value() >= dropChance) return;
    int coins = Engine::Random::Range(_dropLoot.x, _dropLoot.y);
    if (bubble->isLined) {
        const float factor = Engine::Random::Range(_lineMultiplier.x, _lineMultiplier.y);
        coins = Engine::Mathf::CeilToInt(factor * static_cast<float>(coins));
    }
    if (_coinBonus > 0) {
        _coinCarry += _coinBonus * static_cast<float>(coins);
        const int extra = Engine::Mathf::FloorToInt(_coinCarry);
        _coinCarry -= static_cast<float>(extra);
        coins += extra;
    }
    Master::LootManager::DropLoot(Master::LootType::Coins, coins, bubble->GetNode().Position());
    // No draw without the upgrade, so a board without it plays the same random numbers.
    if (_diamondChance > 0 && Engine::Random::Value() < _diamondChance)
        Master::LootManager::DropLoot(Master::LootType::Diamonds, 1, bubble->GetNode().Position());
}

void BubbleManager::DropFloatingBubbles() {
    const std::vector<Bubble*> all = GetAllBubbles();
    for (Bubble* bubble : all) bubble->isConnected = false;
    // An anchor reached from an earlier anchor has had all its neighbours connected already:
    // searching from it again would find nothing new.
    for (Bubble* bubble : all)
        if (bubble->isSticky && !bubble->isConnected) SetBubbleConnected(bubble);
    // All of them leave the board first and are then set loose: the body calls bring physics
    // up to date with the scene, once here instead of once per falling bubble. The draws come
    // in the same order as bubble by bubble.
    for (Bubble* bubble : all)
        if (!bubble->isConnected) MoveToDropArea(bubble);
    for (Bubble* bubble : all)
        if (!bubble->isConnected) SetFalling(bubble);
    Master::Audio::PlaySound(_floatingSound);
}

void BubbleManager::SetBubbleConnected(Bubble* current) {
    current->isConnected = true;
    const BubbleNeighbors neighbors = current->GetNeighbors(Directions);
    // Each neighbour is tested when it is reached: an earlier branch may have connected it.
    for (Bubble* neighbor : neighbors)
        if (!neighbor->isConnected) SetBubbleConnected(neighbor);
}

void BubbleManager::DropBubble(Bubble* bubble) {
    MoveToDropArea(bubble);
    SetFalling(bubble);
}

void BubbleManager::SetFalling(Bubble* bubble) {
    bubble->SetGravityScale(Engine::Random::Range(_dropGravity.x, _dropGravity.y));
    bubble->SetCollisionEnabled(true);
    bubble->SetRigidbodyActive(true);
    bubble->AddTorque(Engine::Random::Range(_dropTorque.x, _dropTorque.y));
    bubble->Drop();
}

void BubbleManager::MoveToDropArea(Bubble* bubble) {
    Engine::Node& node = bubble->GetNode();
    node.SetLayer(_dropLayer);
    node.SetParent(_dropArea, true);
}
