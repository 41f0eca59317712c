// The window builds a frame only when something drawn may have changed: a resting screen builds
// none, a change of any drawn thing builds the next one, and a skipped frame always equals the
// frame that building it would have given.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

// Steps a game session frame by frame and holds two draw lists against each other: kept, which
// BuildFrameIfChanged may leave as it was, and one built afresh for comparison. Frame() makes that
// comparison, Settle() repeats it until a frame is skipped, and the parameterised tests then apply
// one change to the resting screen and expect the next call to rebuild. Open() must come before
// the other helpers, because session starts out null. The members are public so that the change
// functions, which are plain lambdas, can reach the session.
class FrameRedrawTest : public testing::Test {
public:
    void Open(bool bot = false) {
        Vantorel::Scripts::GameData::Level(3);
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), 540, 960, 7, bot);
        AppTest::Frames(*session, 2);
    }
    // One frame as the window runs it; whether it built. A frame it skips must equal the frame
    // built afresh: skipping never hides a change.
    bool Frame() {
        session->Step();
        // kept carries over from call to call. On a skip it still holds the last list that was
        // built, so comparing it with fresh shows whether the skip was justified.
        const bool built = session->BuildFrameIfChanged(kept);
        Engine::DrawList fresh;
        session->BuildFrame(fresh);
        EXPECT_EQ(kept, fresh) << "frame " << session->Frames() << (built ? " (built)" : " (skipped)");
        return built;
    }
    // Frames until one builds nothing (a screen at rest; the breathing buttons and character
    // change only now and then); false when every one of them built.
    bool Settle(int frames = 120) {
        // One skipped frame counts as rest, so the screen may well build again later. Every frame
        // run here also goes through the comparison in Frame().
        for (int i = 0; i < frames; ++i)
            if (!Frame()) return true;
        return false;
    }
    template <class T>
    T& First() {
        T* found = session->Scene().FindFirst<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Declared before session so that it is destroyed after it: members go in reverse order, and
    // the session may still use the environment while it shuts down.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
    Engine::DrawList kept;
};

TEST_F(FrameRedrawTest, TheStartScreenAndThePausePanelAtRestBuildMostFramesNotAtAll) {
    Open();
    int built = 0;
    // Frame() returns a bool, so the sum counts built frames. Fewer than 120 out of 240 means that
    // more than half were skipped, while the lower bound fails a screen that has stopped moving.
    for (int i = 0; i < 240; ++i) built += Frame();
    EXPECT_LT(built, 120) << "of 240 frames of the start screen";
    EXPECT_GT(built, 4) << "the Play button breathes";

    AppTest::Tap(*session, *session->Parts().StartOverlay);
    // These frames do not touch kept, so the first Frame() after the pause has to catch up with
    // the whole change from start screen to pause panel.
    AppTest::Frames(*session, 180);
    ASSERT_NE(Master::GameManager::Instance, nullptr);
    Master::GameManager::Instance->Pause();
    built = 0;
    for (int i = 0; i < 240; ++i) built += Frame();
    EXPECT_LT(built, 120) << "of 240 frames of the pause panel";
}

TEST_F(FrameRedrawTest, EveryFrameOfPlayIsTheFrameBuiltAfresh) {
    Open(true);
    // The result is ignored because the check sits inside Frame(). It does not stop the test, so
    // later mismatches are reported too.
    for (int i = 0; i < 1500; ++i) Frame();
}

struct Change {
    const char* name;
    std::function<void(FrameRedrawTest&)> apply;
};

// Adds the parameter through WithParamInterface, since TestWithParam would bring in a second
// testing::Test base beside the fixture's own.
class FrameRedrawChanges : public FrameRedrawTest, public testing::WithParamInterface<Change> {};

TEST_P(FrameRedrawChanges, AChangeOfAnythingDrawnBuildsTheNextFrame) {
    Open();
    ASSERT_TRUE(Settle()) << "the start screen comes to rest";
    const Engine::DrawList before = kept;
    // No Step() runs between the change and the build, so a rebuild can come from the change alone
    // and not from an animation that happened to move on.
    GetParam().apply(*this);
    EXPECT_TRUE(session->BuildFrameIfChanged(kept));
    EXPECT_NE(kept, before);
}

Engine::Renderer& Drawn(FrameRedrawTest& t) {
    // A sprite or box of the scenery in view, whose colour shows.
    for (Engine::Renderer* r : t.session->Scene().FindAll<Engine::Renderer>())
        if (r->Look() != Engine::RenderLook::Circle && r->GetNode().Position().y > -3 && r->GetNode().Position().y < 3)
            return *r;
    return t.First<Engine::Renderer>();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameRedrawChanges,
    testing::Values(Change{"NodeMoved",
                           [](FrameRedrawTest& t) {
                               Engine::Node& n = t.First<Engine::Text>().GetNode();
                               n.SetLocalPosition(n.LocalPosition() + Engine::Vector3{7, 0, 0});
                           }},
                    Change{"TextChanged",
                           [](FrameRedrawTest& t) {
                               auto& text = t.First<Engine::Text>();
                               text.SetText(text.GetText() + "!");
                           }},
                    Change{"GraphicColour",
                           [](FrameRedrawTest& t) { t.First<Engine::Image>().SetColor(Engine::Color::Hex(0x123456)); }},
                    Change{"RendererColour",
                           [](FrameRedrawTest& t) { Drawn(t).SetColor(Engine::Color::Hex(0x00FF00)); }},
                    Change{"RendererOutlineWidth",
                           [](FrameRedrawTest& t) {
                               Engine::Renderer& r = Drawn(t);
                               r.SetOutline(r.Outline() + 3, r.OutlineColor());
                           }},
                    Change{"RendererSwitchedOff", [](FrameRedrawTest& t) { Drawn(t).SetEnabled(false); }},
                    Change{"SharedMaterial",
                           [](FrameRedrawTest& t) {
                               Engine::Renderer& r = Drawn(t);
                               // A colour override would stand in front of the material's colour,
                               // so it goes first and lets the new material show.
                               r.ClearColorOverride();
                               r.SetSharedMaterial(Engine::Material::Create("Probe", Engine::Color::Hex(0xFF00FF)));
                           }},
                    Change{"CameraBackground",
                           [](FrameRedrawTest&) {
                               Engine::Camera::Main()->SetClearFlags(Engine::CameraClear::SolidColor);
                               Engine::Camera::Main()->SetBackgroundColor(Engine::Color::Hex(0xABCDEF));
                           }},
                    Change{"FogColour",
                           [](FrameRedrawTest&) {
                               // Fog is switched on first because its colour has no effect on the
                               // picture while it is off.
                               Engine::RenderSettings::SetFog(true);
                               Engine::RenderSettings::SetFogColor(Engine::Color::Hex(0xFEDCBA));
                           }},
                    Change{"FrameSize", [](FrameRedrawTest& t) { t.session->SetFrameSize(600, 960); }}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

} // namespace
