// The recap of the assembled scene after a win: the stars the score earned, the badges of new
// bests, and the rank's label and praise while the XP bar fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/progress/RecapPanelStats.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Recaps::RecapPanelStats;

class RecapSceneTest : public testing::Test {
protected:
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
    const GameSceneParts& parts() const { return session->Parts(); }
    RecapPanelStats& Stats() const { return *parts().Recap->GetNode().GetComponent<RecapPanelStats>(); }

    // Plays the first level until the board is up, then wins it with score and goals of
    // goalBubbles bubbles of one colour, and runs until the recap is open.
    void Win(int score, int goalBubbles) {
        session.reset();
        // The stats recap's look after a win.
        GameConfig config = AppTest::ShippedConfig();
        config.LeaderboardRecapAfterWin = false;
        session = std::make_unique<GameSession>(config, 540, 960, 3, false);
        AppTest::Tap(*session, *parts().StartOverlay, 30);
        std::vector<int>& targets = parts().Goals->_currentTarget;
        std::fill(targets.begin(), targets.end(), 0);
        targets[1] = goalBubbles;
        parts().Data->Score = score;
        parts().Board->GameOver(true);
        for (int i = 0; i < 300 && !parts().Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
        ASSERT_TRUE(parts().Recap->GetNode().ActiveInHierarchy());
    }

    int StarsShown() const {
        int shown = 0;
        for (const Engine::Node* star : Stats()._starMarks) shown += star->ActiveInHierarchy();
        return shown;
    }

    // The shown rank display.
    Vantorel::Ranks::RankManager* ShownRank() const {
        Engine::Node* ranks = parts().Ranks->_ranks;
        for (int i = 0; i < ranks->ChildCount(); ++i)
            if (ranks->Child(i)->ActiveSelf()) return ranks->Child(i)->GetComponent<Vantorel::Ranks::RankManager>();
        return nullptr;
    }

    static Engine::Rect ScreenRect(const Engine::Node& node) {
        return node.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }
};

TEST_F(RecapSceneTest, AWinShowsTheStarsItsScoreEarnedAgainstTheGoals) {
    // Per goal bubble, the second star from x and the third from y.
    const Engine::Vector2 per = AppTest::ShippedConfig().Tuning->StarScorePerGoal;
    struct Case {
        float perGoal; // score per goal bubble
        int stars;
    };
    for (const Case c : {Case{per.x * 0.5f, 1}, Case{per.x, 2}, Case{(per.x + per.y) * 0.5f, 2}, Case{per.y * 2, 3}}) {
        SCOPED_TRACE(c.perGoal);
        Win(static_cast<int>(c.perGoal * 40), 40);
        ASSERT_EQ(Stats()._starMarks.size(), 3u);
        EXPECT_EQ(StarsShown(), c.stars);
    }
}

TEST_F(RecapSceneTest, ANewBestTimeGetsItsBadgeAsANewBestScoreDoes) {
    Engine::Settings::SetInt("BestScore", 1'000'000);
    Win(500, 40);
    Engine::Node& stats = *Stats()._bestTimeText->GetNode().Parent()->Parent();
    EXPECT_FALSE(stats.Find("NewBest")->ActiveSelf()) << "the score beat no best";
    EXPECT_TRUE(stats.Find("NewBestTime")->ActiveSelf()) << "the first won time is a best";
}

TEST_F(RecapSceneTest, WhileTheBarFillsTheLabelNamesTheDivisionTheEmblemShowsAndPraiseLeavesTheRankInView) {
    // Bronze V, a little short of Bronze IV: the gain climbs a division or two.
    Vantorel::Ranks::RankAnimator::Set(700, 0, 0);
    Win(6000, 40);
    Engine::Text* label = parts().Recap->_rankText;
    ASSERT_NE(label, nullptr);
    Engine::Node& texts = *parts().Canvas->GetNode().Find("Texts");
    const std::vector<std::string> words = GameTuning::NiceWords();
    std::vector<std::string> seen;
    int praised = 0;
    int behind = 0; // frames in a row the label has not caught up with the display

    for (int frame = 0; frame < 400 && !parts().RecapButtons->ActiveInHierarchy(); ++frame) {
        // The buttons come once the roulette, after the climb, is stopped too.
        parts().RouletteStopButton->Click();
        AppTest::Frames(*session, 1);
        const Vantorel::Ranks::RankManager* shown = ShownRank();
        ASSERT_NE(shown, nullptr);
        // The climb moves the display on after the label's update: the next frame catches up.
        behind = label->GetText() == shown->GetRank() ? 0 : behind + 1;
        ASSERT_LE(behind, 1) << "frame " << frame << ": the label says " << label->GetText() << ", the emblem "
                             << shown->GetRank();
        if (seen.empty() || seen.back() != label->GetText()) seen.push_back(label->GetText());
        // No praise word covers the rank's name, its division or the label.
        for (const Engine::Text* text : texts.GetComponentsInChildren<Engine::Text>()) {
            if (std::find(words.begin(), words.end(), text->GetText()) == words.end()) continue;
            ++praised;
            const Engine::Rect praise = ScreenRect(text->GetNode());
            EXPECT_FALSE(Overlap(praise, ScreenRect(shown->_rankText->GetNode()))) << text->GetText();
            EXPECT_FALSE(Overlap(praise, ScreenRect(shown->_divisionText->GetNode()))) << text->GetText();
            EXPECT_FALSE(Overlap(praise, ScreenRect(label->GetNode()))) << text->GetText();
        }
    }
    EXPECT_TRUE(parts().RecapButtons->ActiveInHierarchy());
    EXPECT_GT(seen.size(), 1u) << "the climb never moved the rank on";
    EXPECT_GT(praised, 0) << "no promotion was praised";
}

} // namespace
