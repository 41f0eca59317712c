#pragma once
// The shop and upgrades pages of the menu, built under a given parent node.
#include <array>
#include <vector>

namespace Engine {
class Button;
class Node;
} // namespace Engine
namespace Master {
class QuickShopItem;
class ShopItem;
class ShopManager;
} // namespace Master
namespace Vantorel::Scripts {
class UpgradePanel;
}
struct GameTuning;

/// What the shop page is made of.
struct ShopPageParts {
    Engine::Node* Page = nullptr;
    /// One tab per item kind, in `ItemType` order: its pill and its `ShopManager` (whose node's
    /// direct children are the tab's six items).
    std::array<Engine::Button*, 4> TabButtons{};
    std::array<Master::ShopManager*, 4> Tabs{};
    /// The items of each tab, in order.
    std::array<std::vector<Master::ShopItem*>, 4> Items;
    /// The diamonds-for-coins card and its buy button.
    Master::QuickShopItem* QuickBuy = nullptr;
    Engine::Button* QuickBuyButton = nullptr;
};

/// The shop: a row of tab pills (OUTFIT, HAT, COLOUR, ROCKET), each tab a grid of six item
/// cards with their four state looks, prices and opening levels from tuning, and the quick buy
/// of coins for diamonds. Laid out for a parent at least 1000 x 1300 canvas units (reference
/// pixels), centred in it. The player data must be in the scene.
ShopPageParts BuildShopPage(Engine::Node& parent, const GameTuning& tuning);

/// What the upgrades page is made of.
struct UpgradesPageParts {
    Engine::Node* Page = nullptr;
    /// Coin chance, coin amount, diamond chance.
    std::array<Vantorel::Scripts::UpgradePanel*, 3> Panels{};
    std::array<Engine::Button*, 3> BuyButtons{};
};

/// The upgrades: a column of three panels (icon, name, value, level dots, price button; "MAX"
/// when maxed; a padlock and "Lvl. N" while locked), values and prices from tuning. Each panel's
/// node name is its stored key. Laid out for a parent at least 1000 x 1100 canvas units. The
/// level start applies the panels under the game manager's upgrades node: put the page there.
UpgradesPageParts BuildUpgradesPage(Engine::Node& parent, const GameTuning& tuning);
