// Popgrid in the browser: the game on the page's canvas, one frame per animation frame.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "app/bot/Bot.h"
#include "app/bot/BotRun.h"
#include "app/scene/GameSounds.h"
#include "app/session/GameSession.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/Sound.h"
#include "engine/backend/sdl/SdlDesktopEvents.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlSoundBackend.h"
#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/shooter/Shooter.h"

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Everything the frame loop keeps between the browser's calls.
struct WebGame {
    std::unique_ptr<Engine::SdlWindowTarget> Window;
    std::unique_ptr<GameSession> Session;
    // With ?bot=1&levels=N: the bot's run of N levels, played as fast as a frame allows; its
    // report (the headless run's JSON) is published as window.popgrid.report at the end.
    std::unique_ptr<BotRunner> Run;
    std::uint32_t Seed = 0;
    int RunLevels = 0;
    bool Reported = false;
    Engine::DrawList Frame;
    double Start = 0;
    double Last = 0;
    double FirstFrame = 0;
    int Frames = 0;
    int Builds = 0;
    int Shots = 0;
    bool WasAiming = false;
    const void* AimedShape = nullptr;
    double LastPersist = 0;
    // The work of the frames since the last publish (the browser's own drawing not counted).
    double WorkSeconds = 0;
    int WorkFrames = 0;
    double FrameMs = 0;
};

// The page's size in device pixels: what the canvas holds.
Engine::Vector2Int PagePixels() {
    const double ratio = Engine::Web::DevicePixelRatio();
    return {static_cast<int>(Engine::Web::PageWidth() * ratio + 0.5),
            static_cast<int>(Engine::Web::PageHeight() * ratio + 0.5)};
}

// text as a JSON string, quotes included.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        else
            out += c;
    }
    return out + "\"";
}

bool Live(const Engine::Node* node) { return node && node->ActiveInHierarchy(); }

// A point of the frame (pixels, origin bottom left) in page points (origin top left).
std::string PagePoint(const WebGame& game, Engine::Vector2 p) {
    const double ratio = Engine::Web::DevicePixelRatio();
    return fmt::format("{{\"x\":{:.1f},\"y\":{:.1f}}}", p.x / ratio, (game.Session->Height() - p.y) / ratio);
}

// What a page script (and the browser test) reads: where the controls are and what happened.
void PublishState(WebGame& game) {
    const GameSceneParts& parts = game.Session->Parts();
    std::string start = "null", aim = "null";
    if (Live(parts.StartOverlay))
        if (const auto* rect = parts.StartOverlay->GetComponent<Engine::RectTransform>())
            start = PagePoint(game, rect->ScreenRect().Center());
    bool canShoot = false;
    if (Shooter* shooter = parts.Launcher; shooter && parts.Camera && Live(&shooter->GetNode())) {
        canShoot = shooter->CanShoot && shooter->Enabled() && shooter->CurrentShape() && !shooter->IsAiming();
        const Engine::Vector3 home = shooter->GetNode().Position();
        const Engine::Vector3 s = parts.Camera->WorldToScreenPoint({home.x, home.y + 2.0f, 0});
        aim = PagePoint(game, {s.x, s.y});
    }
    Engine::Web::Publish(
        "state",
        fmt::format(
            "{{\"frames\":{},\"firstFrameMs\":{:.1f},\"width\":{},\"height\":{},\"start\":{},"
            "\"aim\":{},\"canShoot\":{},\"shots\":{},\"level\":{},\"coins\":{},\"paused\":{},\"frameMs\":{:.2f}}}",
            game.Frames, game.FirstFrame * 1000, game.Session->Width(), game.Session->Height(), start, aim, canShoot,
            game.Shots, Vantorel::Scripts::GameData::Level(), Vantorel::Scripts::GameData::Coins(),
            Engine::Time::TimeScale() == 0, game.FrameMs));
}

// Counts shots: an aim that ends with another shape in the launcher was fired.
void CountShots(WebGame& game) {
    Shooter* shooter = game.Session->Parts().Launcher;
    if (!shooter) return;
    const bool aiming = shooter->IsAiming();
    if (aiming) game.AimedShape = shooter->CurrentShape();
    if (game.WasAiming && !aiming && shooter->CurrentShape() != game.AimedShape) ++game.Shots;
    game.WasAiming = aiming;
}

// The bot's run: frames of 1/60 s, as many as fit in about half a display frame, then the
// report once it is over. The game stands still after it, so the save holds what it reports.
void PlayBotRun(WebGame& game, double stepStart) {
    while (game.Run->Step() && Now() - stepStart < 0.008) {}
    if (!game.Run->Done()) return;
    const BotRunResult result = game.Run->Finish();
    game.Run.reset();
    game.Reported = true;
    Engine::Web::PersistSave();
    Engine::Web::Publish("report", RunReportJson(result, game.Seed, game.RunLevels));
}

void Step(WebGame& game) {
    const double stepStart = Now();
    GameSession& session = *game.Session;
    session.BeginFrame();
    const Engine::DesktopEvents events = Engine::PumpDesktopEvents(*game.Window);
    // The canvas follows the page (resizes, turns of the phone) at the device's pixel ratio.
    // The window is made in device pixels (SDL's browser framebuffer has the window's size):
    // the page's stylesheet stretches the canvas over the page.
    const Engine::Vector2Int pixels = PagePixels();
    if (pixels.x > 0 && pixels.y > 0 && game.Window->WindowSize() != pixels)
        SDL_SetWindowSize(game.Window->Window(), pixels.x, pixels.y);
    const Engine::Vector2Int size = game.Window->PixelSize();
    if (events.Resized || size.x != session.Width() || size.y != session.Height()) session.SetFrameSize(size.x, size.y);
    const double now = Now();
    if (game.Run) {
        PlayBotRun(game, stepStart);
    } else if (!game.Reported) {
        if (Bot* bot = session.Player()) bot->Step(session.Parts());
        auto* manager = Master::GameManager::Instance;
        if ((Engine::Web::TakePageHidden() || events.FocusLost) && manager && Engine::Time::TimeScale() != 0)
            manager->Pause();
        const float delta = static_cast<float>(std::clamp(now - game.Last, 0.0, 0.1));
        session.Tick(delta);
        CountShots(game);
    }
    game.Last = now;

    // As on the desktop: built only when something drawn may have changed, drawn only where it
    // differs from the canvas (a phone at rest spends next to nothing).
    if (session.BuildFrameIfChanged(game.Frame) || game.Window->LostFrame()) game.Window->PresentChanged(game.Frame);
    if (++game.Frames == 1) {
        game.FirstFrame = Now() - game.Start;
        Engine::Web::Publish("firstFrame", fmt::format("{{\"pageMs\":{:.1f},\"programMs\":{:.1f}}}",
                                                       Engine::Web::PageMilliseconds(), game.FirstFrame * 1000));
        GameSounds::SetMusic(GameSounds::MakeMusic());
        if (auto* music = session.Scene().FindFirst<Engine::MusicSource>()) music->SetClip(GameSounds::Music());
    }
    if (session.Scene().BuildCount() != game.Builds) {
        game.Builds = session.Scene().BuildCount();
        game.Window->Painter().ClearCaches();
    }
    // The save is written back to the browser's storage now and then (and when the page hides).
    if (now - game.LastPersist > 2.0) {
        Engine::Web::PersistSave();
        game.LastPersist = now;
    }
    game.WorkSeconds += Now() - stepStart;
    if (++game.WorkFrames == 60) {
        game.FrameMs = game.WorkSeconds / game.WorkFrames * 1000;
        game.WorkSeconds = 0;
        game.WorkFrames = 0;
    }
    if (game.Frames == 1 || game.Frames % 10 == 0) PublishState(game);
}

} // namespace

int main() {
    static WebGame game;
    game.Start = Now();
    // Fingers come as touches only: no mouse events made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    AppSetup::OpenSave();
    Engine::Web::WatchPageHidden();
    const CommandLine options;
    std::string fault;
    auto levels = AppSetup::LoadLevels(options, &fault);
    auto tuning = levels ? AppSetup::LoadTuning(options, &fault) : nullptr;
    if (!levels || !tuning) {
        // The page shows why (a broken data file names its line), and the test reads it.
        Engine::Web::Publish("state", fmt::format("{{\"error\":{}}}", JsonString(fault)));
        return 2;
    }
    const Engine::Vector2Int pixels = PagePixels();
    game.Window = Engine::SdlWindowTarget::Create({.Title = "Popgrid",
                                                   .Width = pixels.x,
                                                   .Height = pixels.y,
                                                   .Resizable = false,
                                                   .HighDpi = false,
                                                   .VSync = false});
    if (!game.Window) return 1;
    Engine::Sound::SetBackend(std::make_unique<Engine::SdlSoundBackend>());
    game.Window->Painter().SetShapeCacheLimits(140, 2u << 20);
    game.Window->Painter().SetMaskCacheLimits(96, 1u << 20);
    game.Window->Painter().SetStringCacheLimits(80, 1536u << 10);
    AppSetup::UseKnownFonts(game.Window->Painter());
    GameConfig config;
    config.Levels = levels;
    config.Tuning = tuning;
    const Engine::Vector2Int size = game.Window->PixelSize();
    const bool withBot = Engine::Web::QueryParameter("bot") == "1";
    game.Seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (const std::string seed = Engine::Web::QueryParameter("seed"); !seed.empty())
        game.Seed = static_cast<std::uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    game.Session = std::make_unique<GameSession>(config, size.x, size.y, game.Seed, withBot);
    game.RunLevels = std::atoi(Engine::Web::QueryParameter("levels").c_str());
    if (withBot && game.RunLevels > 0)
        game.Run = std::make_unique<BotRunner>(*game.Session, BotRunOptions{.Levels = game.RunLevels});
    game.Builds = game.Session->Scene().BuildCount();
    game.Last = Now();
    Engine::Web::RunMainLoop([] { Step(game); });
}
