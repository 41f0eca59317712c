#include "game/progress/RecapLeaderboard.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/presentation/Utils.h"
#include "game/progress/LeaderboardManager.h"

namespace Vantorel::Recaps {

using Vantorel::Leaderboard::LeaderboardManager;

void RecapLeaderboard::LoadRecap(bool isWin) {
    RecapPanel::LoadRecap(isWin);
    const auto* data = Vantorel::Scripts::GameData::Instance;
    const int stars = data ? data->Stars : 0;
    // Each star piece takes its share off the total only as it lands, so `CalculateScore`,
    // which runs right after, still sees them all.
    if (_starsPivot) Master::LootManager::AddLoot(Master::LootType::Stars, -stars, _starsPivot->Position(), true);
    LeaderboardManager* board = LeaderboardManager::Instance;
    if (!board) return;
    if (_leaderboardParent) Helper::Utils::SetPanelParent(board->GetNode(), *_leaderboardParent);
    if (isWin || _alwaysClimb) board->GainStars(stars);
}

int RecapLeaderboard::CalculateScore(bool /*isWin*/) {
    const auto* data = Vantorel::Scripts::GameData::Instance;
    return (data ? data->Stars : 0) * _scorePerStar;
}

void RecapLeaderboard::RemapReferences(const Engine::CloneMap& map) {
    RecapPanel::RemapReferences(map);
    map.Remap(_leaderboardParent);
    map.Remap(_starsPivot);
}

} // namespace Vantorel::Recaps
