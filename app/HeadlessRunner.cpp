#include "app/HeadlessRunner.h"

#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "app/bot/Bot.h"
#include "app/bot/BotRun.h"
#include "app/bot/BotSkill.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/storage/Settings.h"

namespace {

// The level files and the tuning of the data folder; nothing when one of them is broken (the
// fault is printed).
std::optional<GameConfig> LoadConfig(const CommandLine& options) {
    GameConfig config;
    config.Levels = AppSetup::LoadLevels(options);
    if (!config.Levels) return std::nullopt;
    config.Tuning = AppSetup::LoadTuning(options);
    if (!config.Tuning) return std::nullopt;
    return config;
}

// A file the run is to write, checked before it plays: an hour of play lost to a typing
// mistake in the path is worse than a refusal at the start.
bool CheckTarget(const char* what, const std::string& path) {
    std::string reason;
    if (CanWriteFile(path, reason)) return true;
    fmt::print(stderr, "popgrid: cannot write the {} '{}': {}\n", what, path, reason);
    return false;
}

} // namespace

int RunHeadless(const CommandLine& options) {
    if (!options.ReportFile.empty() && !CheckTarget("report", options.ReportFile)) return 2;
    // A run from a given level plays from memory (the store the program starts with), so
    // runs side by side never share a save.
    if (options.StartLevel == 0) AppSetup::OpenSave();
    std::optional<GameConfig> config = LoadConfig(options);
    if (!config) return 2;
    if (options.StartLevel > 0) Engine::Settings::SetInt("Level", options.StartLevel - 1);
    GameSession session(std::move(*config), options.Width, options.Height, options.Seed, true);
    if (const std::optional<BotSkill> skill = BotSkill::Named(options.Skill)) session.Player()->SetSkill(*skill);

    BotRunOptions run;
    run.Levels = options.Levels;
    run.EchoInfo = options.Verbose;
    run.OnLevel = [](const LevelResult& l) {
        fmt::print("level {:>3} (record {:>2}): {} in {:>3} shots, {:>5} frames, score {:>5}, stars {:>3}, coins +{}, "
                   "xp +{}\n",
                   l.StoredLevel + 1, l.Record, l.Won ? "won " : "lost", l.Shots, l.Frames, l.Score, l.Stars,
                   l.CoinsGained, l.Xp);
        std::fflush(stdout);
    };
    const BotRunResult result = RunBot(session, run);
    const int wins = result.Wins();
    // The stored level counts from 0, as the save and the report's "stored_level" do.
    fmt::print("{} levels: {} won, {} lost; {} frames in {:.2f} s ({:.0f} frames/s); stored level {}, coins {}\n",
               result.Levels.size(), wins, static_cast<int>(result.Levels.size()) - wins, result.Frames, result.Seconds,
               result.Seconds > 0 ? static_cast<double>(result.Frames) / result.Seconds : 0.0, result.FinalLevel,
               result.FinalCoins);
    if (result.Failed) fmt::print(stderr, "popgrid: the run failed: {}\n", result.Failure);
    std::string reason;
    if (!options.ReportFile.empty() &&
        !WriteTextFile(options.ReportFile, RunReportJson(result, options.Seed, options.Levels), reason)) {
        fmt::print(stderr, "popgrid: could not write the report '{}': {}\n", options.ReportFile, reason);
        return 1;
    }
    return result.Failed ? 1 : 0;
}

int RunScreenshot(const CommandLine& options) {
    if (!CheckTarget("screenshot", options.ScreenshotFile)) return 2;
    AppSetup::OpenSave();
    std::optional<GameConfig> config = LoadConfig(options);
    if (!config) return 2;
    GameSession session(std::move(*config), options.Width, options.Height, options.Seed, options.WithBot);
    auto quiet =
        options.Verbose ? Engine::Log::Sink{} : Engine::Log::Sink([](Engine::Log::Level level, std::string_view line) {
            if (level != Engine::Log::Level::Info)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    Engine::Log::Sink previous = Engine::Log::SetSink(quiet);
    for (int i = 0; i < options.Frames; ++i) session.Step();

    Engine::SdlHeadlessTarget target(options.Width, options.Height);
    if (!target.Valid()) return 1;
    AppSetup::UseKnownFonts(target.Painter());
    Engine::DrawList frame;
    session.BuildFrame(frame);
    target.Draw(frame);
    Engine::Log::SetSink(previous);
    // The target logs what went wrong.
    if (!target.SavePng(options.ScreenshotFile)) return 1;
    fmt::print("{}: {} x {} after {} frames\n", options.ScreenshotFile, options.Width, options.Height, options.Frames);
    return 0;
}
