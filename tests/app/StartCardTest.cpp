// The start card of the assembled scene: what a press on it does, and where it sits.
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
    Engine::Node& Card() const { return *parts().StartOverlay->Find("Card"); }
    static Engine::Rect ScreenRect(const Engine::Node& node) {
        return node.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    bool Started() const { return !parts().StartOverlay->ActiveInHierarchy(); }
};

TEST_F(StartCardTest, ButtonsOverTheCardKeepTheirPressesAndAPressElsewhereStarts) {
    Open(0, 540, 960);
    ASSERT_FALSE(Started());

    // The pause button pauses, and the level has not begun behind the pause panel.
    AppTest::Tap(*session, parts().PauseButton->GetNode());
    EXPECT_TRUE(parts().PausePanel->ActiveInHierarchy());
    EXPECT_FALSE(Started()) << "a press on pause started the level";
    AppTest::Tap(*session, parts().ResumeButton->GetNode());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(Started()) << "resuming started the level";

    // A booster button (idle before play) keeps its press too.
    for (BoosterButton* booster : parts().Boosters) {
        AppTest::Tap(*session, booster->GetNode());
        EXPECT_FALSE(Started()) << "a press on booster " << booster->GetNode().Name() << " started the level";
    }

    // A press on the card itself starts.
    AppTest::Tap(*session, Card(), 30);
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
    AppTest::Tap(*session, Card(), 30);
    ASSERT_TRUE(Started());
    int allowed = 0;
    for (BoosterButton* booster : parts().Boosters) allowed += booster->IsAllowed();
    EXPECT_EQ(allowed, static_cast<int>(parts().Boosters.size())) << "every booster may start once the level plays";
}

// The level's bubbles on the screen, as circles' bounding boxes.
std::vector<Engine::Rect> BubbleBoxes(Engine::Scene& scene) {
    std::vector<Engine::Rect> boxes;
    const Engine::Camera* camera = Engine::Camera::Main();
    for (const Bubble* bubble : scene.FindAll<Bubble>()) {
        const Engine::Vector3 p = bubble->GetNode().Position();
        const Engine::Vector3 low = camera->WorldToScreenPoint({p.x - 0.45f, p.y - 0.45f, 0});
        const Engine::Vector3 high = camera->WorldToScreenPoint({p.x + 0.45f, p.y + 0.45f, 0});
        boxes.push_back(Engine::Rect::MinMax({low.x, low.y}, {high.x, high.y}));
    }
    return boxes;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

TEST_F(StartCardTest, TheCardAndItsCallLeaveTheLevelsBubblesInView) {
    struct Case {
        int level; // stored, from 0
        int width, height;
    };
    // The first level (three rows), a hard one, the fullest very hard one (twelve rows), on a
    // tall, a normal and a wide frame.
    const Case cases[] = {{0, 540, 1200}, {7, 540, 1200}, {32, 540, 1200}, {32, 540, 960}, {32, 1000, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level + 1 << " at " << c.width << "x" << c.height);
        Open(c.level, c.width, c.height);
        const std::vector<Engine::Rect> bubbles = BubbleBoxes(session->Scene());
        ASSERT_GT(bubbles.size(), 10u);
        const Engine::Rect card = ScreenRect(Card());
        const Engine::Rect tap = ScreenRect(*parts().StartOverlay->Find("Tap"));
        int covered = 0;
        for (const Engine::Rect& bubble : bubbles) covered += Overlap(card, bubble) || Overlap(tap, bubble);
        EXPECT_EQ(covered, 0) << "of " << bubbles.size() << " bubbles";
        // And the call stays above the booster bar.
        EXPECT_GT(tap.YMin(), ScreenRect(*parts().Boosters.front()->GetNode().Parent()).YMax() - 1);
    }
}

TEST_F(StartCardTest, TheCardHasNoEmptyRowOnANormalLevelAndTheBadgeOnAHardOne) {
    struct Case {
        int level;
        bool badge;
    };
    for (const Case c : {Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE(c.level + 1);
        Open(c.level, 540, 960);
        Engine::Node& card = Card();
        EXPECT_EQ(card.Find("Difficulty") != nullptr, c.badge);
        // The card's rows, top to bottom: nothing but its padding is left empty.
        std::vector<Engine::Rect> rows;
        for (const Engine::Node* child : card.Children()) rows.push_back(ScreenRect(*child));
        std::sort(rows.begin(), rows.end(), [](const Engine::Rect& a, const Engine::Rect& b) { return a.YMax() > b.YMax(); });
        const Engine::Rect box = ScreenRect(card);
        // 40 reference pixels at this frame's scale (the card is 210 reference pixels tall).
        const float padding = 40 * box.height / 210;
        float edge = box.YMax();
        for (const Engine::Rect& row : rows) {
            EXPECT_LT(edge - row.YMax(), padding) << "an empty band above a row";
            edge = std::min(edge, row.YMin());
        }
        EXPECT_LT(edge - box.YMin(), padding) << "an empty band at the bottom";
    }
}

} // namespace
