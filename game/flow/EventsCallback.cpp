/*
 * Forwards level events to analytics, reading the level number and coins when each event fires.
 */
#include "game/flow/EventsCallback.h"

#include <string>

#include "engine/storage/Analytics.h"
#include "game/economy/GameData.h"

namespace Master {

namespace {

using Vantorel::Scripts::GameData;

// Must run before the stored level advances, or the result is filed under the next level. Without
// game data the score is 0.
void ReportFinish(bool completed) {
    const int coins = GameData::Instance ? GameData::Instance->GameCoins : 0;
    Engine::Analytics::LevelFinish(completed, static_cast<double>(coins), std::to_string(GameData::Level()));
}

} // namespace

void EventsCallback::OnLevelStart() { Engine::Analytics::LevelStart(std::to_string(GameData::Level())); }

void EventsCallback::OnLevelComplete() { ReportFinish(true); }

void EventsCallback::OnLevelFail() { ReportFinish(false); }

} // namespace Master
