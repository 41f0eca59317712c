// The tab bar, the focus mask, the on-screen cursor and the review rule, driven through the
// pointer as a player drives them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PositionConstraint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/GameData.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Cursor.h"
#include "game/presentation/FocusMask.h"
#include "game/presentation/MultiPanels.h"
#include "game/presentation/ReviewRequester.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Scripts::MultiPanels;

// Shared base of the UI tests. Derived fixtures add their nodes through the assemble callback of
// Build, then Frame and Tap feed the scene pointer states.
class ScreenHelpersTest : public testing::Test {
protected:
    // Input is reached through static calls, so its state outlives a test. Resetting it before and
    // after keeps a pointer left down by one test from counting as held in the next.
    ScreenHelpersTest() { Engine::Input::Reset(); }
    ~ScreenHelpersTest() override { Engine::Input::Reset(); }

    // Derived fixtures fill their pointers inside assemble, so read those only after Build
    // returns. The closing frame, with the pointer up at the origin, gives the new components one
    // tick before the first check.
    void Build(std::function<void(Engine::Scene&, Engine::Node& canvas)> assemble) {
        scene = std::make_unique<Engine::Scene>("Helpers", [assemble](Engine::Scene& s) {
            s.CreateNode("Events").AddComponent<Engine::EventSystem>();
            s.CreateNode("Audio").AddComponent<Master::Audio>();
            Engine::Canvas& canvas = Engine::CreateCanvas(s, "Canvas");
            assemble(s, canvas.GetNode());
        });
        scene->MakeActive();
        scene->Build();
        Frame(0, 0, false);
    }
    // BeginFrame comes before SetPointer, so the new state belongs to this frame and a fresh press
    // can be told from a held pointer. The tick then lets the components react.
    void Frame(float x, float y, bool down) {
        Engine::Input::BeginFrame();
        Engine::Input::SetPointer(x, y, down);
        scene->Tick(1.0f / 60);
    }
    void Tap(float x, float y) {
        Frame(x, y, true);
        Frame(x, y, false);
    }
    // Counts only one-shots of the clip named Tab, the name BuildTabs gives the button sound, so
    // other sounds do not disturb the tally.
    int Clicks() const {
        int n = 0;
        for (const auto& shot : env.Sound().OneShots) n += shot.ClipName == "Tab" ? 1 : 0;
        return n;
    }

    // Declared before scene, so the scene is destroyed first and its components still have the
    // environment while they go.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
};

// Three tabs along the bottom (screen x 180, 540, 900 at y 100), two panels of three pages.
class MultiPanelsTest : public ScreenHelpersTest {
protected:
    // The bar sits 860 below the canvas centre, which is (540, 960) on the screen, hence y 100.
    // Tab i lies -360 + 360 * i from that centre: 180, 540 and 900. A hiddenTab of -1 matches no
    // index, so all three stay active.
    void BuildTabs(int defaultTab, bool reorder = false, int hiddenTab = -1) {
        Build([=, this](Engine::Scene& s, Engine::Node& canvas) {
            Engine::Node& bar =
                Engine::CreateUiNode(canvas, "Bar", {.AnchoredPosition = {0, -860}, .SizeDelta = {1080, 200}});
            for (int i = 0; i < 3; ++i) {
                Engine::Node& tab =
                    Engine::CreateUiNode(bar, "Tab" + std::to_string(i),
                                         {.AnchoredPosition = {-360.0f + 360.0f * i, 0}, .SizeDelta = {300, 160}});
                Engine::AddImage(tab);
                tab.AddComponent<Engine::Button>()->SetTargetGraphic(tab.GetComponent<Engine::Image>());
                tab.AddComponent<Engine::Animator>();
                // Done before MultiPanels is added further down, so the component meets the tab
                // already inactive.
                if (i == hiddenTab) tab.SetActive(false);
            }
            for (int p = 0; p < 2; ++p) {
                Engine::Node& panel = Engine::CreateUiNode(canvas, "Panel" + std::to_string(p));
                for (int i = 0; i < 3; ++i) Engine::CreateUiNode(panel, "Page" + std::to_string(i));
                panels.push_back(&panel);
            }
            tabs = s.CreateNode("Tabs").AddComponentWith<MultiPanels>([&](MultiPanels& m) {
                m._default = defaultTab;
                m._buttons = &bar;
                m._animate = true;
                m._reorder = reorder;
                m._panels = panels;
                m._buttonSound = {.Clip = Engine::AudioClip::Create("Tab", 8000, 1, std::vector<float>(80, 0.1f)),
                                  .Volume = 1};
            });
        });
    }
    std::vector<bool> Shown(int panel) const {
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) shown.push_back(panels[static_cast<size_t>(panel)]->Child(i)->ActiveSelf());
        return shown;
    }
    std::vector<Engine::Node*> panels;
    MultiPanels* tabs = nullptr;
};

// Covers both ways a tab gets selected: the default is applied without a sound, a press plays one.
// Either way the selected button stops being interactable and both panels open the page with its
// index.
TEST_F(MultiPanelsTest, TheDefaultTabIsShownSilentlyAndAPressSwitchesWithASound) {
    BuildTabs(1);
    ASSERT_EQ(tabs->_menuButtons.size(), 3u);
    EXPECT_EQ(Shown(0), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Shown(1), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(tabs->_menuButtons[1]->Interactable());
    EXPECT_TRUE(tabs->_menuButtons[0]->Interactable());
    EXPECT_TRUE(tabs->_menuButtons[1]->GetNode().GetComponent<Engine::Animator>()->GetBool("Selected"));
    EXPECT_EQ(Clicks(), 0);

    Tap(180, 100);
    EXPECT_EQ(Shown(0), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Shown(1), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(tabs->_menuButtons[0]->Interactable());
    EXPECT_TRUE(tabs->_menuButtons[1]->Interactable());
    EXPECT_FALSE(tabs->_menuButtons[1]->GetNode().GetComponent<Engine::Animator>()->GetBool("Selected"));
    EXPECT_EQ(Clicks(), 1);

    // The selected tab cannot be pressed again.
    Tap(180, 100);
    EXPECT_EQ(Clicks(), 1);
    Tap(900, 100);
    EXPECT_EQ(Shown(0), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Clicks(), 2);
}

// Later siblings are drawn over earlier ones, so with _reorder set the selected button becomes the
// bar's last child. Tab0 sits at place 2 before the tap, so places and tab indices already differ
// when Tab1 is pressed, and page 1 must still open.
TEST_F(MultiPanelsTest, ReorderDrawsTheSelectedTabLast) {
    BuildTabs(0, true);
    Engine::Node& bar = *tabs->_buttons;
    EXPECT_EQ(bar.Child(2)->Name(), "Tab0");
    Tap(540, 100);
    EXPECT_EQ(bar.Child(2)->Name(), "Tab1");
    // Tab indices stay with the buttons, not with their places.
    EXPECT_TRUE(panels[0]->Child(1)->ActiveSelf());
}

// The hidden tab is also the default. Its pages open and its button is made non-interactable, but
// Selected stays false, unlike on an active tab. Were inactive buttons skipped when collecting,
// the one at x 900 would become tab 1 and the tap would open the wrong page.
TEST_F(MultiPanelsTest, AHiddenTabKeepsItsIndexAndItsAnimatorIsLeftAlone) {
    BuildTabs(1, false, 1);
    ASSERT_EQ(tabs->_menuButtons.size(), 3u);
    EXPECT_EQ(Shown(0), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(tabs->_menuButtons[1]->Interactable());
    EXPECT_FALSE(tabs->_menuButtons[1]->GetNode().GetComponent<Engine::Animator>()->GetBool("Selected"));
    // The third button is still tab 2.
    Tap(900, 100);
    EXPECT_EQ(Shown(1), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(tabs->_menuButtons[2]->GetNode().GetComponent<Engine::Animator>()->GetBool("Selected"));
    EXPECT_EQ(Clicks(), 1);
}

// The focus mask over a target in the middle of the screen.
class FocusMaskTest : public ScreenHelpersTest {
protected:
    // The target is a plain scene node, not a canvas child, and its world position serves directly
    // as a screen place. The constraint has to exist before FocusMask, which is handed a pointer
    // to it.
    void BuildMask() {
        Build([this](Engine::Scene& s, Engine::Node& canvas) {
            target = &s.CreateNode("Target");
            target->SetPosition({300, 700, 0});
            maskNode = &Engine::CreateUiNode(canvas, "Mask", {.SizeDelta = {200, 200}});
            auto* constraint = maskNode->AddComponent<Engine::PositionConstraint>();
            maskNode->AddComponentWith<FocusMask>([&](FocusMask& m) {
                m._positionConstraint = constraint;
                m._focusTarget = target;
            });
        });
    }
    Engine::Node* target = nullptr;
    Engine::Node* maskNode = nullptr;
};

TEST_F(FocusMaskTest, FollowsItsTargetUntilTheFirstPress) {
    BuildMask();
    EXPECT_FLOAT_EQ(maskNode->Position().x, 300);
    EXPECT_FLOAT_EQ(maskNode->Position().y, 700);
    target->SetPosition({500, 400, 0});
    Frame(0, 0, false);
    EXPECT_FLOAT_EQ(maskNode->Position().x, 500);
    EXPECT_TRUE(maskNode->ActiveSelf());
}

struct PressAt {
    const char* where;
    float x, y;
};

// Uses WithParamInterface because FocusMaskTest already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class FocusMaskPress : public FocusMaskTest, public testing::WithParamInterface<PressAt> {};

TEST_P(FocusMaskPress, HiddenAtTheFirstPressAnywhere) {
    BuildMask();
    Frame(GetParam().x, GetParam().y, false); // moving without a press does nothing
    EXPECT_TRUE(maskNode->ActiveSelf());
    Frame(GetParam().x, GetParam().y, true);
    EXPECT_FALSE(maskNode->ActiveSelf());
    EXPECT_FALSE(maskNode->GetComponent<FocusMask>()->Enabled());
}

// The mask must go wherever the press lands. The corner case presses where Build left the pointer,
// so there the press alone, without any movement, hides it.
INSTANTIATE_TEST_SUITE_P(Places, FocusMaskPress,
                         testing::Values(PressAt{"on its target", 300, 700}, PressAt{"far from it", 1000, 1800},
                                         PressAt{"corner", 0, 0}));

// The cursor on an overlay canvas.
class CursorTest : public ScreenHelpersTest {
protected:
    // The listener counts Click triggers in clicks, while Clicked is a flag the tests read from
    // the animator. It is attached before Cursor is added, so no trigger is missed.
    void BuildCursor(bool alwaysUpdate, bool visible) {
        Build([=, this](Engine::Scene&, Engine::Node& canvas) {
            Engine::Node& node = Engine::CreateUiNode(canvas, "Cursor", {.SizeDelta = {80, 80}});
            animator = node.AddComponent<Engine::Animator>();
            animator->OnParameter("Click").AddListener([this](float) { ++clicks; });
            cursor = node.AddComponentWith<Helper::Cursor>([&](Helper::Cursor& c) {
                c._cursorAnimator = animator;
                c._alwaysUpdate = alwaysUpdate;
                c._cursorVisiblity = visible;
                c._cursorState = Engine::CursorLockMode::Confined;
            });
        });
    }
    Engine::Vector3 At() const { return cursor->GetNode().Position(); }
    Engine::Animator* animator = nullptr;
    Helper::Cursor* cursor = nullptr;
    int clicks = 0;
};

// With alwaysUpdate off the position is written only while the pointer is held. Holding at (200,
// 300) and then (250, 350) moves the cursor but raises Click just once, at the start of the press;
// the release at (600, 900) clears Clicked without moving it.
TEST_F(CursorTest, SetsTheSystemPointerAndStaysWhereTheFingerLastWas) {
    BuildCursor(false, false);
    EXPECT_FALSE(Engine::Input::CursorVisible());
    EXPECT_EQ(Engine::Input::CursorLock(), Engine::CursorLockMode::Confined);

    Frame(200, 300, true);
    EXPECT_TRUE(animator->GetBool("Clicked"));
    Frame(250, 350, true);
    EXPECT_FLOAT_EQ(At().x, 250);
    EXPECT_FLOAT_EQ(At().y, 350);
    Frame(600, 900, false); // released here: the cursor stays at the last held place
    EXPECT_FALSE(animator->GetBool("Clicked"));
    Frame(700, 1000, false);
    EXPECT_FLOAT_EQ(At().x, 250);
    EXPECT_FLOAT_EQ(At().y, 350);
    EXPECT_EQ(clicks, 1);
    Tap(10, 10);
    EXPECT_EQ(clicks, 2);
}

// With alwaysUpdate on, the position no longer depends on a press, but Click still does, so clicks
// stays at 0.
TEST_F(CursorTest, AlwaysUpdateFollowsWithoutAPress) {
    BuildCursor(true, true);
    EXPECT_TRUE(Engine::Input::CursorVisible());
    Frame(640, 480, false);
    EXPECT_FLOAT_EQ(At().x, 640);
    EXPECT_FLOAT_EQ(At().y, 480);
    EXPECT_EQ(clicks, 0);
}

// The review rule.

struct ReviewCase {
    int level;
    // 0 stands for no request made yet; the test then skips the write.
    int requestLevel;
    bool canReview;
};

class ReviewRule : public testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewRule, AtLeastTenLevelsSinceTheLastRequest) {
    TestSupport::GameTestEnvironment env;
    const ReviewCase c = GetParam();
    Vantorel::Scripts::GameData::Level(c.level);
    if (c.requestLevel) Vantorel::Scripts::ReviewRequester::RequestLevel(c.requestLevel);
    EXPECT_EQ(Vantorel::Scripts::ReviewRequester::CanReview(), c.canReview);
}

// Without a request the count starts from 0, so 9 fails and 10 passes. With one at level 12, 21 is
// only 9 levels on and fails, while 22 is exactly 10 on and passes.
INSTANTIATE_TEST_SUITE_P(Levels, ReviewRule,
                         testing::Values(ReviewCase{0, 0, false}, ReviewCase{9, 0, false}, ReviewCase{10, 0, true},
                                         ReviewCase{21, 12, false}, ReviewCase{22, 12, true}));

// RequestReview checks the rule itself. At level 5 it leaves neither a log line nor a stored key;
// at 12 it logs once and stores 12, which moves the next allowed level to 22.
TEST(ReviewRequest, RecordsTheLevelAndWaitsTenMore) {
    TestSupport::GameTestEnvironment env;
    Engine::LogCapture log;
    using Vantorel::Scripts::ReviewRequester;
    Vantorel::Scripts::GameData::Level(5);
    ReviewRequester::RequestReview();
    EXPECT_FALSE(log.Contains("Requesting review"));
    EXPECT_FALSE(Engine::Settings::HasKey("RequestLevel"));

    Vantorel::Scripts::GameData::Level(12);
    ReviewRequester::RequestReview();
    EXPECT_EQ(log.Count("Requesting review"), 1);
    EXPECT_EQ(Engine::Settings::GetInt("RequestLevel", 0), 12);
    EXPECT_FALSE(ReviewRequester::CanReview());
    Vantorel::Scripts::GameData::Level(21);
    ReviewRequester::RequestReview();
    EXPECT_EQ(log.Count("Requesting review"), 1);
    Vantorel::Scripts::GameData::Level(22);
    EXPECT_TRUE(ReviewRequester::CanReview());
}

} // namespace
