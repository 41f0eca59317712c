/*
 * Runs a session with its bot until enough levels are recorded or one takes too long, and gathers
 * the results. The constructor puts its own log sink in place and starts the first level; Step
 * then advances one frame at a time. A level is recorded when the recap's buttons appear, and the
 * next begins when the scene's build count changes. Finish adds the totals and puts the former
 * sink back, which the destructor does too if Finish was not called.
 */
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
    // Ranks below the given one add their whole division table, the given rank just the divisions
    // already passed. With tables of 100, 200 and 300, rank 1, division 2 and 50 XP give 600 + 300
    // + 50 = 950.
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
    // The next button showing is the sign of a win, the same one the bot goes by when it picks
    // between next and retry.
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
    // Pending values are ahead of the stored ones here, and XP starts over in a new division, so
    // the gain is a difference of totals. Going from 90 XP in a division of 100 to 20 XP in the
    // next gives 120 - 90 = 30.
    if (const RankAnimator* ranks = RankAnimator::Instance; ranks && ranks->IsDirty()) {
        const long long before = TotalXp(*ranks, std::min(RankAnimator::Rank(), 6),
                                         std::min(RankAnimator::Division(), 4), RankAnimator::XP());
        const long long after = TotalXp(*ranks, ranks->PendingRank(), ranks->PendingDivision(), ranks->PendingXp());
        r.Xp = static_cast<int>(after - before);
    }
    return r;
}

// Counts the boosters bought in the scene of parts and the coins paid for them.
void WatchPurchases(const GameSceneParts& parts, const std::shared_ptr<BotRunner::Purchases>& purchases) {
    *purchases = {};
    for (BoosterButton* button : parts.Boosters) {
        Master::QuickShopItem* price = button ? button->_quickBuy : nullptr;
        if (!price) continue;
        // The listener holds its own share of the counters, so they live as long as it does.
        // Listeners sit on this scene's buttons, which is why a rebuilt scene needs this function
        // called again.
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

BotRunner::BotRunner(GameSession& session, BotRunOptions options)
    : _session(session),
      _options(std::move(options)),
      _previousSink(std::make_shared<Engine::Log::Sink>()),
      _purchases(std::make_shared<Purchases>()),
      _start(std::chrono::steady_clock::now()) {
    // Marking the run closed as well as done makes Step return false, and keeps Finish and Close
    // from installing a previous sink that was never fetched.
    Bot* bot = session.Player();
    if (!bot) {
        _result.Failed = true;
        _result.Failure = "no bot in the session";
        _done = true;
        _closed = true;
        return;
    }
    // Note every error line; pass on warnings and errors (and the rest when asked) to where the
    // log went before.
    *_previousSink = Engine::Log::SetSink(
        [this, previous = _previousSink, echo = _options.EchoInfo](Engine::Log::Level level, std::string_view line) {
            // Errors are noted before the filter below, so the list does not depend on EchoInfo.
            // The sink writes into this runner and must therefore be taken out before the runner
            // is destroyed.
            if (level == Engine::Log::Level::Error) _result.Errors.emplace_back(line);
            if (level == Engine::Log::Level::Info && !echo) return;
            if (*previous)
                (*previous)(level, line);
            else
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    // Step compares against this count to notice a reload, so it must be read before the first
    // Step.
    _build = session.Scene().BuildCount();
    bot->StartLevel();
    WatchPurchases(session.Parts(), _purchases);
    _done = _options.Levels <= 0;
}

BotRunner::~BotRunner() { Close(); }

bool BotRunner::Step() {
    if (_done) return false;
    Bot* bot = _session.Player();
    _session.Step();
    ++_levelFrames;
    ++_result.Frames;
    if (_session.Scene().BuildCount() != _build) {
        // The recap's button reloaded the scene: a new level begins.
        _build = _session.Scene().BuildCount();
        // The frame that rebuilt the scene counts toward the run's total but not toward the new
        // level.
        _levelFrames = 0;
        _recorded = false;
        bot->StartLevel();
        WatchPurchases(_session.Parts(), _purchases);
        // The run ends here, after the last recap's button has reloaded the scene, and not at the
        // moment the last level is recorded. The final level and coins read in Finish are thus
        // those after the reload.
        _done = static_cast<int>(_result.Levels.size()) >= _options.Levels;
        return !_done;
    }
    const GameSceneParts& parts = _session.Parts();
    // The recap stays up for many frames; the flag lets the first of them record the level and the
    // others pass.
    if (!_recorded && parts.RecapButtons && parts.RecapButtons->ActiveInHierarchy()) {
        LevelResult level = Record(_session, _levelFrames);
        level.Shots = bot->Shots();
        level.Boosters = bot->BoostersUsed();
        level.BoostersBought = _purchases->Bought;
        level.CoinsSpent = _purchases->Spent;
        _result.Levels.push_back(level);
        _recorded = true;
        if (_options.OnLevel) _options.OnLevel(level);
    }
    // Time spent in the recap counts too, since the counter is reset by a reload alone. A limit of
    // 1000 fails the run on frame 1001.
    if (_levelFrames > _options.MostFramesPerLevel) {
        _result.Failed = true;
        _result.Failure = fmt::format("level {} did not end within {} frames", Vantorel::Scripts::GameData::Level(),
                                      _options.MostFramesPerLevel);
        _done = true;
    }
    return !_done;
}

// Restores the sink once; later calls do nothing, so Finish followed by the destructor cannot
// overwrite a sink set in between.
void BotRunner::Close() {
    if (_closed) return;
    _closed = true;
    Engine::Log::SetSink(*_previousSink);
}

BotRunResult BotRunner::Finish() {
    if (!_closed) {
        _result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        _result.FinalLevel = GameData::Level();
        _result.FinalCoins = GameData::Coins();
        Close();
        // A failure already noted keeps its reason; logged errors fail a run that otherwise ended
        // well.
        if (!_result.Failed && !_result.Errors.empty()) {
            _result.Failed = true;
            _result.Failure =
                fmt::format("{} error line(s) logged, the first: {}", _result.Errors.size(), _result.Errors.front());
        }
    }
    // Stops further calls of Step from advancing the session. A second Finish returns the same
    // result, with the time not measured again.
    _done = true;
    return _result;
}

// With Levels at zero or below, the first Step returns false and the result holds no levels.
BotRunResult RunBot(GameSession& session, const BotRunOptions& options) {
    BotRunner runner(session, options);
    while (runner.Step()) {}
    return runner.Finish();
}
