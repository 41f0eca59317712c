#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/ItemState.h"
#include "game/economy/ItemType.h"

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Master {

/// One item button of a shop tab. Its state (locked, available, owned, selected) comes from the
/// stored settings: the kind's name holds the selected index ("Hat" = 2) and the kind's name
/// followed by the index marks a bought item ("Hat2", value 0, only its presence counts). The
/// item's index is its sibling index, so the items of a tab are the tab node's direct children.
class ShopItem : public Engine::Behaviour<ShopItem> {
public:
    // Set by `Setup`.
    /// The player level (stored "Level") from which the item can be bought.
    int _level = 0;
    /// The price; 0 is free, and a bought item's price becomes 0.
    int _cost = 0;
    Vantorel::Scripts::CurrencyType _currency = Vantorel::Scripts::CurrencyType::Coins;

    // Authored.
    ItemType _itemType = ItemType::Outfit;
    /// Shows the item's picture (optional).
    Engine::Image* _icon = nullptr;
    /// Four state looks as children 0 to 3 in `ItemState` order; the first text label under the
    /// `Available` look shows the price.
    Engine::Node* _states = nullptr;

    // Run time.
    /// The sibling index, taken by `Check`.
    int _index = 0;
    ItemState _state = ItemState::Locked;

    /// Shows icon (a picture name), stores the price and the level, then `Check`. Called by
    /// the tab's `ShopManager` at its creation.
    void Setup(const std::string& icon, Vantorel::Scripts::CurrencyType currency, int cost, int level);
    /// Takes the sibling index, marks a free item bought, refreshes the state and the price label.
    void Check();
    /// Selected when the kind's stored index is this one (and stores it again), else owned when
    /// bought, else available when the level is reached, else locked.
    void UpdateSelection();
    /// Shows the state's look alone and makes the item pressable for `Open`, and for
    /// `Available` while the currency covers the price.
    void SetState(ItemState state);
    /// The item's button: buys an available item the currency covers, then selects it; selects
    /// an owned one. A locked or selected item, or an available one the currency no longer
    /// covers, does nothing (no payment, no selection).
    void Select();
    /// Writes the unlock marker (value 0).
    void SetUnlocked();
    void Unlock() { SetUnlocked(); }
    /// Whether the unlock marker exists.
    bool IsUnlocked() const;
    /// Whether the balance of `_currency` covers `_cost`.
    bool CanBuy() const;
    /// Not bought and affordable.
    bool IsAvailable() const;
    /// Whether the stored level reaches `_level`.
    bool IsLevelReached() const;
    /// The state look of state (a child of `_states`), or nullptr without looks.
    Engine::Node* GetState(ItemState state) const;
    /// The unlock marker's key, "Hat2" for the hat at index 2.
    std::string UnlockKey() const;

    void Start() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Master
