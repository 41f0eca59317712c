// The world: camera, the scenery's worlds, the board's look and the board itself.
#include <string>

#include "app/scene/CameraFit.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/Layers.h"
#include "app/scene/SceneLook.h"
#include "app/scene/WorldScenery.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/board/BubbleManager.h"
#include "game/board/StickyWall.h"

namespace GameSceneBuild {

namespace {

// Draw orders of the world's looks: behind the board, on it, in front.
constexpr int BoardPanelOrder = -20;
constexpr int GridOrder = -19;
constexpr int RailOrder = -18;

Engine::Renderer& Look(Engine::Node& node, const Engine::RendererDef& def) {
    return *node.AddComponent<Engine::Renderer>(def);
}

void AddBoardLook(Engine::Scene& scene, const BoardGeometry& g) {
    const float width = static_cast<float>(g.LineSize);
    const float top = g.TopRowY + 0.5f;
    const float bottom = g.DangerLineY;
    const float height = top - bottom;
    Engine::Node& look = scene.CreateNode("BoardLook");

    // An opaque panel with square corners: the software renderer fills it without blending.
    Engine::Node& panel = scene.CreateNode("Panel", &look);
    panel.SetPosition({0, (top + bottom) * 0.5f, 1});
    Look(panel, {.Look = Engine::RenderLook::RoundedBox,
                 .Size = {width + 0.3f, height + 0.25f},
                 .ColorOverride = SceneLook::BoardPanel,
                 .Shading = Engine::Shade::Flat,
                 .CornerRadius = 0,
                 .SortingOrder = BoardPanelOrder});

    // Faint lines between the cells show the grid the pieces snap to: thin opaque boxes under
    // the bubbles, which the software renderer fills without blending or turning.
    const int rows = static_cast<int>(height + 0.5f);
    auto gridLine = [&](Engine::Vector2 centre, Engine::Vector2 size) {
        Engine::Node& line = scene.CreateNode("GridLine", &look);
        line.SetPosition({centre.x, centre.y, 1});
        Look(line, {.Look = Engine::RenderLook::RoundedBox,
                    .Size = size,
                    .ColorOverride = SceneLook::GridLine,
                    .Shading = Engine::Shade::Flat,
                    .CornerRadius = 0,
                    .SortingOrder = GridOrder});
    };
    for (int column = 1; column < g.LineSize; ++column)
        gridLine({-width * 0.5f + static_cast<float>(column), (top + bottom) * 0.5f}, {0.03f, height});
    for (int row = 1; row < rows; ++row) gridLine({0, top - static_cast<float>(row)}, {width, 0.03f});

    for (float side : {-1.0f, 1.0f}) {
        Engine::Node& rail = scene.CreateNode("Rail", &look);
        rail.SetPosition({side * (width * 0.5f + 0.2f), (top + bottom) * 0.5f, 1});
        Look(rail, {.Look = Engine::RenderLook::RoundedBox,
                    .Size = {0.14f, height + 0.1f},
                    .ColorOverride = SceneLook::Rail,
                    .CornerRadius = 0.07f,
                    .SortingOrder = RailOrder});
    }

    // The danger line: a landing that pops nothing and leaves a bubble below it loses.
    Engine::Node& danger = scene.CreateNode("DangerLine", &look);
    danger.AddComponent<Engine::LineRenderer>(Engine::LineDef{.Start = {-width * 0.5f - 0.1f, bottom, 0},
                                                              .End = {width * 0.5f + 0.1f, bottom, 0},
                                                              .Width = 0.07f,
                                                              .LineColor = SceneLook::DangerLine});
}

// Confetti for wins and promotions: bright bits that burst up and flutter down.
Engine::Node& MakeConfetti(Engine::Scene& scene) {
    Engine::Node& node = scene.CreateTemplate("Confetti");
    node.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{
        .Duration = 2.2f,
        .BurstCount = 90,
        .MaxParticles = 200,
        .StartColor = Engine::Color::Hex(0xFF4D5E),
        .StartColorMax = Engine::Color::Hex(0x3FE0F0),
        .StartSize = {0.16f, 0.34f},
        .StartSpeed = {6, 13},
        .StartLifetime = {1.2f, 2.1f},
        .Gravity = 9,
        .Drag = 1.2f,
        .ShapeRadius = 1.5f,
        .SpreadAngle = 110,
        .EndSize = 0.7f,
        .EndAlpha = 0.2f,
        .Shading = Engine::Shade::Flat,
    });
    return node;
}

} // namespace

void BuildWorld(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    Engine::Node& cameraNode = scene.CreateNode("MainCamera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetPosition({0, SceneLayout::CameraY, -10});
    auto* camera = cameraNode.AddComponent<Engine::Camera>(Engine::CameraDef{
        .OrthographicSize = SceneLayout::HalfHeight,
        .BackgroundColor = SceneLook::SkyBottom,
        .ClearFlags = Engine::CameraClear::Sky,
        .PixelWidth = Engine::Canvas::ScreenWidth(),
        .PixelHeight = Engine::Canvas::ScreenHeight(),
    });
    cameraNode.AddComponentWith<CameraFit>([&](CameraFit& fit) {
        fit._camera = camera;
        fit._halfSize = {SceneLayout::HalfWidth, SceneLayout::HalfHeight};
        // The board and the launcher stay on the booster bar at the bottom of the screen (and the
        // goals panel, pinned to the bottom too, on the board); a taller screen shows more sky.
        fit._keepBottomEdge = true;
    });
    build.Parts.Camera = camera;

    // The scenery behind and beside the board: its worlds set the sky and the fog.
    build.Parts.Worlds = &WorldScenery::BuildWorlds(scene, *build.Config.Tuning, *camera);

    AddBoardLook(scene, build.Config.Geometry);
    build.Confetti = &MakeConfetti(scene);
}

void BuildBoard(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    const BoardGeometry& g = build.Config.Geometry;
    build.Templates = CreateBoardTemplates(scene);
    // The None look only shows on the launcher's shadow: a pale ghost of the piece.
    build.Templates.Materials[0]->SetMainColor({1, 1, 1, 0.28f});
    build.Board = CreateBoard(scene, build.Templates, *build.Config.Tuning, g);

    BubbleManager& board = *build.Board.Board;
    const GameSounds& sounds = GameSounds::Get();
    board._newBubblesSound = {.Haptic = Engine::HapticPreset::LightImpact, .Clip = sounds.Land, .Volume = 0.7f};
    board._floatingSound = {.Clip = sounds.Fall, .Volume = 0.5f};
    board._destroySound = {.Clip = sounds.Pop, .Volume = 0.55f};
    build.Parts.Board = &board;

    // The ceiling: the top-row marker wears a bar just above the top row.
    Engine::Node& ceiling = scene.CreateNode("Ceiling", build.Board.LastLine);
    ceiling.SetLocalPosition({0, 0.62f, 0});
    Look(ceiling, {.Look = Engine::RenderLook::RoundedBox,
                   .Size = {static_cast<float>(g.LineSize) + 0.45f, 0.2f},
                   .ColorOverride = SceneLook::PanelEdge,
                   .CornerRadius = 0.1f,
                   .SortingOrder = RailOrder});

    // A sticky wall along the top row: a piece that lands against the ceiling anchors there,
    // as the layouts' own top rows do.
    Engine::Node& sticky = scene.CreateNode("StickyCeiling", build.Board.TopLimit->Parent());
    sticky.SetTag("Untagged");
    sticky.SetLayer(Layers::Triggers);
    sticky.SetPosition({0, g.TopRowY, 0});
    sticky.AddComponent<Engine::BoxCollider2D>(
        Engine::BoxCollider2DDef{.Size = {static_cast<float>(g.LineSize) - 0.2f, 0.6f}, .IsTrigger = true});
    sticky.AddComponent<StickyWall>();
}

} // namespace GameSceneBuild
