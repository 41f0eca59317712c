#pragma once
// Helpers for the app tests: the shipped levels, a game session on a clean slate, pointer taps
// on UI elements, and the program run as a child process.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/scene/GameConfig.h"

namespace Engine {
class Node;
}
class GameSession;

namespace AppTest {

/// The level files of data/levels, parsed once.
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> ShippedLevels();
/// The level files of folder, checked against the game's board; null (and a test failure that
/// says why) when they do not load.
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> LoadLevels(const std::filesystem::path& folder);

/// A screen size the cases of a test run at, named for their output.
struct NamedScreen {
    const char* name;
    int width, height;
};
void PrintTo(const NamedScreen& screen, std::ostream* out);

/// A config for the shipped levels.
GameConfig ShippedConfig();

/// Runs frames of 1/60 s with no input (or the bot's, when it plays).
void Frames(GameSession& session, int count);

/// A press and, a frame later, a release at the centre of a UI element's rectangle, then
/// settle frames of nothing.
void Tap(GameSession& session, const Engine::Node& element, int settle = 2);

/// What a child process printed (standard output and error together) and its exit status.
struct ChildRun {
    std::string Output;
    int Status = -1;
};
/// Runs the built program with arguments (a shell command line), with POPGRID_SAVE_DIR set to
/// saveDir and then environment applied (arguments of env(1): "-u DISPLAY XDG_DATA_HOME=/x").
ChildRun RunProgram(const std::string& arguments, const std::filesystem::path& saveDir,
                    const std::string& environment = "");

/// A new empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace AppTest
