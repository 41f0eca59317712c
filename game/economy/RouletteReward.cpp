/*
 * Stops the roulette once and pays its multiplier as flying coins. `Stop` freezes the needle,
 * records the coin total and the extra amount, and hands that amount to `LootManager`; `Landed`
 * later compares the live total with those two records.
 */
#include "game/economy/RouletteReward.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/economy/RouletteManager.h"
#include "game/presentation/GameUtils.h"

namespace Roulette {

void RouletteReward::Stop() {
    if (_stopped || !_roulette || !_roulette->Enabled()) return;
    // `Finish` comes first: with the roulette disabled, its `Update` can no longer change the
    // multiplier read below.
    _roulette->Finish(true);
    _stopped = true;
    _paidMultiplier = _roulette->GetMultiplier();
    const int levelCoins = Vantorel::Scripts::GameData::Instance ? Vantorel::Scripts::GameData::Instance->GameCoins : 0;
    // Read before the extra coins land: they count as coins gained too.
    _levelCoins = levelCoins;
    // The level's coins are already in the balance, so just the surplus is sent: x3 on 40 coins
    // sends 80.
    _extraCoins = _paidMultiplier > 1 && levelCoins > 0 ? (_paidMultiplier - 1) * levelCoins : 0;
    if (_extraCoins > 0) {
        const Engine::Node& from = _from ? *_from : _roulette->GetNode();
        Engine::Vector3 at = from.Position();
        if (Helper::GameUtils::Instance) at = Helper::GameUtils::Instance->WorldToCanvasPosition(at);
        // The position was converted above, hence false: a second conversion would misplace the
        // start.
        Master::LootManager::AddLoot(Master::LootType::Coins, _extraCoins, at, false);
    }
    _onStop.Invoke(_paidMultiplier);
}

bool RouletteReward::Landed() const {
    if (_extraCoins <= 0) return true;
    const auto* data = Vantorel::Scripts::GameData::Instance;
    // With 40 coins and 80 extra, this turns true once the total reaches 120.
    return !data || data->GameCoins >= _levelCoins + _extraCoins;
}

void RouletteReward::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_roulette);
    map.Remap(_from);
    map.Remap(_onStop);
}

} // namespace Roulette
