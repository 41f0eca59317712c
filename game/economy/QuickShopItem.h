#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/IGameDataListener.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Text;
}

namespace Master {

/// A single buy button at a fixed price that follows the balance of its currency: every change
/// of that currency raises `_onEnabled` when the balance covers the price, `_onDisabled` when
/// it does not. `Buy` pays and raises `_onBuy`; what is bought is up to its listeners. `Buy`
/// does not test the balance: the scene keeps the button unpressable on `_onDisabled`.
/// It subscribes to `GameData` at creation, or when it first runs if the game data woke later.
class QuickShopItem : public Engine::Behaviour<QuickShopItem>, public Vantorel::Scripts::IGameDataListener {
public:
    // Authored.
    int _cost = 0;
    Vantorel::Scripts::CurrencyType _currency = Vantorel::Scripts::CurrencyType::Coins;
    /// Shows the price (optional).
    Engine::Text* _costText = nullptr;
    SimpleSound _buySound;
    /// Raised when the balance covers the price.
    Engine::Event<> _onEnabled;
    /// Raised when it does not.
    Engine::Event<> _onDisabled;
    /// Raised after a purchase.
    Engine::Event<> _onBuy;

    /// Raises `_onDisabled` when the balance is below the price, else `_onEnabled`.
    void Check();
    /// Whether the balance covers the price.
    bool CanBuy() const;
    /// Plays the buy sound, takes the price and raises `_onBuy`.
    void Buy();
    /// `Check` when type is this item's currency.
    void OnCurrencyChanged(Vantorel::Scripts::CurrencyType type) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Subscribe();
    bool _subscribed = false;
};

} // namespace Master
