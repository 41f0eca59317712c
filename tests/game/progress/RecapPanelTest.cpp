// The recap: result items, the score turned into XP, the buttons, the best score and best time,
// and leaving the level through the buttons.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Random.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/RecordingSettingsStore.h"
#include "engine/storage/Settings.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/progress/LevelMap.h"
#include "tests/game/progress/ProgressScene.h"

namespace ProgressTest {
namespace {

using Vantorel::Scripts::GameData;

// Each case scripts one draw, so the factor is fixed: range {1, 3} at 0.25 gives 1 + 0.25 * 2 =
// 1.5, and 5 * 1.5 = 7.5 rounds to 8. Ties go to the even neighbour, which is why 2.5 gives 2 but
// 3.5 gives 4.
TEST(RecapScoreTest, FactorIsDrawnInTheOutcomesRangeAndTheProductRoundsHalfToEven) {
    struct Case {
        Engine::Vector2 win, lose;
        bool isWin;
        int score;
        double unit; // the scripted draw: 0 gives the range's x, 1 its y
        int xp;
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, true, 1200, 0.5, 1200},
        {{0.5f, 0.5f}, {0, 0}, true, 5, 0.5, 2}, // 2.5 rounds down to even
        {{0.5f, 0.5f}, {0, 0}, true, 7, 0.5, 4}, // 3.5 rounds up to even
        {{0.5f, 0.5f}, {0, 0}, true, 3, 0.5, 2}, // 1.5
        {{1, 3}, {0, 0}, true, 5, 0.25, 8},      // factor 1.5: 7.5
        {{1, 3}, {0, 0}, true, 5, 1, 15},
        {{2, 2}, {0.5f, 0.5f}, false, 10, 0.5, 5}, // a loss draws in the loss range
        {{2, 2}, {0.5f, 0.5f}, true, 10, 0.5, 20},
        {{0, 0}, {0, 0}, true, 900, 0.5, 0}, // ranges left as constructed give nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << (c.isWin ? " win" : " loss") << " unit " << c.unit);
        Vantorel::Recaps::RecapPanel panel;
        panel._scoreWinMultiplier = c.win;
        panel._scoreLoseMultiplier = c.lose;
        // The script has to be in place before CorrectScore draws its factor; without it the
        // result would vary within the range.
        Engine::Random::Script({c.unit});
        EXPECT_EQ(panel.CorrectScore(c.score, c.isWin), c.xp);
        // The script belongs to Random itself, not to the panel, so it is cleared before the next
        // case or test can draw from it.
        Engine::Random::ClearScript();
    }
}

TEST(RecapTimeTest, TimeReadsAsMinutesAndSecondsOfAtLeastTwoDigits) {
    struct Case {
        int time;
        const char* text;
    };
    // Minutes are never split into hours: 3600 s reads 60:00, and 6005 s is 100 * 60 + 5, so the
    // minutes simply grow to three digits.
    const Case cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {95, "01:35"}, {3600, "60:00"}, {6005, "100:05"}};
    Engine::Text label;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vantorel::Recaps::RecapPanelStats::SetTimeText(label, c.time);
        EXPECT_EQ(label.GetText(), c.text);
    }
}

TEST(RecapStarsTest, TheScorePerGoalBubbleEarnsOneToThreeStars) {
    struct Case {
        int score, goalBubbles, stars;
    };
    // x is the score per goal bubble for the second star, y for the third. With 40 bubbles the
    // limits are 40 * 80 = 3200 and 40 * 150 = 6000, and reaching a limit exactly is enough. A
    // score of 0 still earns one star, while a bubble count of zero or less earns all three.
    const Engine::Vector2 per{80, 150};
    const Case cases[] = {
        {0, 40, 1},    {3199, 40, 1}, {3200, 40, 2},  // 80 a bubble: the second star
        {5999, 40, 2}, {6000, 40, 3}, {90000, 40, 3}, // 150 a bubble: the third
        {0, 0, 3},                                    // a level without goals
        {100, -5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " for " << c.goalBubbles);
        EXPECT_EQ(RecapPanelStats::StarCount(c.score, c.goalBubbles, per), c.stars);
    }
}

TEST(RecapStarsTest, GoalBubblesAreTheFewestThatMeetEveryGoal) {
    struct Case {
        std::vector<int> targets; // per slot, slot 0: any colour
        int bubbles;
    };
    // The result is the larger of slot 0 and the sum of the other slots. With 12 + 8 = 20 colour
    // bubbles, an any-colour goal of 30 asks for 30 in all, and one of 10 is already covered by
    // the 20.
    const Case cases[] = {
        {{0, 12, 0, 8, 0, 0, 0}, 20},  // colour goals add up
        {{30, 12, 0, 8, 0, 0, 0}, 30}, // the any-colour goal asks more: colour bubbles count there too
        {{10, 12, 0, 8, 0, 0, 0}, 20},
        {{0, 0, 0, 0, 0, 0, 0}, 0},
    };
    Challenge goals;
    RecapPanelStats stats;
    EXPECT_EQ(stats.GoalBubbles(), 0) << "no goals at all";
    // The stats keep a pointer to goals, so goals must outlive the calls below, and each new
    // target list set in the loop is seen without assigning the challenge again.
    stats._challenge = &goals;
    for (const Case& c : cases) {
        goals._currentTarget = c.targets;
        EXPECT_EQ(stats.GoalBubbles(), c.bubbles);
    }
}

class RecapPanelTest : public ProgressScene {
protected:
    // Reads each child's own active flag in child order, so expected lists go by position: in the
    // result items the first child is the win variant and the other two belong to a loss.
    static std::vector<bool> Shown(Engine::Node& item) {
        std::vector<bool> shown;
        for (Engine::Node* child : item.Children()) shown.push_back(child->ActiveSelf());
        return shown;
    }
};

TEST_F(RecapPanelTest, ResultItemsShowTheWinOrTheLossVariants) {
    for (bool isWin : {true, false}) {
        SCOPED_TRACE(isWin ? "win" : "loss");
        // Both outcomes need a scene of their own. The exact match on events below also relies on
        // Build starting with an empty event log, or the loss would read EWEL.
        Build();
        Tick();
        // The listener goes on after Build, because each build brings a new recap, and before
        // OpenRecap, which fires the event.
        recap->_onFinish.AddListener([this] { events += 'E'; });
        OpenRecap(isWin, 10);
        for (Engine::Node* item : items) {
            SCOPED_TRACE(item->Name());
            EXPECT_EQ(Shown(*item),
                      isWin ? (std::vector<bool>{true, false, false}) : (std::vector<bool>{false, true, true}));
        }
        // The recap's own event comes first, then the outcome's.
        EXPECT_EQ(events, isWin ? "EW" : "EL");
    }
}

TEST_F(RecapPanelTest, TheCorrectedScoreIsTheXpGained) {
    // With both ends of the range equal the draw does not matter: 5 * 0.5 = 2.5, which rounds to
    // 2. Fixture settings like this one are made before Build.
    winFactor = {0.5f, 0.5f};
    Build();
    Tick();
    OpenRecap(true, 5);
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"+2"});
    EXPECT_EQ(Ranks().PendingXp(), 2);
}

TEST_F(RecapPanelTest, WithoutARankAnimatorTheButtonsShowAtOnceAndNoRankIsWritten) {
    withRankAnimator = false;
    Build();
    Tick();
    OpenRecap(true, 300);
    EXPECT_TRUE(buttons->ActiveSelf());
    EXPECT_EQ(rankText->GetText(), "");
    recap->RestartLevel();
    Tick();
    // Asks for the key rather than the value, since a stored 0 could not be told from nothing
    // stored.
    EXPECT_FALSE(Engine::Settings::HasKey("XP"));
    EXPECT_EQ(scene->BuildCount(), 2);
}

TEST_F(RecapPanelTest, ButtonsWaitForTheClimb) {
    Build();
    Tick();
    OpenRecap(true, 10);
    EXPECT_FALSE(buttons->ActiveSelf());
    // Even a gain of 10 XP climbs for longer than half a second.
    Run(0.5f);
    EXPECT_FALSE(buttons->ActiveSelf());
    EXPECT_TRUE(RunUntilButtons());
}

// Leaving the level.

TEST_F(RecapPanelTest, NextLevelStoresTheRankAndTheNextLevelAndReloadsIntoItsRecord) {
    // Marks the record of level 1, so that the reload can be seen to pick that record and not
    // level 0 again.
    levels->_levels[1].Difficulty = Vantorel::LevelMap::LevelDifficulty::Hard;
    // The x of each pair is the wait after a win: 1 + 0.5 = 1.5 s in all. The recap is therefore
    // still closed after 1.25 s and open after 1.625 s.
    preFinishDelay = {1, 2};
    postFinishDelay = {0.5f, 3};
    // Arguments are rank, division and XP. A division takes 100 XP, so 90 + 35 = 125 ends in
    // division 1 with 25 XP left over.
    Store(0, 0, 90);
    Build();
    Tick();
    manager->Play();
    GameData::Instance->Score = 35;
    Run(2);
    manager->Finish(true);
    // The recap opens after both waits of a win.
    Run(1.25f);
    EXPECT_FALSE(recap->GetNode().ActiveSelf());
    Run(0.375f);
    ASSERT_TRUE(recap->GetNode().ActiveSelf());
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_EQ(events, "WDF");

    nextButton->Click();
    EXPECT_EQ(RankAnimator::Rank(), 0);
    EXPECT_EQ(RankAnimator::Division(), 1);
    EXPECT_EQ(RankAnimator::XP(), 25);
    EXPECT_EQ(GameData::Level(), 1);
    EXPECT_TRUE(Vantorel::LevelMap::LevelMap::NewLevel);
    // The click has stored everything by now; the rebuilt scene can only be checked after this
    // frame.
    Tick();
    EXPECT_EQ(scene->BuildCount(), 2);
    EXPECT_EQ(manager->_levelData.Difficulty, Vantorel::LevelMap::LevelDifficulty::Hard);
    // The new scene shows the stored rank.
    EXPECT_EQ(VisibleRanks(), std::vector<std::string>{"Bronze"});
    EXPECT_EQ(Display(0)._divisionText->GetText(), "IV");
}

// Going on stores the pending rank before the next level number.
TEST_F(RecapPanelTest, NextLevelStoresTheRankBeforeTheLevel) {
    auto recording = std::make_unique<Engine::RecordingSettingsStore>();
    // Settings takes ownership of the store in the next line, so the reference is taken first. It
    // stays valid until another store is set.
    Engine::RecordingSettingsStore& store = *recording;
    Engine::Settings::SetStore(std::move(recording));
    Store(0, 0, 90);
    Build();
    Tick();
    OpenRecap(true, 35);
    ASSERT_TRUE(RunUntilButtons());
    // Drops the writes recorded during setup and the climb, leaving only those made by the click.
    store.Clear();
    nextButton->Click();
    std::vector<std::string> writes;
    // Other keys may be written as well; only the order of these four matters here.
    for (const std::string& key : store.WrittenKeys())
        if (key == "XP" || key == "Rank" || key == "Division" || key == "Level") writes.push_back(key);
    EXPECT_EQ(writes, (std::vector<std::string>{"XP", "Rank", "Division", "Level"}));
    EXPECT_EQ(GameData::Level(), 1);
}

TEST_F(RecapPanelTest, RestartStoresTheRankAndReplaysTheLevel) {
    // Division 4 is the last of its rank: 50 + 80 = 130 XP fills it and carries over to rank 3,
    // division 0, with 30 XP.
    Store(2, 4, 50);
    Build();
    Tick();
    manager->Play();
    GameData::Instance->Score = 80;
    manager->Finish(false);
    // Nothing opened the recap by hand here, so this run covers the waits after Finish as well as
    // the climb.
    ASSERT_TRUE(RunUntilButtons());
    restartButton->Click();
    EXPECT_EQ(RankAnimator::Rank(), 3);
    EXPECT_EQ(RankAnimator::Division(), 0);
    EXPECT_EQ(RankAnimator::XP(), 30);
    // The level number stays as it was, so the reload plays the same level.
    EXPECT_EQ(GameData::Level(), 0);
    EXPECT_FALSE(Vantorel::LevelMap::LevelMap::NewLevel);
    Tick();
    EXPECT_EQ(scene->BuildCount(), 2);
    EXPECT_EQ(VisibleRanks(), std::vector<std::string>{"Platinum"});
}

TEST_F(RecapPanelTest, LeavingWritesTheRankAndTheLevelAsOneTransaction) {
    struct Case {
        const char* name;
        bool next;
        // The full list of store events, values included: any extra write, or one outside Begin
        // and Commit, fails the case. A restart leaves out Level.
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"next level", true, {"Begin", "XP=25", "Rank=0", "Division=1", "Level=1", "Commit"}},
        {"restart", false, {"Begin", "XP=25", "Rank=0", "Division=1", "Commit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto recording = std::make_unique<Engine::RecordingSettingsStore>();
        Engine::RecordingSettingsStore& store = *recording;
        // A new store for each case keeps the level number written by the first one out of the
        // second.
        Engine::Settings::SetStore(std::move(recording));
        Store(0, 0, 90);
        Build();
        Tick();
        OpenRecap(true, 35);
        ASSERT_TRUE(RunUntilButtons());
        store.Clear();
        (c.next ? nextButton : restartButton)->Click();
        EXPECT_EQ(store.Events(), c.writes);
    }
}

TEST_F(RecapPanelTest, LeavingBeforeTheClimbEndsStoresNothing) {
    Store(0, 3, 20);
    Build();
    Tick();
    // 500 XP is worth five divisions, so even a partly stored climb would show in the values
    // checked below.
    OpenRecap(true, 500);
    Run(0.5f);
    // Called directly because the buttons are still hidden. Leaving this early still reloads the
    // level, but the XP gained is lost.
    recap->RestartLevel();
    Tick();
    EXPECT_EQ(scene->BuildCount(), 2);
    EXPECT_EQ(RankAnimator::Rank(), 0);
    EXPECT_EQ(RankAnimator::Division(), 3);
    EXPECT_EQ(RankAnimator::XP(), 20);
}

// The stats recap.

class RecapStatsTest : public RecapPanelTest {
protected:
    void SetUp() override { withStats = true; }
    /// Plays the level for seconds of game time, ends it with a score, and opens the recap.
    void PlayLevel(bool isWin, int score, float seconds) {
        Build();
        Tick();
        manager->Play();
        // The time between Play and Finish is what the recap shows as the level's time.
        Run(seconds);
        GameData::Instance->Score = score;
        manager->Finish(isWin);
        // The game manager's two waits of 0 s take a frame each.
        for (int i = 0; i < 4 && !recap->GetNode().ActiveSelf(); ++i) Tick();
        // A failed ASSERT only leaves this helper; the calling test still runs its own checks.
        ASSERT_TRUE(recap->GetNode().ActiveSelf());
    }
};

TEST_F(RecapStatsTest, BestScoreIsKeptForAnyOutcome) {
    // Marks a case with no stored best score, which differs from a stored 0: the key must then be
    // absent.
    constexpr int None = INT_MIN;
    struct Case {
        int stored;
        int score;
        bool isWin;
        int best;
        bool fired;
    };
    // Only a strictly higher score is a record, so 1200 against 1200 fires nothing. With no key
    // the best reads as 0, and a first score of 0 does not beat it.
    const Case cases[] = {
        {None, 0, true, 0, false}, // a first level of 0 is no record
        {None, 1200, true, 1200, true},  {1500, 1200, true, 1500, false},
        {1200, 1200, true, 1200, false}, {1000, 1200, false, 1200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " score " << c.score);
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        if (c.stored != None) RecapPanelStats::BestScore(c.stored);
        PlayLevel(c.isWin, c.score, 1);
        EXPECT_EQ(RecapPanelStats::BestScore(), c.best);
        // The key exists only if the case stored it or a record was set; a first score of 0 writes
        // nothing.
        EXPECT_EQ(Engine::Settings::HasKey("BestScore"), c.stored != None || c.fired);
        EXPECT_EQ(events.find('S') != std::string::npos, c.fired);
        EXPECT_EQ(scoreText->GetText(), std::to_string(c.score));
        EXPECT_EQ(bestScoreText->GetText(), std::to_string(c.best));
    }
}

// The outcome's events come first; the new best score and best time follow.
TEST_F(RecapStatsTest, RecordEventsFollowTheOutcomeEvents) {
    PlayLevel(true, 1200, 1);
    EXPECT_EQ(events.substr(0, 3), "WST");
    // Forgets the records of the win; otherwise the second 1200 would only equal the best score
    // and fire no S.
    Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
    PlayLevel(false, 1200, 1);
    // No T follows a loss, because only wins can set a best time.
    EXPECT_EQ(events.substr(0, 2), "LS");
}

TEST_F(RecapStatsTest, BestTimeIsKeptForWinsOnly) {
    constexpr int None = INT_MIN;
    struct Case {
        bool isWin;
        int stored;
        float seconds;
        int best;
        bool fired;
        const char* time;
        const char* bestLabel;
    };
    // A missing best time reads as -1, and a stored -1 counts as none, so 30 s is a record against
    // it. A real best must be beaten: 60 against 60 fires nothing, and a best of 0 stays.
    const Case cases[] = {
        {true, None, 95, 95, true, "01:35", "01:35"},
        {true, -1, 30, 30, true, "00:30", "00:30"},
        {true, 60, 95, 60, false, "01:35", "01:00"},
        {true, 60, 59, 59, true, "00:59", "00:59"},
        {true, 60, 60, 60, false, "01:00", "01:00"},
        {false, None, 30, -1, false, "00:30", "--:--"},
        {false, 60, 30, 60, false, "00:30", "01:00"},
        // A best time of 0 is a record but is not shown: the label keeps its text.
        {true, None, 0, 0, true, "00:00", "--:--"},
        {true, 0, 10, 0, false, "00:10", "--:--"},
        // Half seconds round to even.
        {true, None, 2.5f, 2, true, "00:02", "00:02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isWin ? "win" : "loss") << " stored " << c.stored << " played "
                                        << c.seconds);
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        if (c.stored != None) RecapPanelStats::BestTime(c.stored);
        PlayLevel(c.isWin, 10, c.seconds);
        EXPECT_EQ(RecapPanelStats::BestTime(), c.best);
        EXPECT_EQ(events.find('T') != std::string::npos, c.fired);
        EXPECT_EQ(timeText->GetText(), c.time);
        // The dashes are the label's initial text, which remains whenever the best time is not
        // above 0.
        EXPECT_EQ(bestTimeText->GetText(), c.bestLabel);
    }
}

TEST_F(RecapStatsTest, StatsShowTheLevelsGainsAndTheXpUsesTheCorrectedScore) {
    winFactor = {2, 2};
    Build();
    Tick();
    GameData::Instance->GameCoins = 12;
    GameData::Instance->GameDiamonds = 3;
    OpenRecap(true, 40);
    // The recap shows and records the raw score of 40; the factor of 2 only goes into the XP, 40 *
    // 2 = 80.
    EXPECT_EQ(scoreText->GetText(), "40");
    EXPECT_EQ(bestScoreText->GetText(), "40");
    EXPECT_EQ(coinsText->GetText(), "12");
    EXPECT_EQ(diamondsText->GetText(), "3");
    EXPECT_EQ(RecapPanelStats::BestScore(), 40);
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"+80"});
}

} // namespace
} // namespace ProgressTest
