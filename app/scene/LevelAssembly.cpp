#include "app/scene/LevelAssembly.h"

using Vantorel::LevelMap::LevelData;
using Vantorel::LevelMap::LevelFileResult;
using Vantorel::LevelMap::LevelList;
using Vantorel::LevelMap::LevelListFile;

std::shared_ptr<const LevelList> CreateLevelList(const LevelListFile& file, const BoardTemplates& templates,
                                                 const BoardGeometry& geometry) {
    auto list = std::make_shared<LevelList>();
    list->_startLevel = file.StartLevel;
    list->_skipLevels = file.SkipLevels;
    list->_levels.reserve(file.Records.size());
    for (const auto& record : file.Records) {
        LevelData data{.Type = record.Type, .Difficulty = record.Difficulty, .Popup = record.Popup};
        if (record.Layout) data.Template = CreateLayoutTemplate(*record.Layout, templates, geometry);
        list->_levels.push_back(std::move(data));
    }
    return list;
}

LevelFileResult<LevelListFile> LoadLevelFiles(const std::filesystem::path& folder, const BoardGeometry& geometry) {
    return Vantorel::LevelMap::LoadLevelFolder(folder, Vantorel::LevelMap::LayoutRules::ForBoard(geometry));
}
