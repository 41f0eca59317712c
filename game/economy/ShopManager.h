#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/CurrencyType.h"
#include "game/presentation/SimpleSound.h"

namespace Master {

/// One shop tab: its node's direct children are the `ShopItem` buttons. At creation it shows
/// as many items as it has icons (hiding the rest) and sets each shown item up with its icon,
/// price and level. Pays for the items bought in the tab.
class ShopManager : public Engine::Behaviour<ShopManager> {
public:
    // Authored; the i-th entries belong to the i-th item.
    /// The item pictures; their count is the number of items shown.
    std::vector<std::string> _icons;
    std::vector<int> _costs;
    std::vector<int> _levels;
    /// The currency of every item of the tab.
    Vantorel::Scripts::CurrencyType _currency = Vantorel::Scripts::CurrencyType::Coins;
    /// Played when an item is bought.
    SimpleSound _itemSound;

    /// Logs "Buy {0} {1}" (cost, currency name), takes cost from the balance and plays the
    /// item sound. Called by an item of the tab; it does not check the balance.
    void BuyItem(int cost);

    void Awake() override;
};

/// "Coins" or "Diamonds"; empty for a value outside the enum.
std::string_view CurrencyName(Vantorel::Scripts::CurrencyType currency);

} // namespace Master
