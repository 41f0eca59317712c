#pragma once
// A test base for the launcher: the shared scene fixture with its launcher, an audio player with
// named clips (so each sound can be counted), and helpers to load the first shape and aim.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/presentation/Audio.h"
#include "game/shooter/Shooter.h"
#include "tests/support/GameTestEnvironment.h"
#include "tests/support/SceneFixture.h"

namespace LauncherTesting {

inline constexpr float Eps = 1e-3f;

/// Two rows of four colours with anchors on top: every shape colour comes from these.
inline const Rows DefaultRows{"bbyyrrgg", "BBYYRRGG"};

inline Engine::AudioClipPtr NamedClip(const std::string& name) {
    return Engine::AudioClip::Create(name, 8000, 1, std::vector<float>(8, 0.1f));
}

/// The colours of a shape's cells, in cell order.
inline std::vector<BubbleColor> CellColors(const BlockShape& shape) {
    std::vector<BubbleColor> colors;
    for (const BlockBubble* block : shape._blocks) colors.push_back(block->Color());
    return colors;
}

class LauncherTest : public ::testing::Test {
protected:
    /// Builds the scene with the launcher; configure sets its authored fields before it wakes,
    /// more adds anything else to the scene.
    void Make(const std::function<void(Shooter&)>& configure = {},
              const std::function<void(SceneFixture&)>& more = {}) {
        // One board at a time: the next scene's board publishes itself only once this one is gone.
        f.reset();
        SceneFixtureOptions options;
        options.WithLauncher = true;
        options.Customize = [configure, more](SceneFixture& fixture) {
            Engine::Scene& scene = fixture.GetScene();
            scene.CreateNode("Audio").AddComponentWith<Master::Audio>(
                [](Master::Audio& audio) { audio._buttonSound = {.Clip = NamedClip("button"), .Volume = 1}; });
            Shooter& shooter = *fixture.Launcher();
            shooter._shootSound = {.Clip = NamedClip("shoot"), .Volume = 1};
            shooter._cancelSound = {.Clip = NamedClip("cancel"), .Volume = 1};
            if (configure) configure(shooter);
            if (more) more(fixture);
        };
        f = std::make_unique<SceneFixture>(std::move(options));
    }

    /// Takes a layout onto the board and steps until the first shape is in the launcher.
    void Load(const Rows& rows = DefaultRows) {
        f->SetupLayout(rows);
        f->Seconds(0.3f);
        ASSERT_TRUE(S().CanShoot);
        ASSERT_NE(S().CurrentShape(), nullptr);
    }

    /// Presses at world and holds the pointer there for a few frames (physics steps move the
    /// launcher only after the press frame).
    void PressAndHold(const Engine::Vector3& world, int frames = 4) {
        f->PointerDown(world);
        for (int i = 0; i < frames; ++i) f->PointerMove(world);
    }
    /// Moves the held pointer to world for a few frames.
    void Drag(const Engine::Vector3& world, int frames = 4) {
        for (int i = 0; i < frames; ++i) f->PointerMove(world);
    }

    /// How many times the clip of that name played.
    int Played(std::string_view clip) {
        int count = 0;
        for (const auto& shot : env.Sound().OneShots)
            if (shot.ClipName == clip) ++count;
        return count;
    }

    Shooter& S() const { return *f->Launcher(); }
    Engine::Node& Launcher() const { return S().GetNode(); }
    /// The next-shape slot.
    Engine::Node& Slot() const { return *S()._nextShapePosition; }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<SceneFixture> f;
};

} // namespace LauncherTesting
