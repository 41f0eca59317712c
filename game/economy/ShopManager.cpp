/*
 * Fills a shop tab from its parallel authored lists when it wakes, and later takes the payment
 * when one of its `ShopItem` buttons calls `BuyItem`.
 */
#include "game/economy/ShopManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/economy/GameData.h"
#include "game/economy/ShopItem.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

namespace Master {

using Vantorel::Scripts::CurrencyType;

std::string_view CurrencyName(CurrencyType currency) {
    switch (currency) {
    case CurrencyType::Coins: return "Coins";
    case CurrencyType::Diamonds: return "Diamonds";
    }
    return {};
}

void ShopManager::Awake() {
    const int count = static_cast<int>(_icons.size());
    // Visibility is settled before the items are collected, as the search below is asked to leave
    // out inactive ones.
    Helper::Utils::SetChildrenVisible(GetNode(), false, count);
    const std::vector<ShopItem*> items = GetNode().GetComponentsInChildren<ShopItem>(false);
    // A tab with fewer costs or levels than icons sets up only the items it has numbers for.
    const size_t shown = std::min({items.size(), _icons.size(), _costs.size(), _levels.size()});
    // Entries pair up by position: 6 items and icons with 4 costs and 6 levels set up the first 4
    // items.
    for (size_t i = 0; i < shown; ++i) items[i]->Setup(_icons[i], _currency, _costs[i], _levels[i]);
}

void ShopManager::BuyItem(int cost) {
    Engine::Log::Info(Engine::Format("Buy {0} {1}", cost, CurrencyName(_currency)));
    // Spending is an addition of the negated price, so a cost of 50 adds -50.
    Vantorel::Scripts::GameData::Instance->AddCurrency(_currency, -cost);
    Audio::PlaySound(_itemSound);
}

} // namespace Master
