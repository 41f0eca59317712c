#include "app/scene/GameScene.h"

#include "app/scene/GameSceneBuild.h"
#include "app/scene/LeaderboardBuild.h"
#include "app/scene/LevelAssembly.h"
#include "app/scene/SceneLook.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelLoader.h"

BoardGeometry SceneLayout::Geometry() {
    return {.LineSize = 8,
            .TopRowY = BoardTopY - 0.5f,
            .DangerLineY = BoardTopY - static_cast<float>(BoardRows),
            .KillZoneY = -HalfHeight - 3,
            // The launcher holds a piece by its middle; the tallest, upright, reaches two cells up.
            .LauncherTopY = LauncherY + 2};
}

void BuildGameScene(Engine::Scene& scene, const GameConfig& config) {
    SceneLook::RegisterPictures();
    std::shared_ptr<GameSceneParts> parts = config.Parts ? config.Parts : std::make_shared<GameSceneParts>();
    *parts = {};
    SceneBuild build{.Scene = scene, .Config = config, .Parts = *parts};

    // Order matters where one component finds another when it wakes: the camera comes first
    // (the launcher and the canvas helper take the main camera), the game manager last (it
    // copies the level's layout and raises the level start once everything else is up).
    GameSceneBuild::BuildWorld(build);
    GameSceneBuild::BuildBoard(build);
    build.Levels = CreateLevelList(*config.Levels, build.Templates, config.Geometry);
    GameSceneBuild::BuildCanvas(build);
    GameSceneBuild::BuildAudio(build);
    GameSceneBuild::BuildHud(build);
    GameSceneBuild::BuildEffects(build);
    GameSceneBuild::BuildLauncher(build);
    GameSceneBuild::BuildStartScreen(build);
    GameSceneBuild::BuildRecap(build);
    const GameSceneBuild::RecapForm leaderboardRecap = GameSceneBuild::BuildLeaderboardRecap(build);
    // Last of the overlays, so a pause (the window losing focus) shows over the recap too.
    GameSceneBuild::BuildPausePanel(build);
    GameSceneBuild::BuildFlow(build);
    GameSceneBuild::WireRecapForms(build, leaderboardRecap);
}
