// A level played to its end through the real game scene, as a player plays it: the start
// control, then shots aimed with the pointer. One level is won by a single shot, another is
// lost on the danger line; each ends once, and the rewards reach the player's data, the stored
// settings, the analytics report and the recap.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/scene/BoardTemplates.h"
#include "app/scene/GameTuning.h"
#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/RecapLeaderboard.h"
#include "game/progress/RecapPanelStats.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"
#include "tests/support/ShippedTuning.h"

namespace {

using Vantorel::Scripts::GameData;

// A level folder holding one Normal level of the given layout rows (top row first).
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> WriteLevel(const AppTest::TempFolder& folder,
                                                                    const std::vector<std::string>& rows) {
    std::ofstream(folder.Path() / "levels.txt") << "start -1\nskip 0\nlevel Normal Normal None 01.txt\n";
    std::ofstream layout(folder.Path() / "01.txt");
    for (const std::string& row : rows) layout << row << "\n";
    layout.close();
    return AppTest::LoadLevels(folder.Path());
}

class LevelOutcomeTest : public testing::Test {
protected:
    // Every launcher shape is shape; the session is built on the level's rows.
    void Start(const std::vector<std::string>& rows, int shape) {
        GameConfig config;
        config.Levels = WriteLevel(folder, rows);
        config.Tuning = TestSupport::ShippedTuning();
        ASSERT_NE(config.Levels, nullptr);
        session = std::make_unique<GameSession>(config, 540, 960, 21, false);
        parts().Launcher->_usePreset = true;
        parts().Launcher->_blockList = {shape};
        parts().Manager->_onLevelFinish.AddListener([this] { ++finishes; });
        AppTest::Frames(*session, 2);
        AppTest::Tap(*session, *parts().StartOverlay);
        RunUntil([this] { return parts().Launcher->CanShoot; });
    }

    const GameSceneParts& parts() const { return session->Parts(); }

    // Runs frames until done holds, for at most ten seconds of play.
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            AppTest::Frames(*session, 1);
        }
        return done();
    }

    // A player's shot: press above the launcher, drag sideways to column x (world), hold, let go.
    void Shoot(float x) {
        const Engine::Vector3 home = parts().Launcher->GetNode().Position();
        const Engine::Vector3 from = parts().Camera->WorldToScreenPoint({home.x, home.y + 2, 0});
        const Engine::Vector3 to = parts().Camera->WorldToScreenPoint({x, home.y + 2.5f, 0});
        auto frame = [this](const Engine::Vector3& at, bool press, bool release) {
            session->BeginFrame();
            if (press || release)
                Engine::Input::SetPointer(at.x, at.y, press);
            else
                Engine::Input::SetPointerPosition(at.x, at.y);
            session->Tick(1.0f / 60.0f);
        };
        frame(from, true, false);
        for (int i = 1; i <= 4; ++i) frame(from + (to - from) * (static_cast<float>(i) / 4.0f), false, false);
        frame(to, false, false);
        frame(to, false, true);
    }

    int LevelFinishReports(bool completed) const {
        int count = 0;
        for (const Engine::AnalyticsReport& report : env.Analytics().Reports())
            if (report.Type == Engine::AnalyticsReport::Kind::LevelFinish && report.Completed == completed) ++count;
        return count;
    }

    // Whether every result item of the recap shows its win (or its loss) variant.
    bool RecapShows(bool win) const {
        for (const Engine::Node* item : parts().Recap->_recapItems)
            if (item->Child(0)->ActiveSelf() != win || item->Child(1)->ActiveSelf() == win) return false;
        return true;
    }

    // Seconds of game time from the level's end until the recap opens; checks it is not open
    // just before.
    void ExpectRecapAfter(float seconds) {
        const double end = Engine::Time::Now();
        ASSERT_TRUE(RunUntil([&] { return Engine::Time::Now() - end >= seconds - 0.1; }));
        EXPECT_FALSE(parts().Recap->GetNode().ActiveInHierarchy()) << "the recap opened before its delays";
        ASSERT_TRUE(RunUntil([&] { return parts().Recap->GetNode().ActiveInHierarchy(); }));
        EXPECT_NEAR(Engine::Time::Now() - end, seconds, 0.1);
    }

    TestSupport::GameTestEnvironment env;
    AppTest::TempFolder folder;
    std::unique_ptr<GameSession> session;
    int finishes = 0;
};

TEST_F(LevelOutcomeTest, OneShotMeetsTheGoalAndWinsWithItsRewards) {
    Engine::Settings::SetInt("Coins", 100);
    // A red ceiling: a red square shot up under it joins all twelve bubbles in one group.
    Start({"rrrrrrrr"}, ShapeIndex::TetrominoO);
    ASSERT_TRUE(parts().Launcher->CanShoot);
    // The level's goal is six bubbles, whichever slot carries it; every removed bubble drops
    // two coins, so the rewards are exact.
    for (ChallengeRange& range : parts().Goals->_challengeRanges)
        range = {.LimitRange = {6, 6}, .CountMultiplier = {0, 0}, .ExtraStartingLevel = 0, .MaxLimit = {90, 0}};
    parts().Goals->_difficultyMultiplier = {1, 1, 1};
    parts().Goals->GenerateChallenge(0, *parts().Manager->_levelLayout->GetComponent<BubbleArea>(),
                                     Vantorel::LevelMap::LevelDifficulty::Normal);
    ASSERT_EQ(parts().Goals->_currentTypes.size(), 1u);
    parts().Board->_dropChance = 1;
    parts().Board->_dropLoot = {2, 2};

    Shoot(0);
    ASSERT_TRUE(RunUntil([this] { return parts().Board->IsGameOver(); })) << "the shot did not win";
    EXPECT_TRUE(parts().Goals->IsCompleted);
    EXPECT_EQ(finishes, 1);
    ExpectRecapAfter(TestSupport::ShippedTuning()->PreFinishDelay.x + TestSupport::ShippedTuning()->PostFinishDelay.x);
    EXPECT_TRUE(RecapShows(true));
    // The stars still in flight land on their counter.
    AppTest::Frames(*session, 180);

    EXPECT_EQ(parts().Board->GetAllBubbles().size(), 0u);
    // One removal of 12: each bubble scores ceil(10 x 12).
    EXPECT_EQ(parts().Data->Score, 12 * 120);
    // Only the six bubbles the goal needed bring a star; the won level's recap hands the stars
    // on the counter to the leaderboard, whose score counts them up.
    auto* board = parts().Leaderboard;
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunUntil([board] { return !board->IsAnimating(); }));
    const int handed = board->_playerItem->Score;
    EXPECT_GT(handed, 0);
    EXPECT_EQ(handed + parts().Data->Stars, 6);
    EXPECT_NE(Vantorel::Leaderboard::LeaderboardManager::LeaderboardData().find("|You|" + std::to_string(handed)),
              std::string::npos);
    EXPECT_EQ(parts().Data->GameCoins, 24);
    EXPECT_EQ(GameData::Coins(), 124);
    EXPECT_EQ(Engine::Settings::GetInt("Coins", 0), 124);
    EXPECT_EQ(LevelFinishReports(true), 1);
    EXPECT_EQ(LevelFinishReports(false), 0);
    // A win opens the leaderboard recap; the best score is kept all the same.
    EXPECT_NE(dynamic_cast<Vantorel::Recaps::RecapLeaderboard*>(parts().Recap), nullptr);
    EXPECT_EQ(Vantorel::Recaps::RecapPanelStats::BestScore(), 1440);
    EXPECT_EQ(finishes, 1);
}

TEST_F(LevelOutcomeTest, AShotBelowTheDangerLineLosesOnceAndNothingFollows) {
    // Two hanging chains of alternating colours down to the 13th row, one above the danger line.
    std::vector<std::string> rows;
    for (int r = 0; r < 13; ++r) {
        const bool even = r % 2 == 0;
        std::string row = "........";
        row[1] = even ? 'B' : 'Y';
        row[6] = even ? 'Y' : 'B';
        if (r == 0) row = ".b....y.";
        rows.push_back(row);
    }
    ASSERT_EQ(rows.back(), ".B....Y.");
    Start(rows, ShapeIndex::DominoV);
    ASSERT_TRUE(parts().Launcher->CanShoot);

    // Under the chain whose lowest bubble is not the colour of the shot's upper cell, the two
    // cells join nothing, and the lower one comes to rest under the danger line.
    const BlockShape* shot = parts().Launcher->CurrentShape();
    ASSERT_NE(shot, nullptr);
    const BlockBubble* upper = shot->_blocks[0];
    for (const BlockBubble* cell : shot->_blocks)
        if (cell->GetNode().Position().y > upper->GetNode().Position().y) upper = cell;
    const float column = upper->Color() == BubbleColor::Blue ? 2.5f : -2.5f;
    const size_t bubbles = parts().Board->GetAllBubbles().size();
    const BlockShape* waiting = parts().Launcher->NextShape();

    Shoot(column);
    ASSERT_TRUE(RunUntil([this] { return parts().Board->IsGameOver(); })) << "the shot did not lose";
    EXPECT_FALSE(parts().Goals->IsCompleted);
    EXPECT_EQ(parts().Board->GetAllBubbles().size(), bubbles + 2) << "the landing removed bubbles";
    ExpectRecapAfter(TestSupport::ShippedTuning()->PreFinishDelay.y + TestSupport::ShippedTuning()->PostFinishDelay.y);
    EXPECT_TRUE(RecapShows(false));
    // A loss opens the stats recap.
    EXPECT_NE(dynamic_cast<Vantorel::Recaps::RecapPanelStats*>(parts().Recap), nullptr);

    // A second landing under the line and a second end of either kind change nothing.
    Bubble* late = parts().Board->InstantiateNewBubble(&session->Scene().Root(), {-1.5f, -7.5f, 0},
                                                       static_cast<int>(BubbleColor::Red));
    ASSERT_NE(late, nullptr);
    parts().Board->OnNewBubble(late);
    parts().Board->GameOver(true);
    parts().Manager->Finish(true);
    AppTest::Frames(*session, 240);

    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(LevelFinishReports(false), 1);
    EXPECT_EQ(LevelFinishReports(true), 0);
    EXPECT_TRUE(RecapShows(false));
    EXPECT_EQ(parts().Launcher->CurrentShape(), nullptr) << "a shape was loaded after the loss";
    EXPECT_EQ(parts().Launcher->NextShape(), waiting);
    EXPECT_EQ(parts().Data->Score, 0);
    EXPECT_EQ(GameData::Level(), 0);
}

} // namespace
