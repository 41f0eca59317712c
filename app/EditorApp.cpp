/*
 * Loads one layout file and either draws the editor once into a PNG or runs it in a window until
 * that is closed. The editor takes over the loaded document, and its tick returns true to ask for
 * a play-test. The play-test builds a one-level list from that document and runs its own loop on
 * the same window, so the two loops take turns at pumping events.
 */
#include "app/EditorApp.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/editor/LayoutEditor.h"
#include "app/scene/GameConfig.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlDesktopEvents.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "game/flow/LevelLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// A level list of the one layout being edited, played whatever the stored level.
std::shared_ptr<const Vantorel::LevelMap::LevelListFile> PlayTestLevels(const LayoutDocument& document) {
    auto list = std::make_shared<Vantorel::LevelMap::LevelListFile>();
    list->StartLevel = 0;
    Vantorel::LevelMap::LevelRecordFile record;
    record.LayoutFile = document.File().filename().string();
    // The layout is taken from the document in memory, not read back from its file.
    record.Layout = document.Layout();
    list->Records.push_back(std::move(record));
    return list;
}

// Plays the edited layout in the window until Escape or the window closes; false when the
// window was closed.
bool PlayTest(Engine::SdlWindowTarget& window, const LayoutDocument& document,
              const std::shared_ptr<const GameTuning>& tuning) {
    GameConfig config;
    config.Levels = PlayTestLevels(document);
    config.Tuning = tuning;
    config.AutoPlay = true;
    const Engine::Vector2Int size = window.PixelSize();
    // The clock's tick count, cut to 32 bits, is the seed, so it changes from one play-test to the
    // next; the last argument leaves the bot out.
    GameSession session(config, size.x, size.y, static_cast<std::uint32_t>(Clock::now().time_since_epoch().count()),
                        false);
    Engine::DrawList frame;
    double last = Now();
    for (;;) {
        const double start = Now();
        session.BeginFrame();
        const Engine::DesktopEvents events = Engine::PumpDesktopEvents(window);
        // Quit returns false and so ends the editor too; Back ends just the play-test.
        if (events.Quit) return false;
        if (events.Back) return true;
        if (events.Resized) {
            const Engine::Vector2Int s = window.PixelSize();
            session.SetFrameSize(s.x, s.y);
        }
        const double now = Now();
        // A gap is capped at 0.1 s: after a stall of 2 s the game moves on by 0.1 s instead of
        // leaping the whole way.
        session.Tick(static_cast<float>(std::clamp(now - last, 0.0, 0.1)));
        last = now;
        frame.Clear();
        session.BuildFrame(frame);
        window.Present(frame);
        const double spent = Now() - start;
        // Sleeps for what is left of the 1/60 s: 4 ms of work leave about 12.7 ms, and a frame
        // that took longer than 16.7 ms does not sleep.
        if (spent < 1.0 / 60) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
    }
}

} // namespace

int RunEditor(const CommandLine& options) {
    const BoardGeometry geometry = SceneLayout::Geometry();
    auto document = LayoutDocument::Load(options.EditFile, Vantorel::LevelMap::LayoutRules::ForBoard(geometry));
    if (!document) {
        fmt::print(stderr, "popgrid: {}\n", document.Error().Message());
        return 2;
    }
    if (!options.Verbose)
        Engine::Log::SetSink([](Engine::Log::Level level, std::string_view line) {
            if (level != Engine::Log::Level::Info)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });

    // This branch comes before the display check and opens no window, so the PNG does not depend
    // on a display.
    if (!options.ScreenshotFile.empty()) {
        LayoutEditor editor(std::move(document.Value()), geometry, options.Width, options.Height);
        // At least one tick runs even with Frames at 0, so the editor is ticked before it is
        // drawn.
        for (int i = 0; i < std::max(options.Frames, 1); ++i) {
            Engine::Input::BeginFrame();
            editor.Tick(1.0f / 60);
        }
        Engine::SdlHeadlessTarget target(options.Width, options.Height);
        if (!target.Valid()) return 1;
        AppSetup::UseKnownFonts(target.Painter());
        Engine::DrawList frame;
        editor.BuildFrame(frame);
        target.Draw(frame);
        if (!target.SavePng(options.ScreenshotFile)) return 1;
        fmt::print("{}: the editor, {} x {}\n", options.ScreenshotFile, options.Width, options.Height);
        return 0;
    }

    std::string noDisplay;
    if (!DisplayCheck::DisplayNamed(noDisplay)) {
        fmt::print(stderr, "popgrid: {}; {}\n", noDisplay, DisplayCheck::Instead);
        return 1;
    }
    // The play-test needs the designers' numbers; it plays from memory, never on the save.
    std::string fault;
    auto tuning = AppSetup::LoadTuning(options, &fault);
    if (!tuning) return 2;
    auto window = Engine::SdlWindowTarget::Create({.Title = "Popgrid editor: " + options.EditFile, .FitDisplay = true});
    if (!window) return 1;
    AppSetup::UseKnownFonts(window->Painter());
    const Engine::Vector2Int size = window->PixelSize();
    // The document is moved into the editor here; later code has to go through editor.Document().
    LayoutEditor editor(std::move(document.Value()), geometry, size.x, size.y);
    Engine::DrawList frame;
    for (bool open = true; open;) {
        const double start = Now();
        Engine::Input::BeginFrame();
        const Engine::DesktopEvents events = Engine::PumpDesktopEvents(*window);
        if (events.Quit) break;
        if (events.Resized) {
            const Engine::Vector2Int s = window->PixelSize();
            editor.SetFrameSize(s.x, s.y);
        }
        // The editor advances a fixed 1/60 s per pass and leaves the pace to the sleep below,
        // whereas the play-test measures real time.
        if (editor.Tick(1.0f / 60)) {
            open = PlayTest(*window, editor.Document(), tuning);
            // The play-test took the window's events, a resize among them, so the editor has to
            // ask for the size again.
            const Engine::Vector2Int s = window->PixelSize();
            editor.SetFrameSize(s.x, s.y);
            editor.Activate();
            // Skips drawing this pass; if the window was closed in the play-test, open is now
            // false and the loop ends.
            continue;
        }
        frame.Clear();
        editor.BuildFrame(frame);
        window->Present(frame);
        const double spent = Now() - start;
        if (spent < 1.0 / 60) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
    }
    if (editor.Document().Modified())
        fmt::print(stderr, "popgrid: {} has changes that were not saved\n", editor.Document().File().string());
    Engine::Log::SetSink({});
    return 0;
}
