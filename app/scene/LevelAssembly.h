#pragma once
#include <filesystem>
#include <memory>

#include "app/scene/BoardAssembly.h"
#include "app/scene/BoardTemplates.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelLoader.h"

/// The level list the game plays, from parsed level files: one record per file record, each
/// layout made into a layout template from the board's bubble templates (`CreateLayoutTemplate`).
/// The templates live outside every scene, so the list can be kept across scene reloads; make it
/// once (from the first scene build's templates) and hand the same list to every game manager.
std::shared_ptr<const Vantorel::LevelMap::LevelList> CreateLevelList(const Vantorel::LevelMap::LevelListFile& file,
                                                                     const BoardTemplates& templates,
                                                                     const BoardGeometry& geometry = {});

/// Parses the level files of folder (levels.txt and its layouts), checked against the board's
/// width. A bad file gives its fault (file, line, what is wrong); nothing throws.
Vantorel::LevelMap::LevelFileResult<Vantorel::LevelMap::LevelListFile> LoadLevelFiles(
    const std::filesystem::path& folder, const BoardGeometry& geometry = {});
