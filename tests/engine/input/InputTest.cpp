// Pointer edges per frame and touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace {

// What the primary button looks like to a frame: d down this frame, h held, u up this frame.
std::string Edges() {
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "d";
    if (Input::GetMouseButton(0)) s += "h";
    if (Input::GetMouseButtonUp(0)) s += "u";
    return s.empty() ? "-" : s;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, EdgesLastOneFrame) {
    std::vector<std::string> frames;
    Input::BeginFrame();
    frames.push_back(Edges());
    Input::BeginFrame();
    Input::SetPointer(100, 200, true);
    frames.push_back(Edges());
    Input::BeginFrame();
    frames.push_back(Edges());
    Input::BeginFrame();
    Input::SetPointer(120, 200, false);
    frames.push_back(Edges());
    Input::BeginFrame();
    frames.push_back(Edges());
    EXPECT_EQ(frames, (std::vector<std::string>{"-", "dh", "h", "u", "-"}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{120, 200, 0}));
}

TEST_F(InputTest, TwoChangesInOneFrameAreSpreadOverTwoFrames) {
    std::vector<std::string> frames;
    // A tap faster than a frame.
    Input::BeginFrame();
    Input::SetPointer(10, 10, true);
    Input::SetPointer(10, 10, false);
    frames.push_back(Edges());
    Input::BeginFrame();
    frames.push_back(Edges());
    // A release and a new press in one frame.
    Input::BeginFrame();
    Input::SetButton(0, true);
    frames.push_back(Edges());
    Input::BeginFrame();
    Input::SetButton(0, false);
    Input::SetButton(0, true);
    frames.push_back(Edges());
    Input::BeginFrame();
    frames.push_back(Edges());
    Input::BeginFrame();
    frames.push_back(Edges());
    EXPECT_EQ(frames, (std::vector<std::string>{"dh", "u", "dh", "u", "dh", "h"}));
}

// What a key looks like to a frame, in the same letters.
std::string KeyEdges(KeyCode key) {
    std::string s;
    if (Input::GetKeyDown(key)) s += "d";
    if (Input::GetKey(key)) s += "h";
    if (Input::GetKeyUp(key)) s += "u";
    return s.empty() ? "-" : s;
}

TEST_F(InputTest, KeysHaveEdgesOfOneFrameAndAQuickTapIsSpreadOverTwo) {
    std::vector<std::string> z, ctrl;
    Input::BeginFrame();
    Input::SetKey(KeyCode::LeftControl, true);
    Input::SetKey(KeyCode::Z, true);
    Input::SetKey(KeyCode::Z, false);
    z.push_back(KeyEdges(KeyCode::Z));
    ctrl.push_back(KeyEdges(KeyCode::LeftControl));
    EXPECT_TRUE(Input::ControlHeld());
    Input::BeginFrame();
    z.push_back(KeyEdges(KeyCode::Z));
    ctrl.push_back(KeyEdges(KeyCode::LeftControl));
    Input::BeginFrame();
    Input::SetKey(KeyCode::LeftControl, false);
    z.push_back(KeyEdges(KeyCode::Z));
    ctrl.push_back(KeyEdges(KeyCode::LeftControl));
    EXPECT_EQ(z, (std::vector<std::string>{"dh", "u", "-"}));
    EXPECT_EQ(ctrl, (std::vector<std::string>{"dh", "h", "u"}));
    EXPECT_FALSE(Input::ControlHeld());
    // Keys are their own, apart from the buttons; out-of-range keys are ignored.
    EXPECT_EQ(KeyEdges(KeyCode::Y), "-");
    EXPECT_EQ(Edges(), "-");
    Input::SetKey(KeyCode::None, true);
    Input::SetKey(KeyCode::Count, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    Input::SetKey(KeyCode::S, true);
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
}

TEST_F(InputTest, OtherButtonsAreTheirOwn) {
    Input::BeginFrame();
    Input::SetButton(1, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(7)); // no such button
    Input::SetButton(7, true);
}

TEST_F(InputTest, TheFirstFingerIsThePointer) {
    Input::BeginFrame();
    Input::TouchDown(4, 100, 100);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Edges(), "dh");
    Input::BeginFrame();
    Input::TouchDown(9, 500, 500); // a second finger does not move the pointer
    Input::TouchMove(4, 150, 120);
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::MousePosition(), (Vector3{150, 120, 0}));
    Input::BeginFrame();
    Input::TouchUp(4);
    // A lifted finger still counts in the frame it was lifted.
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Edges(), "u");
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    Input::TouchMove(9, 600, 600); // the remaining finger does not take over the pointer
    EXPECT_EQ(Input::MousePosition(), (Vector3{150, 120, 0}));
    EXPECT_EQ(Edges(), "-");
}

// Notes, in Update, LateUpdate and each fixed step, what the pointer looked like.
class InputReader : public Behaviour<InputReader> {
public:
    std::vector<std::string>* Journal = nullptr;
    void FixedUpdate() override { Journal->push_back("fixed:" + Edges()); }
    void Update() override { Journal->push_back("update:" + Edges()); }
    void LateUpdate() override { Journal->push_back("late:" + Edges()); }
};

TEST_F(InputTest, EveryPartOfATickSeesTheFramesEdges) {
    Time::Reset();
    std::vector<std::string> journal;
    Scene scene("Input");
    scene.Build();
    scene.CreateNode("Reader").AddComponentWith<InputReader>([&](InputReader& r) { r.Journal = &journal; });
    // Three frames of 0.04 s (two fixed steps each): press, drag, release.
    auto frame = [&](auto feed) {
        Input::BeginFrame();
        feed();
        scene.Tick(0.04f);
    };
    frame([] { Input::SetPointer(10, 20, true); });
    frame([] { Input::SetPointerPosition(30, 40); });
    frame([] { Input::SetButton(0, false); });
    // Both fixed steps of a frame see the same edges as the frame's updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed:dh", "fixed:dh", "update:dh", "late:dh", //
                                                 "fixed:h", "fixed:h", "update:h", "late:h",     //
                                                 "fixed:u", "fixed:u", "update:u", "late:u"}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{30, 40, 0}));
    Input::BeginFrame(); // a frame with no event has no edge
    EXPECT_EQ(Edges(), "-");
}

} // namespace
