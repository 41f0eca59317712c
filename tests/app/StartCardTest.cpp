// The start of a level in the assembled scene: which presses start it, and what waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Bubble.h"
#include "game/economy/GameData.h"
#include "game/progress/LevelMap.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

class StartCardTest : public testing::Test {
protected:
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;

    // The scene of stored level (from 0) in a frame of width x height pixels.
    void Open(int level, int width, int height) {
        session.reset();
        Vantorel::Scripts::GameData::Level(level);
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), width, height, 3, false);
        AppTest::Frames(*session, 3);
    }
    const GameSceneParts& parts() const { return session->Parts(); }
    Engine::Node& Play() const { return *parts().StartOverlay; }
    static Engine::Rect ScreenRect(const Engine::Node& node) {
        return node.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    bool Started() const { return !parts().StartOverlay->ActiveInHierarchy(); }
};

TEST_F(StartCardTest, OnlyPlayStartsTheLevel) {
    Open(0, 540, 960);
    ASSERT_FALSE(Started());

    // A press where the pause button stands does not begin the level.
    AppTest::Tap(*session, parts().PauseButton->GetNode());
    EXPECT_FALSE(Started()) << "a press on pause started the level";
    if (parts().PausePanel->ActiveInHierarchy()) AppTest::Tap(*session, parts().ResumeButton->GetNode());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(Started()) << "resuming started the level";

    // A press on the level strip is not Play.
    AppTest::Tap(*session, *parts().LevelMap->_levels);
    EXPECT_FALSE(Started()) << "a press on the strip started the level";

    AppTest::Tap(*session, Play(), 30);
    EXPECT_TRUE(Started());
    EXPECT_TRUE(parts().Launcher->CanShoot);
}

// Before play no booster may start: the board's boosters would pack or clear a board nobody
// plays yet (and, once priced, charge for it).
TEST_F(StartCardTest, NoBoosterStartsBeforePlay) {
    Open(0, 540, 960);
    const size_t bubbles = session->Scene().FindAll<Bubble>().size();
    ASSERT_GT(bubbles, 0u);
    for (BoosterButton* booster : parts().Boosters) {
        EXPECT_FALSE(booster->IsAllowed()) << booster->GetNode().Name();
        booster->Use();
        AppTest::Frames(*session, 60);
        EXPECT_EQ(session->Scene().FindAll<Bubble>().size(), bubbles) << booster->GetNode().Name() << " acted";
    }
    AppTest::Tap(*session, Play(), 30);
    ASSERT_TRUE(Started());
    int allowed = 0;
    for (BoosterButton* booster : parts().Boosters) allowed += booster->IsAllowed();
    EXPECT_EQ(allowed, static_cast<int>(parts().Boosters.size())) << "every booster may start once the level plays";
}

} // namespace
