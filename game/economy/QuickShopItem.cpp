#include "game/economy/QuickShopItem.h"

#include <algorithm>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/presentation/Audio.h"

namespace Master {

using Vantorel::Scripts::GameData;

void QuickShopItem::Awake() {
    if (_costText) _costText->SetText(std::to_string(_cost));
    Subscribe();
}

void QuickShopItem::Start() {
    // A button that woke before the game data (earlier in the scene's tree) subscribes now.
    Subscribe();
    Check();
}

void QuickShopItem::Subscribe() {
    if (_subscribed || !GameData::Instance) return;
    GameData::Instance->Subscribe(this);
    _subscribed = true;
}

void QuickShopItem::OnDestroy() {
    // The game data keeps plain pointers to its listeners: a button that goes before it (a page
    // rebuilt) takes itself off the list so a later change of balance does not reach it.
    if (!_subscribed || !GameData::Instance) return;
    auto& listeners = GameData::Instance->Listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void QuickShopItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_costText);
    map.Remap(_onEnabled);
    map.Remap(_onDisabled);
    map.Remap(_onBuy);
}

void QuickShopItem::Check() {
    if (GameData::GetCurrency(_currency) < _cost)
        _onDisabled.Invoke();
    else
        _onEnabled.Invoke();
}

bool QuickShopItem::CanBuy() const { return GameData::GetCurrency(_currency) >= _cost; }

void QuickShopItem::Buy() {
    Audio::PlaySound(_buySound);
    GameData::Instance->AddCurrency(_currency, -_cost);
    _onBuy.Invoke();
}

void QuickShopItem::OnCurrencyChanged(Vantorel::Scripts::CurrencyType type) {
    if (type == _currency) Check();
}

} // namespace Master
