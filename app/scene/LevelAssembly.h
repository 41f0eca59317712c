#pragma once
#include <filesystem>
#include <memory>

#include "app/scene/BoardAssembly.h"
#include "app/scene/BoardTemplates.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelLoader.h"

/// The level list the game plays, from parsed level files: one record per file record. A record's
/// layout becomes a layout template (`CreateLayoutTemplate`, from the board's bubble templates)
/// when the game manager picks the record (`LevelList::Record`), so a scene makes only the
/// layout it plays, whichever record that is. Make the list in the scene's builder, with that
/// build's templates (the layouts wear its materials); it makes no layout once that scene is gone.
std::shared_ptr<const Vantorel::LevelMap::LevelList> CreateLevelList(const Vantorel::LevelMap::LevelListFile& file,
                                                                     const BoardTemplates& templates,
                                                                     const BoardGeometry& geometry = {});

/// Parses the level files of folder (levels.txt and its layouts), checked against the board's
/// width and the rows it holds. A bad file gives its fault (file, line, what is wrong); nothing throws.
Vantorel::LevelMap::LevelFileResult<Vantorel::LevelMap::LevelListFile>
LoadLevelFiles(const std::filesystem::path& folder, const BoardGeometry& geometry = {});
