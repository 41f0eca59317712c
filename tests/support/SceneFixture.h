#pragma once
// A small headless scene with the real board, its templates and (optionally) the launcher, for
// tests that read like a sentence:
//
//     SceneFixture f;
//     f.SetupLayout({"bbbbbbbb",
//                    "RR.Y...."});
//     f.Land({{2, 1, BubbleColor::Red}});
//     f.Seconds(1);
//     EXPECT_EQ(f.BoardRows(2), (Rows{"bbbbbbbb", "...Y...."}));
//
// Layout rows are drawn top row first, one character per cell, every row as wide as the board
// (8 by default), the same format as the level files of data/levels:
//     '.'  empty cell
//     B Blue, Y Yellow, R Red, G Green, P Pink, C Cyan
//     UPPERCASE a plain bubble, lowercase a sticky anchor (bubbles joined to it do not fall).
// Cells are (column, row): column 0 is the leftmost, row 0 the layout's top row; `CellCenter`
// gives the world position. Frames are stepped with `Frames` (1/60 s each), `Seconds` or
// `FixedSteps` (one 0.02 s physics step each). Pointer input is given in world positions and
// injected through `Engine::Input`, one frame per call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene/BoardAssembly.h"
#include "app/scene/BoardTemplates.h"
#include "engine/core/Math.h"
#include "game/board/BubbleColor.h"

namespace Engine {
class ISettingsStore;
class Camera;
class Node;
class Scene;
} // namespace Engine

class BlockShape;
class Bubble;
class BubbleArea;
class BubbleManager;
class Shooter;
struct GameTuning;

/// Board rows as the fixture draws them (see `SceneFixture::BoardRows`).
using Rows = std::vector<std::string>;

class SceneFixture;

/// How the fixture's scene is made.
struct SceneFixtureOptions {
    BoardGeometry Geometry;
    /// The board's numbers; the shipped data/tuning.txt when not set. A test that needs other
    /// numbers sets its own here or on the board in `Customize`.
    std::shared_ptr<const GameTuning> Tuning;
    /// Add the launcher (a `Shooter` under a launcher assembly, wired to the board).
    bool WithLauncher = false;
    /// Add the player data (on an in-memory settings store), the canvas helper and the loot
    /// manager, so stars, coins and score reach `GameData`. Coin drops are credited at once
    /// and star flights take no time (they land in the frame after they start).
    bool WithRewards = false;
    /// Seed of the game's random generator, set before the scene is built.
    unsigned Seed = 1;
    /// Runs inside the scene's builder once the board (and launcher) exist and before any
    /// component wakes: set authored fields, add collaborators (goals, game data, loot).
    std::function<void(SceneFixture&)> Customize;
};

/// One new bubble of a landing: its cell, colour and whether it lands as an anchor (as one
/// does in the sticky ceiling's reach).
struct LandingCell {
    int Column = 0;
    int Row = 0;
    BubbleColor Color = BubbleColor::None;
    bool Sticky = false;
};

class SceneFixture {
public:
    explicit SceneFixture(SceneFixtureOptions options = {});
    ~SceneFixture();
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    Engine::Scene& GetScene() { return *_scene; }
    /// The board parts of the current build (they change when the scene reloads).
    const BoardParts& Parts() const { return _parts; }
    BubbleManager& Board() const { return *_parts.Board; }
    const BoardTemplates& Templates() const { return _templates; }
    const BoardGeometry& Geometry() const { return _options.Geometry; }
    Engine::Camera& MainCamera() const { return *_camera; }
    /// The launcher, or nullptr without `WithLauncher`.
    Shooter* Launcher() const { return _launcher; }
    /// The launcher assembly node (parent of the launcher), or nullptr.
    Engine::Node* LauncherAssembly() const { return _launcherAssembly; }

    // Layouts.
    /// Copies a layout drawn as rows into the scene as the game manager does (not yet set up).
    BubbleArea& AddLayout(const Rows& rows);
    /// `AddLayout`, then the board takes it over (`SetupArea`).
    BubbleArea& SetupLayout(const Rows& rows);

    // The board.
    /// World centre of cell (column, row), row 0 being the top row.
    Engine::Vector3 CellCenter(int column, int row) const;
    /// The board bubble in cell (column, row), or nullptr.
    Bubble* At(int column, int row) const;
    /// The first count rows of the board from the top row, in the layout format.
    ::Rows BoardRows(int count) const;
    /// Number of bubbles on the board.
    int BubbleCount() const;
    /// Number of bubbles falling or popping (under the drop area).
    int DroppedCount() const;

    // Landings and shapes.
    /// Makes the new bubbles of a landing at the cells (as a landing shape does) and starts the
    /// board's resolution with them. Runs no frame.
    std::vector<Bubble*> Land(const std::vector<LandingCell>& cells);
    /// A shape of template index at a world position under parent (the scene root when null),
    /// its cells coloured in cell order, loaded: collisions on, dynamic, no gravity, active.
    BlockShape* MakeLoadedShape(int index, const Engine::Vector3& position, const std::vector<BubbleColor>& colors,
                                Engine::Node* parent = nullptr);

    // Time.
    /// Ticks count frames of 1/60 s.
    void Frames(int count = 1);
    /// Ticks frames of 1/60 s until seconds of game time have passed.
    void Seconds(float seconds);
    /// Ticks count frames of exactly one physics step (0.02 s) each.
    void FixedSteps(int count = 1);

    // Pointer input, in world positions; each call runs one frame of 1/60 s.
    /// The primary button goes down at world.
    void PointerDown(const Engine::Vector3& world);
    /// The pointer moves to world, the button held.
    void PointerMove(const Engine::Vector3& world);
    /// The primary button goes up where the pointer is.
    void PointerUp();
    /// Screen pixels (origin bottom left) of a world position through the main camera.
    Engine::Vector2 ToScreen(const Engine::Vector3& world) const;

private:
    void Build(Engine::Scene& scene);
    void AddRewards(Engine::Scene& scene);
    void PointerFrame(const Engine::Vector3& world, bool down, bool move);

    SceneFixtureOptions _options;
    std::unique_ptr<Engine::Scene> _scene;
    BoardTemplates _templates;
    BoardParts _parts;
    Engine::Camera* _camera = nullptr;
    Shooter* _launcher = nullptr;
    Engine::Node* _launcherAssembly = nullptr;
    Engine::Node* _levels = nullptr;
    std::unique_ptr<Engine::ISettingsStore> _previousStore;
    bool _pointerDown = false;
};
