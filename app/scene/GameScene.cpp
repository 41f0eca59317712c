#include "app/scene/GameScene.h"

#include "app/scene/GameSceneBuild.h"
#include "app/scene/LevelAssembly.h"
#include "app/scene/SceneLook.h"
#include "engine/core/Scene.h"
#include "game/economy/GameData.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelLoader.h"

BoardGeometry SceneLayout::Geometry() {
    return {.LineSize = 8,
            .TopRowY = BoardTopY - 0.5f,
            .DangerLineY = BoardTopY - static_cast<float>(BoardRows),
            .KillZoneY = -HalfHeight - 3};
}

namespace {

// The level records, with a layout template only for the record this build plays: a scene
// plays one level, and the other layouts would only take memory. The template is made from
// this build's bubble templates, so it wears this build's materials.
std::shared_ptr<const Vantorel::LevelMap::LevelList> LevelListFor(const Vantorel::LevelMap::LevelListFile& file,
                                                                  const BoardTemplates& templates,
                                                                  const BoardGeometry& geometry) {
    auto list = std::make_shared<Vantorel::LevelMap::LevelList>();
    list->_startLevel = file.StartLevel;
    list->_skipLevels = file.SkipLevels;
    for (const auto& record : file.Records)
        list->_levels.push_back({.Type = record.Type, .Difficulty = record.Difficulty, .Popup = record.Popup});
    const int index = list->CorrectLevel(list->OverrideLevel(Vantorel::Scripts::GameData::Level()));
    const auto& record = file.Records[static_cast<size_t>(index)];
    if (record.Layout)
        list->_levels[static_cast<size_t>(index)].Template = CreateLayoutTemplate(*record.Layout, templates, geometry);
    return list;
}

} // namespace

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
    build.Levels = LevelListFor(*config.Levels, build.Templates, config.Geometry);
    GameSceneBuild::BuildCanvas(build);
    GameSceneBuild::BuildAudio(build);
    GameSceneBuild::BuildHud(build);
    GameSceneBuild::BuildEffects(build);
    GameSceneBuild::BuildLauncher(build);
    GameSceneBuild::BuildStartOverlay(build);
    GameSceneBuild::BuildRecap(build);
    // Last of the overlays, so a pause (the window losing focus) shows over the recap too.
    GameSceneBuild::BuildPausePanel(build);
    GameSceneBuild::BuildFlow(build);
    GameSceneBuild::BuildCharacter(build);
}
