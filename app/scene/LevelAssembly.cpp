/*
 * Turns level records into a list that builds a board layout only when one is asked for, and loads
 * such records from a folder under rules derived from the board's geometry. The list's layout
 * source keeps its own copies of the layouts and geometry, so it does not need the file after
 * creation.
 */
#include "app/scene/LevelAssembly.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/board/Bubble.h"

using Vantorel::LevelMap::LevelData;
using Vantorel::LevelMap::LevelFileResult;
using Vantorel::LevelMap::LevelLayout;
using Vantorel::LevelMap::LevelList;
using Vantorel::LevelMap::LevelListFile;

std::shared_ptr<const LevelList> CreateLevelList(const LevelListFile& file, const BoardTemplates& templates,
                                                 const BoardGeometry& geometry) {
    auto list = std::make_shared<LevelList>();
    list->_startLevel = file.StartLevel;
    list->_skipLevels = file.SkipLevels;
    list->_levels.reserve(file.Records.size());
    auto layouts = std::make_shared<std::vector<std::optional<LevelLayout>>>();
    for (const auto& record : file.Records) {
        list->_levels.push_back({.Type = record.Type, .Difficulty = record.Difficulty, .Popup = record.Popup});
        // Pushed even when the record has no layout, so an index names the same level here and in
        // `_levels`.
        layouts->push_back(record.Layout);
    }
    // The bubble templates belong to the scene that made them: a list kept past that scene
    // makes no layout instead of copying what is gone.
    std::vector<Engine::Weak<Bubble>> bubbles(templates.Bubbles.begin(), templates.Bubbles.end());
    list->_layoutSource = [layouts, bubbles, geometry](int index) -> std::shared_ptr<Engine::Node> {
        const auto& layout = (*layouts)[static_cast<size_t>(index)];
        if (!layout) return nullptr;
        // Gathered anew on each call, because a bubble can die between calls; a single dead one
        // makes the whole request return null.
        BoardTemplates live;
        for (const auto& bubble : bubbles) {
            if (!bubble) {
                Engine::Log::Error("Level layouts: the bubble templates are gone with their scene");
                return nullptr;
            }
            live.Bubbles.push_back(bubble.Get());
        }
        return CreateLayoutTemplate(*layout, live, geometry);
    };
    return list;
}

LevelFileResult<LevelListFile> LoadLevelFiles(const std::filesystem::path& folder, const BoardGeometry& geometry) {
    return Vantorel::LevelMap::LoadLevelFolder(folder, Vantorel::LevelMap::LayoutRules::ForBoard(geometry));
}
