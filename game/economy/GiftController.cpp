/*
 * Runs a gift from random choice to payout. `Gift` picks a kind and `LoadGift` stores it with its
 * amount, which the opening sequence later hands to `CollectGift`. That step updates the label and
 * passes the reward to the loot manager, so no balance is changed here directly. The scene follows
 * the progress through the four events, and closing can come from the sequence or from
 * `CloseGift`.
 */
#include "game/economy/GiftController.h"

#include <stdexcept>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/LootManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"
#include "game/presentation/Utils.h"

namespace Vantorel::Gift {

void GiftController::Awake() { Instance = this; }

void GiftController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GiftController::Gift(int level) {
    // An empty list has to be caught first, because an empty range still yields index 0, which
    // would lie outside the list.
    if (_gifts.empty()) {
        Engine::Log::Error("GiftController: no gift kinds to choose from");
        return;
    }
    // The upper bound is exclusive: with three kinds the index is 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(_gifts.size()));
    LoadGift(_gifts[static_cast<size_t>(index)], level);
    _onGiftShown.Invoke();
}

void GiftController::LoadGift(const GiftItem& gift, int level) {
    _gift = gift;
    // The amount contains a random draw, so it is taken once and kept; computing it again at
    // opening could give a different number.
    _value = gift.GetValue(level);
    Master::Audio::PlaySound(_giftSound);
    const int icon = static_cast<int>(gift.Type());
    if (_giftPanel && icon >= 0 && icon < _giftPanel->ChildCount())
        Helper::Utils::SetChildVisible(*_giftPanel->Child(icon), true);
}

void GiftController::OpenGift() {
    _onGiftOpen.Invoke();
    StartSequence(OpenSequence());
}

Engine::Sequence GiftController::OpenSequence() {
    // The delays as they stand when the opening starts.
    const float openDelay = _openDelay;
    const float collectDelay = _collectDelay;
    Master::Audio::PlaySound(_openSound);
    co_await Engine::WaitSeconds(openDelay);
    Master::Audio::PlaySound(_collectSound);
    CollectGift(_gift.Type(), _value);
    // This wait starts as soon as the loot has been handed over; it is timed by `_collectDelay`
    // alone, not by the arrival of the flights.
    co_await Engine::WaitSeconds(collectDelay);
    _onGiftClose.Invoke();
}

void GiftController::CollectGift(GiftType type, int value) {
    if (_giftText) _giftText->SetValue(value);
    Master::LootType loot = Master::LootType::Coins;
    switch (type) {
    case GiftType::Coins: loot = Master::LootType::Coins; break;
    case GiftType::Diamonds: loot = Master::LootType::Diamonds; break;
    default:
        throw std::out_of_range(
            Engine::Format("type: {0} is not a gift type (Coins 0, Diamonds 1)", static_cast<int>(type)));
    }
    // The panel lies on a canvas that stands in the world, so its world position is in world
    // units: the canvas helper turns it into the canvas position the flights start from.
    Engine::Vector3 from = _giftPanel ? _giftPanel->Position() : Engine::Vector3{};
    if (Helper::GameUtils::Instance) from = Helper::GameUtils::Instance->WorldToCanvasPosition(from);
    // The final `false` marks `from` as a canvas position, so the manager must not be given the
    // panel's world position with it.
    Master::LootManager::AddLoot(loot, value, from, false);
    _onGiftCollect.Invoke();
}

void GiftController::CloseGift() { _onGiftClose.Invoke(); }

void GiftController::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_giftText);
    map.Remap(_giftPanel);
    map.Remap(_onGiftShown);
    map.Remap(_onGiftOpen);
    map.Remap(_onGiftCollect);
    map.Remap(_onGiftClose);
}

} // namespace Vantorel::Gift
