/*
 * Builds the shipped game configuration for the app tests, steps and taps a game session, runs the
 * built program through a shell and makes throwaway folders. ShippedConfig joins the level list
 * cached by ShippedLevels with the shipped tuning, ready for a test to build its GameSession. Tap
 * drives two frames by hand and leaves the settling to Frames.
 */
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <random>

#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelLoader.h"
#include "tests/support/ShippedTuning.h"

namespace AppTest {

void PrintTo(const NamedScreen& screen, std::ostream* out) { *out << screen.name; }

std::shared_ptr<const Vantorel::LevelMap::LevelListFile> ShippedLevels() {
    // Loaded on the first call and shared from then on. A null from a failed load is kept too, so
    // the test failure is reported only once.
    static const std::shared_ptr<const Vantorel::LevelMap::LevelListFile> levels =
        LoadLevels(std::filesystem::path(POPGRID_DATA_DIR) / "levels");
    return levels;
}

std::shared_ptr<const Vantorel::LevelMap::LevelListFile> LoadLevels(const std::filesystem::path& folder) {
    auto result = LoadLevelFiles(folder, SceneLayout::Geometry());
    if (!result) ADD_FAILURE() << result.Error().Message();
    return result ? std::make_shared<const Vantorel::LevelMap::LevelListFile>(std::move(result.Value())) : nullptr;
}

GameConfig ShippedConfig() {
    GameConfig config;
    config.Levels = ShippedLevels();
    config.Tuning = TestSupport::ShippedTuning();
    return config;
}

void Frames(GameSession& session, int count) {
    for (int i = 0; i < count; ++i) session.Step();
}

void Tap(GameSession& session, const Engine::Node& element, int settle) {
    const auto* rect = element.GetComponent<Engine::RectTransform>();
    // A fatal assertion leaves only this helper: the calling test goes on without the tap.
    ASSERT_NE(rect, nullptr) << element.Name() << " has no rectangle";
    const Engine::Vector2 at = rect->ScreenRect().Center();
    session.BeginFrame();
    Engine::Input::SetPointer(at.x, at.y, true);
    session.Tick(1.0f / 60.0f);
    session.BeginFrame();
    Engine::Input::SetPointer(at.x, at.y, false);
    session.Tick(1.0f / 60.0f);
    Frames(session, settle);
}

ChildRun RunProgram(const std::string& arguments, const std::filesystem::path& saveDir,
                    const std::string& environment) {
    // The shell sets POPGRID_SAVE_DIR first and env applies environment after it, so environment
    // can replace or unset it. Environment and arguments stay unquoted so that the shell splits
    // them into words.
    const std::string command = "POPGRID_SAVE_DIR='" + saveDir.string() + "' env " + environment +
                                " '" POPGRID_BINARY_DIR "/popgrid' " + arguments + " 2>&1";
    ChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), n);
    // Closing waits for the child, so it comes after the output has been read to its end.
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TempFolder::TempFolder() {
    std::random_device device;
    _path = std::filesystem::temp_directory_path() /
            ("popgrid-app-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace AppTest
