#include "app/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/bot/Bot.h"
#include "app/scene/GameSounds.h"
#include "app/scene/PainterLimits.h"
#include "app/session/GameSession.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/Sound.h"
#include "engine/backend/sdl/SdlDesktopEvents.h"
#include "engine/backend/sdl/SdlMessageBox.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlSoundBackend.h"
#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "game/flow/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

bool Paused() { return Engine::Time::TimeScale() == 0; }

// Pauses the level (showing the pause panel) unless it is paused already.
void PauseGame() {
    if (Master::GameManager::Instance && !Paused()) Master::GameManager::Instance->Pause();
}

// The frame loop: events, the bot (with --bot), one tick of real time, the frame drawn, and
// the pace kept at 60 frames a second. Returns the frames shown and the time to the first.
struct LoopResult {
    int Frames = 0;
    double FirstFrame = 0;
};

LoopResult PlayInWindow(Engine::SdlWindowTarget& window, GameSession& session, const CommandLine& options,
                        double startSeconds) {
    LoopResult result;
    Engine::DrawList frame;
    const double frameSeconds = 1.0 / 60.0;
    double last = Now();
    int builds = session.Scene().BuildCount();
    while (options.QuitAfter == 0 || result.Frames < options.QuitAfter) {
        const double frameStart = Now();
        session.BeginFrame();
        const Engine::DesktopEvents events = Engine::PumpDesktopEvents(window);
        if (events.Quit) break;
        if (events.Resized) {
            const Engine::Vector2Int size = window.PixelSize();
            session.SetFrameSize(size.x, size.y);
        }
        // The layout follows the size the window really has after the change.
        if (events.ToggleFullscreen && window.SetFullscreen(!window.IsFullscreen())) {
            const Engine::Vector2Int size = window.PixelSize();
            session.SetFrameSize(size.x, size.y);
        }
        if (events.FocusLost || events.Minimized) PauseGame();
        // Escape pauses, and resumes a paused game.
        if (events.Back) {
            if (Paused() && Master::GameManager::Instance)
                Master::GameManager::Instance->Resume();
            else
                PauseGame();
        }
        if (Bot* bot = session.Player()) bot->Step(session.Parts());

        // Real time, but never a huge step after a stall (a dragged window, a breakpoint).
        const double now = Now();
        const float delta = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        session.Tick(delta);

        // The frame is built only when something drawn may have changed, and drawn only when it
        // differs from the one on screen: at rest (the start card, the pause panel) most ticks
        // build nothing and paint nothing. A window that lost its pixels (uncovered, resized)
        // is given the last frame again.
        if (session.BuildFrameIfChanged(frame) || window.LostFrame()) window.PresentChanged(frame);
        if (++result.Frames == 1) {
            result.FirstFrame = Now() - startSeconds;
            // The music takes a while to make: after the first frame is up, not before.
            GameSounds::SetMusic(GameSounds::MakeMusic());
            if (auto* music = session.Scene().FindFirst<Engine::MusicSource>()) music->SetClip(GameSounds::Music());
        }
        if (session.Scene().BuildCount() != builds) {
            // A new level: the last one's nodes have just been let go, and its looks and strings
            // (drawn again as the new level needs them, behind its start screen).
            builds = session.Scene().BuildCount();
            window.Painter().ClearCaches();
            AppSetup::ReleaseFreeMemory();
        }

        // Keep to 60 frames a second: the software renderer does not wait for the display, and
        // a display that claims to wait may not. A frame that waited already has no time left.
        const double spent = Now() - frameStart;
        if (spent < frameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds - spent));
    }
    return result;
}

void PrintFigures(const LoopResult& loop, Engine::SdlWindowTarget& window, double startSeconds) {
    const Engine::SdlPainter& painter = window.Painter();
    fmt::print("first frame {:.0f} ms; {} frames ({} drawn); resident {:.1f} MiB (peak {:.1f} MiB); "
               "cpu {:.2f} s over {:.2f} s; driver {}; painter {} shapes ({:.1f} MiB), {} strings\n",
               loop.FirstFrame * 1000, loop.Frames, window.PresentedFrames(), AppSetup::ResidentMiB(),
               AppSetup::PeakResidentMiB(), AppSetup::CpuSeconds(), Now() - startSeconds, window.DriverName(),
               painter.CachedShapes(), static_cast<double>(painter.CachedShapeBytes()) / (1 << 20),
               painter.CachedStrings());
}

} // namespace

int RunDesktop(const CommandLine& options, double startSeconds) {
    std::string noDisplay;
    if (!DisplayCheck::DisplayNamed(noDisplay)) {
        fmt::print(stderr, "popgrid: {}; {}\n", noDisplay, DisplayCheck::Instead);
        return 1;
    }
    AppSetup::OpenSave();
    std::string fault;
    auto levels = AppSetup::LoadLevels(options, &fault);
    auto tuning = levels ? AppSetup::LoadTuning(options, &fault) : nullptr;
    if (!levels || !tuning) {
        // Started from a desktop there is no terminal to read: say it in a dialog too.
        Engine::ShowErrorBox("Popgrid cannot start", "A data file is broken:\n" + fault);
        return 2;
    }

    auto window = Engine::SdlWindowTarget::Create(
        {.Title = "Popgrid", .FitDisplay = true, .Remembered = Engine::WindowPlacement::Remembered()});
    if (!window) return 1;
    if (!DisplayCheck::DriverShows(window->VideoDriverName(), noDisplay)) {
        fmt::print(stderr, "popgrid: {}; {}\n", noDisplay, DisplayCheck::Instead);
        return 1;
    }
    Engine::Sound::SetBackend(std::make_unique<Engine::SdlSoundBackend>());
    window->Painter().SetShapeCacheLimits(PainterLimits::Shapes.Entries, PainterLimits::Shapes.Bytes);
    window->Painter().SetMaskCacheLimits(PainterLimits::Masks.Entries, PainterLimits::Masks.Bytes);
    window->Painter().SetStringCacheLimits(PainterLimits::Strings.Entries, PainterLimits::Strings.Bytes);
    AppSetup::UseKnownFonts(window->Painter());
    if (!options.Verbose)
        Engine::Log::SetSink([](Engine::Log::Level level, std::string_view line) {
            if (level != Engine::Log::Level::Info)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    {
        GameConfig config;
        config.Levels = levels;
        config.Tuning = tuning;
        const Engine::Vector2Int size = window->PixelSize();
        // With --bot the bot plays in the window (a demo, and a way to measure a level in play).
        GameSession session(config, size.x, size.y, static_cast<std::uint32_t>(Clock::now().time_since_epoch().count()),
                            options.WithBot);
        const LoopResult loop = PlayInWindow(*window, session, options, startSeconds);
        // Closing on a won level's results keeps the win, as its next-level button would.
        session.Shutdown();
        if (options.QuitAfter > 0) PrintFigures(loop, *window, startSeconds);
    }
    // The next start opens where the window was.
    Engine::WindowPlacement::Remember(window->WindowedArea());
    // The scene is gone; then the sound it played through, then the window.
    Engine::Sound::SetBackend(nullptr);
    Engine::Log::SetSink({});
    return 0;
}
