/*
 * Limits review requests by player level, comparing the current level with the one stored at the
 * last request.
 */
#include "game/presentation/ReviewRequester.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/economy/GameData.h"

namespace Vantorel::Scripts {

int ReviewRequester::RequestLevel() { return Engine::Settings::GetInt("RequestLevel", 0); }

void ReviewRequester::RequestLevel(int level) { Engine::Settings::SetInt("RequestLevel", level); }

// With a request stored at level 5, level 14 gives 9 > 9, false, and level 15 gives 10 > 9, true.
bool ReviewRequester::CanReview() { return GameData::Level() - RequestLevel() > LevelsGap - 1; }

void ReviewRequester::RequestReview() {
    if (!CanReview()) return;
    Engine::Log::Info("Requesting review");
    RequestLevel(GameData::Level());
}

} // namespace Vantorel::Scripts
