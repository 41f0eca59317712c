#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/GameConfig.h"

namespace Engine {
class DrawList;
class Scene;
} // namespace Engine
class Bot;

/// The game scene ready to run, frame by frame: the scene built from the config, the frame size
/// it is drawn at, and (optionally) the bot playing it. The desktop game, the headless runner,
/// the tests and the benchmarks all run the game through one of these.
class GameSession {
public:
    /// Builds the scene for a frame of width x height pixels from config (its level files and
    /// tuning are required); with withBot, a bot plays it (its own choices seeded from seed). Seeds the game's random generator with seed and resets
    /// game time and input first.
    GameSession(GameConfig config, int width, int height, std::uint32_t seed, bool withBot);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs one frame of frameSeconds: a new frame of input (the bot's, when it plays; the
    /// caller feeds its own input after `BeginFrame` otherwise), then the scene's tick.
    void Step(float frameSeconds = 1.0f / 60.0f);
    /// Starts a frame of input: call, feed the frame's events, then `Tick` (what `Step` does).
    void BeginFrame();
    void Tick(float frameSeconds);

    /// Changes the frame's size (a resized window): the canvas and the camera follow.
    void SetFrameSize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Appends what the player sees to out: the world through the camera, then the UI.
    void BuildFrame(Engine::DrawList& out);
    /// Builds the frame into out (cleared first) only when something drawn may have changed since
    /// the last time it did: a node moved, shown, hidden or re-parented, a UI change, a renderer's,
    /// material's, camera's or graphic's look, live particles, another frame size. Returns whether
    /// it built; when not, out still holds the last frame, which is what the player sees.
    bool BuildFrameIfChanged(Engine::DrawList& out);

    /// The program is closing in order (call between frames, before the session goes): when
    /// the recap of a won level is open and the player has not left it yet, stores what its
    /// next-level button stores (the rank, then the level moved on), so quitting on the results
    /// keeps the win. A count-up of the level's XP still under way is settled at once by the rank
    /// animator (no frames run, nothing heard), so the XP is stored with the level move. Nothing for a
    /// lost level, during play, or once a recap button was pressed (a second call finds the
    /// first one's reload pending).
    void Shutdown();

    Engine::Scene& Scene() { return *_scene; }
    const GameSceneParts& Parts() const { return *_parts; }
    /// The bot, or nullptr.
    Bot* Player() { return _bot.get(); }
    /// Frames run so far.
    std::uint64_t Frames() const { return _frames; }

private:
    void SyncCamera();

    GameConfig _config;
    std::shared_ptr<GameSceneParts> _parts;
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<Bot> _bot;
    int _width;
    int _height;
    std::uint64_t _frames = 0;
    // What the last frame built by BuildFrameIfChanged was built from.
    struct FrameKey {
        std::uint64_t nodes = ~0ull, ui = ~0ull, looks = ~0ull;
        int width = 0, height = 0;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey FrameKeyNow() const;
    FrameKey _built;
};
