// The switch and the start control answer a press that reaches them through the UI, the way a
// player's finger does.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/GameStarter.h"
#include "game/presentation/SettingButton.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

// Drives the real input path: a pointer state is set, the scene ticks, and the event system finds
// the control under the pointer. No Audio exists here, so the switch must also work without one.
class PressTest : public testing::Test {
protected:
    PressTest() {
        // Input is static state shared by all tests, so it is reset before and after each one.
        Engine::Input::Reset();
        _scene = std::make_unique<Engine::Scene>("Press", [this](Engine::Scene& s) {
            s.CreateNode("Events").AddComponent<Engine::EventSystem>();
            Engine::Canvas& canvas = Engine::CreateCanvas(s, "Canvas");
            // The switch on the left half of the screen, the start control on the right.
            Engine::Node& left = Engine::CreateUiNode(canvas.GetNode(), "Sound switch",
                                                      {.AnchoredPosition = {-270, 0}, .SizeDelta = {400, 400}});
            Engine::AddImage(left);
            soundSwitch = left.AddComponentWith<Vantorel::Scripts::SettingButton>(
                [](Vantorel::Scripts::SettingButton& b) { b._setting = Vantorel::Scripts::Setting::Sound; });
            Engine::Node& right = Engine::CreateUiNode(canvas.GetNode(), "Start",
                                                       {.AnchoredPosition = {270, 0}, .SizeDelta = {400, 400}});
            Engine::AddImage(right);
            starter = right.AddComponent<Master::GameStarter>();
            starter->_onStart.AddListener([this] { ++starts; });
        });
        _scene->Build();
        // A first frame with the pointer up, so that the next one with it down counts as a new
        // press.
        Frame(0, 0, false);
    }
    ~PressTest() override { Engine::Input::Reset(); }

    // The order matters: the frame is opened, the pointer is set, and only then does the tick let
    // the controls see it.
    void Frame(float x, float y, bool down) {
        Engine::Input::BeginFrame();
        Engine::Input::SetPointer(x, y, down);
        _scene->Tick(1.0f / 60);
    }
    void Tap(float x, float y) {
        Frame(x, y, true);
        Frame(x, y, false);
    }

    TestSupport::GameTestEnvironment _env;
    std::unique_ptr<Engine::Scene> _scene;
    Vantorel::Scripts::SettingButton* soundSwitch = nullptr;
    Master::GameStarter* starter = nullptr;
    int starts = 0;
};

// With a screen 1080 wide and 1920 high, the switch's centre lies at 540 - 270 = 270 across and
// 960 up. Each press flips once, and the release adds nothing.
TEST_F(PressTest, APressFlipsTheSwitchAndAnotherFlipsItBack) {
    EXPECT_FALSE(soundSwitch->IsEnabled());
    Frame(270, 960, true);
    EXPECT_EQ(Engine::Settings::GetInt("Sound", -1), 1) << "the press itself flips it, not the release";
    Frame(270, 960, false);
    Tap(270, 960);
    EXPECT_EQ(Engine::Settings::GetInt("Sound", -1), 0);
    EXPECT_EQ(starts, 0);
}

// The start control's centre is at 540 + 270 = 810. The missing key shows that the press did not
// reach the switch as well.
TEST_F(PressTest, APressOnTheStartControlRaisesItsEvent) {
    Tap(810, 960);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Engine::Settings::HasKey("Sound"));
    Tap(540, 100); // on nothing
    EXPECT_EQ(starts, 1);
}

} // namespace
