#include "app/scene/GameScene.h"

#include "app/scene/GameSceneBuild.h"
#include "app/scene/LevelAssembly.h"
#include "app/scene/SceneLook.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelLoader.h"

BoardGeometry SceneLayout::Geometry() {
    return {.LineSize = 8,
            .TopRowY = BoardTopY - 0.5f,
            .DangerLineY = BoardTopY - static_cast<float>(BoardRows),
            .KillZoneY = -HalfHeight - 3};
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
    // The level records are made once, from the first build's bubble templates; their layout
    // templates live outside the scene, so every later build shares them.
    if (!*config.LevelListCache) *config.LevelListCache = CreateLevelList(*config.Levels, build.Templates, config.Geometry);
    build.Levels = *config.LevelListCache;
    GameSceneBuild::BuildCanvas(build);
    GameSceneBuild::BuildAudio(build);
    GameSceneBuild::BuildHud(build);
    GameSceneBuild::BuildEffects(build);
    GameSceneBuild::BuildLauncher(build);
    GameSceneBuild::BuildPausePanel(build);
    GameSceneBuild::BuildStartOverlay(build);
    GameSceneBuild::BuildRecap(build);
    GameSceneBuild::BuildFlow(build);
}
