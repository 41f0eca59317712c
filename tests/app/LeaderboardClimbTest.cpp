// The leaderboard in the real scene: a won level's stars reach the stored board however the
// recap is left (Next at once, a restart from the pause panel mid-climb, a climb run to its
// end), and over twenty bot levels the stored score is the sum of the stars handed over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/bot/BotRun.h"
#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RecapPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Leaderboard::LeaderboardManager;
using Vantorel::Leaderboard::LeaderItem;

// The player's stored score, or -1 without a record of the player.
int StoredPlayerScore() {
    const std::string data = LeaderboardManager::LeaderboardData();
    const size_t at = data.find("|You|");
    if (at == std::string::npos) return -1;
    return std::stoi(data.substr(at + 5));
}

// The rows of the board as it would be stored: the shown rows in list order.
std::string ShownBoard(const LeaderboardManager& board) {
    std::string data;
    for (Engine::Node* child : board._players->Children()) {
        if (!child->ActiveSelf()) continue;
        const auto* row = child->GetComponent<LeaderItem>();
        if (!data.empty()) data += ",";
        data += Engine::Format("{0}|{1}|{2}|{3}", row->Order, row->Flag, row->Name, row->Score);
    }
    return data;
}

class LeaderboardClimbTest : public testing::Test {
protected:
    /// A session on a fresh save whose board has the player (score 90) three rows below a top
    /// of 100, so a level's stars climb.
    void Begin() {
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        std::string data;
        const int scores[] = {100, 98, 95, 90, 50, 40, 30, 20, 10, 0};
        for (int i = 0; i < 10; ++i) {
            if (i > 0) data += ",";
            data += Engine::Format("{0}|{1}|{2}|{3}", 1000 + i, i % 8,
                                   i == 3 ? "You" : "Rival" + std::string(1, 'a' + i), scores[i]);
        }
        LeaderboardManager::LeaderboardData(data);
        LeaderboardManager::LeaderboardDate(Engine::Clock::Now().ToString());
        GameConfig config = AppTest::ShippedConfig();
        config.AutoPlay = true;
        session = std::make_unique<GameSession>(config, 540, 960, 7, false);
        AppTest::Frames(*session, 30);
        ASSERT_EQ(parts().Leaderboard->_playerItem->Score, 90);
    }
    /// Wins the level with stars on the counter and runs until the recap is open.
    void WinWithStars(int stars) {
        parts().Data->AddScore(2000);
        parts().Data->AddStars(stars);
        parts().Board->GameOver(true);
        for (int i = 0; i < 600 && !parts().Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
        ASSERT_TRUE(parts().Recap->GetNode().ActiveInHierarchy());
        ASSERT_TRUE(parts().Leaderboard->IsAnimating()) << "the recap started no climb";
        ASSERT_EQ(parts().Leaderboard->LastGain(), stars);
    }
    /// Steps until the scene has been built again.
    bool RunUntilReloaded() {
        const int build = session->Scene().BuildCount();
        for (int i = 0; i < 10 && session->Scene().BuildCount() == build; ++i) AppTest::Frames(*session, 1);
        return session->Scene().BuildCount() != build;
    }
    const GameSceneParts& parts() const { return session->Parts(); }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_F(LeaderboardClimbTest, NextAtTheFirstFrameTheButtonsShowKeepsTheStars) {
    Begin();
    WinWithStars(30);
    for (int i = 0; i < 1200 && !parts().RecapButtons->ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
    ASSERT_TRUE(parts().RecapButtons->ActiveInHierarchy());
    ASSERT_TRUE(parts().Leaderboard->IsAnimating()) << "the climb ended before the buttons showed";
    parts().NextButton->OnClick().Invoke();
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(StoredPlayerScore(), 120);
    EXPECT_EQ(parts().Leaderboard->_playerItem->Score, 120);
    EXPECT_EQ(Vantorel::Scripts::GameData::Level(), 1);
}

TEST_F(LeaderboardClimbTest, ARestartFromThePausePanelDuringTheClimbKeepsTheStars) {
    Begin();
    WinWithStars(30);
    AppTest::Frames(*session, 50); // into the climb's count-up
    ASSERT_TRUE(parts().Leaderboard->IsAnimating());
    // The recap covers the pause button; the window losing focus pauses over it.
    parts().Manager->Pause();
    AppTest::Frames(*session, 2);
    ASSERT_TRUE(parts().PausePanel->ActiveInHierarchy());
    Engine::Button* restart = nullptr;
    for (Engine::Button* button : parts().PausePanel->GetComponentsInChildren<Engine::Button>())
        if (button->GetNode().Name() == "Restart") restart = button;
    ASSERT_NE(restart, nullptr);
    const int build = session->Scene().BuildCount();
    AppTest::Tap(*session, restart->GetNode());
    AppTest::Frames(*session, 2);
    ASSERT_NE(session->Scene().BuildCount(), build) << "the restart did not reload";
    EXPECT_EQ(StoredPlayerScore(), 120);
    EXPECT_EQ(Vantorel::Scripts::GameData::Level(), 0);
}

TEST_F(LeaderboardClimbTest, AClimbRunToItsEndStoresTheBoardAsShown) {
    Begin();
    WinWithStars(30);
    LeaderboardManager* board = parts().Leaderboard;
    for (int i = 0; i < 1200 && board->IsAnimating(); ++i) AppTest::Frames(*session, 1);
    ASSERT_FALSE(board->IsAnimating());
    EXPECT_EQ(board->_playerItem->Score, 120);
    EXPECT_LT(board->_playerItem->Order, 1003) << "the player passed nobody";
    EXPECT_EQ(LeaderboardManager::LeaderboardData(), ShownBoard(*board));
    // Leaving now stores nothing new.
    const std::string stored = LeaderboardManager::LeaderboardData();
    parts().NextButton->OnClick().Invoke();
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(LeaderboardManager::LeaderboardData(), stored);
}

TEST_F(LeaderboardClimbTest, TheRecapsBoardRankBarAndDialDoNotOverlap) {
    Begin();
    WinWithStars(30);
    auto rect = [](const Engine::Node& node) { return node.GetComponent<Engine::RectTransform>()->ScreenRect(); };
    auto overlap = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    };
    const Engine::Node* shown = nullptr;
    for (Engine::Node* rank : parts().Ranks->_ranks->Children())
        if (rank->ActiveSelf()) shown = rank;
    ASSERT_NE(shown, nullptr);
    const Engine::Node* card = parts().Recap->_scoreSlider->GetNode().Parent()->Parent();
    const Engine::Node* dial = card->Find("Roulette/Dial");
    ASSERT_NE(dial, nullptr);
    struct Part {
        const char* name;
        Engine::Rect rect;
    };
    const Part parts_[] = {
        {"list", rect(*parts().Leaderboard->_players->Parent())},
        {"rank badge", rect(*shown->Find("Badge"))},
        {"rank name", rect(*shown->Find("Name"))},
        {"XP bar", rect(parts().Recap->_scoreSlider->GetNode())},
        {"dial", rect(*dial)},
    };
    for (size_t i = 0; i < std::size(parts_); ++i)
        for (size_t j = i + 1; j < std::size(parts_); ++j)
            EXPECT_FALSE(overlap(parts_[i].rect, parts_[j].rect)) << parts_[i].name << " and " << parts_[j].name;
}

TEST(LeaderboardBotTest, TwentyBotLevelsStoreTheSumOfTheStarsHandedOver) {
    TestSupport::GameTestEnvironment env;
    // A slow board: the bot presses Next as soon as it can, so every climb is cut short.
    GameConfig config = AppTest::ShippedConfig();
    auto slow = std::make_shared<GameTuning>(*config.Tuning);
    slow->LeaderboardScoreSeconds = 20;
    slow->LeaderboardClimbSeconds = 20;
    config.Tuning = slow;
    GameSession session(config, 540, 960, 3, true);
    long long handed = 0;
    int leftMidClimb = 0;
    BotRunOptions options;
    options.Levels = 20;
    options.OnLevel = [&](const LevelResult&) {
        const LeaderboardManager* board = session.Parts().Leaderboard;
        ASSERT_NE(board, nullptr);
        handed += board->LastGain();
        leftMidClimb += board->IsAnimating() ? 1 : 0;
    };
    const BotRunResult result = RunBot(session, options);
    ASSERT_FALSE(result.Failed) << result.Failure;
    ASSERT_GT(result.Wins(), 0);
    EXPECT_GT(handed, 0);
    EXPECT_GT(leftMidClimb, 0) << "no level was left while the board still moved";
    EXPECT_EQ(StoredPlayerScore(), handed);
}

} // namespace
