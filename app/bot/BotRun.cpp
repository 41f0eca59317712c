#include "app/bot/BotRun.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "app/bot/Bot.h"
#include "app/session/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/economy/GameData.h"
#include "game/economy/QuickShopItem.h"
#include "game/economy/RouletteReward.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/shooter/BoosterButton.h"

namespace {

using Vantorel::Ranks::RankAnimator;
using Vantorel::Ranks::RankManager;
using Vantorel::Scripts::GameData;

// XP climbed from the lowest rank to (rank, division, xp), by the rank displays' tables.
long long TotalXp(const RankAnimator& ranks, int rank, int division, int xp) {
    long long total = xp;
    if (!ranks._ranks) return total;
    for (int r = 0; r <= rank && r < ranks._ranks->ChildCount(); ++r) {
        const auto* manager = ranks._ranks->Child(r)->GetComponent<RankManager>();
        if (!manager) continue;
        const auto& table = manager->GetDivisions();
        const int upto = r < rank ? static_cast<int>(table.size()) : std::min(division, static_cast<int>(table.size()));
        for (int d = 0; d < upto; ++d) total += table[static_cast<size_t>(d)];
    }
    return total;
}

LevelResult Record(const GameSession& session, std::uint64_t frames) {
    const GameSceneParts& parts = session.Parts();
    LevelResult r;
    r.StoredLevel = GameData::Level();
    if (parts.Manager && parts.Manager->_levelList) {
        const auto& list = *parts.Manager->_levelList;
        r.Record = list.RecordIndex(r.StoredLevel);
    }
    r.Won = parts.NextButton && parts.NextButton->GetNode().ActiveInHierarchy();
    r.Frames = frames;
    if (GameData* data = parts.Data) {
        r.Score = data->Score;
        r.Stars = data->Stars;
        // After a win the recap hands the level's stars to the leaderboard, off their counter.
        if (const auto* board = parts.Leaderboard; board && board->LastGain() > 0) r.Stars = board->LastGain();
        r.CoinsGained = data->GameCoins;
    }
    if (parts.RouletteReward && parts.RouletteReward->Stopped()) r.Multiplier = parts.RouletteReward->PaidMultiplier();
    if (const RankAnimator* ranks = RankAnimator::Instance; ranks && ranks->IsDirty()) {
        const long long before = TotalXp(*ranks, std::min(RankAnimator::Rank(), 6),
                                         std::min(RankAnimator::Division(), 4), RankAnimator::XP());
        const long long after = TotalXp(*ranks, ranks->PendingRank(), ranks->PendingDivision(), ranks->PendingXp());
        r.Xp = static_cast<int>(after - before);
    }
    return r;
}

// Counts the boosters bought in the scene of parts and the coins paid for them.
struct Purchases {
    int Bought = 0;
    int Spent = 0;
};
void WatchPurchases(const GameSceneParts& parts, const std::shared_ptr<Purchases>& purchases) {
    *purchases = {};
    for (BoosterButton* button : parts.Boosters) {
        Master::QuickShopItem* price = button ? button->_quickBuy : nullptr;
        if (!price) continue;
        price->_onBuy.AddListener(price, [purchases](Master::QuickShopItem* item) {
            ++purchases->Bought;
            purchases->Spent += item->_cost;
        });
    }
}

} // namespace

int BotRunResult::Wins() const {
    int wins = 0;
    for (const LevelResult& level : Levels) wins += level.Won ? 1 : 0;
    return wins;
}

BotRunResult RunBot(GameSession& session, const BotRunOptions& options) {
    BotRunResult result;
    Bot* bot = session.Player();
    if (!bot) {
        result.Failed = true;
        result.Failure = "no bot in the session";
        return result;
    }
    // Note every error line; pass on warnings and errors (and the rest when asked) to where the
    // log went before.
    auto previous = std::make_shared<Engine::Log::Sink>();
    *previous = Engine::Log::SetSink(
        [&result, previous, echo = options.EchoInfo](Engine::Log::Level level, std::string_view line) {
            if (level == Engine::Log::Level::Error) result.Errors.emplace_back(line);
            if (level == Engine::Log::Level::Info && !echo) return;
            if (*previous)
                (*previous)(level, line);
            else
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    const auto start = std::chrono::steady_clock::now();
    Engine::Scene& scene = session.Scene();
    int build = scene.BuildCount();
    std::uint64_t levelFrames = 0;
    bool recorded = false;
    bot->StartLevel();
    auto purchases = std::make_shared<Purchases>();
    WatchPurchases(session.Parts(), purchases);

    while (static_cast<int>(result.Levels.size()) < options.Levels || recorded) {
        session.Step();
        ++levelFrames;
        ++result.Frames;
        if (scene.BuildCount() != build) {
            // The recap's button reloaded the scene: a new level begins.
            build = scene.BuildCount();
            levelFrames = 0;
            recorded = false;
            bot->StartLevel();
            WatchPurchases(session.Parts(), purchases);
            if (static_cast<int>(result.Levels.size()) >= options.Levels) break;
            continue;
        }
        const GameSceneParts& parts = session.Parts();
        if (!recorded && parts.RecapButtons && parts.RecapButtons->ActiveInHierarchy()) {
            LevelResult level = Record(session, levelFrames);
            level.Shots = bot->Shots();
            level.Boosters = bot->BoostersUsed();
            level.BoostersBought = purchases->Bought;
            level.CoinsSpent = purchases->Spent;
            result.Levels.push_back(level);
            recorded = true;
            if (options.OnLevel) options.OnLevel(level);
        }
        if (levelFrames > options.MostFramesPerLevel) {
            result.Failed = true;
            result.Failure = fmt::format("level {} did not end within {} frames", Vantorel::Scripts::GameData::Level(),
                                         options.MostFramesPerLevel);
            break;
        }
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.FinalLevel = GameData::Level();
    result.FinalCoins = GameData::Coins();
    Engine::Log::SetSink(*previous);
    if (!result.Failed && !result.Errors.empty()) {
        result.Failed = true;
        result.Failure =
            fmt::format("{} error line(s) logged, the first: {}", result.Errors.size(), result.Errors.front());
    }
    return result;
}
