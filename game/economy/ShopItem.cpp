/*
 * Keeps one shop button in step with the stored unlocks, the stored selection, the player's level
 * and the balance. `Setup` and `Start` both go through `Check`, which fixes the index and then
 * lets `UpdateSelection` choose a state for `SetState` to display. `Select` acts on that displayed
 * state, and afterwards refreshes the whole tab.
 */
#include "game/economy/ShopItem.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/economy/ShopManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

namespace Master {

using Vantorel::Scripts::GameData;

void ShopItem::Setup(const std::string& icon, Vantorel::Scripts::CurrencyType currency, int cost, int level) {
    if (_icon) _icon->SetPicture(icon);
    _cost = cost;
    _currency = currency;
    _level = level;
    Check();
}

void ShopItem::Start() { Check(); }

void ShopItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_icon);
    map.Remap(_states);
}

void ShopItem::Check() {
    // The index must be taken first, because the unlock key and the selection test are both built
    // on it.
    _index = GetNode().SiblingIndex();
    if (_cost == 0) SetUnlocked();
    UpdateSelection();
    if (Engine::Node* available = GetState(ItemState::Available))
        if (auto* price = available->GetComponentInChildren<Engine::Text>(true)) price->SetText(std::to_string(_cost));
}

void ShopItem::UpdateSelection() {
    // Selection is tested before ownership, so the selected item shows as such even without an
    // unlock marker.
    if (GameManager::GetItem(_itemType) == _index) {
        SetState(ItemState::Selected);
        GameManager::SelectShopItem(_itemType, _index);
        return;
    }
    if (IsUnlocked())
        SetState(ItemState::Open);
    else if (IsLevelReached())
        SetState(ItemState::Available);
    else
        SetState(ItemState::Locked);
}

void ShopItem::SetState(ItemState state) {
    _state = state;
    if (Engine::Node* look = GetState(state)) Helper::Utils::SetChildVisible(*look, true);
    // Affordability is sampled here, so a later change of balance shows only at the next refresh.
    const bool pressable = state == ItemState::Open || (state == ItemState::Available && CanBuy());
    if (auto* group = GetComponent<Engine::CanvasGroup>()) group->SetInteractable(pressable);
}

void ShopItem::Select() {
    switch (_state) {
    case ItemState::Locked:
    case ItemState::Selected: return;
    case ItemState::Available:
        // The balance may have fallen since the tab last refreshed (a quick buy): no payment,
        // no selection; the item only shows that it cannot be bought now.
        if (!CanBuy()) {
            SetState(_state);
            return;
        }
        // The marker is written before the refresh at the end, which would otherwise find the item
        // still not owned.
        SetUnlocked();
        if (auto* shop = GetNode().GetComponentInParent<ShopManager>()) shop->BuyItem(_cost);
        // Cleared after `BuyItem` has received the price; from here `CanBuy` compares the balance
        // with 0.
        _cost = 0;
        break;
    case ItemState::Open: break;
    }
    Audio::PressButton();
    GameManager::SelectShopItem(_itemType, _index);
    // Siblings are refreshed too, since the previously selected one must drop its look and a
    // payment may have put others out of reach.
    if (Engine::Node* parent = GetNode().Parent())
        for (ShopItem* item : parent->GetComponentsInChildren<ShopItem>(true)) item->UpdateSelection();
}

std::string ShopItem::UnlockKey() const { return std::string(ItemTypeName(_itemType)) + std::to_string(_index); }

void ShopItem::SetUnlocked() { Engine::Settings::SetInt(UnlockKey(), 0); }

// Presence is tested rather than the value, because the marker is stored as 0.
bool ShopItem::IsUnlocked() const { return Engine::Settings::HasKey(UnlockKey()); }

bool ShopItem::CanBuy() const { return GameData::GetCurrency(_currency) >= _cost; }

bool ShopItem::IsAvailable() const { return !IsUnlocked() && CanBuy(); }

bool ShopItem::IsLevelReached() const { return GameData::Level() >= _level; }

Engine::Node* ShopItem::GetState(ItemState state) const {
    const int index = static_cast<int>(state);
    // A missing look yields nullptr, which callers take as nothing to show.
    if (!_states || index < 0 || index >= _states->ChildCount()) return nullptr;
    return _states->Child(index);
}

} // namespace Master
