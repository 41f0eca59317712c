#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "app/bot/BotPlanner.h"
#include "app/bot/BotSkill.h"
#include "engine/core/Math.h"

struct BoosterDefinition;
struct GameSceneParts;
class BlockShape;

/// A player for the headless runner, the tests and the benchmarks. It plays the real scene the
/// way a person does, through the pointer only: it presses, drags and releases over the board to
/// aim and fire, taps the booster buttons now and then, taps the start control, opens a gift,
/// stops the recap's roulette after a wait it draws, taps the pause panel's resume button,
/// and the recap's next-level button after a win or its retry button
/// after a loss. It looks at the board as shown (the bubbles' cells and colours, the pieces, the
/// goals left) and aims by a simple rule: for each launcher position it works out where the
/// piece would land and prefers matches, full rows and what the goals still need, turning or
/// swapping the piece when that lands better and clearing the lowest row when the board nears
/// the danger line.
class Bot {
public:
    /// seed drives the bot's own choices (never the game's random generator).
    explicit Bot(std::uint32_t seed);

    /// Feeds this frame's pointer to `Engine::Input` from what the scene shows. Call once per
    /// frame after `Input::BeginFrame` and before `Scene::Tick`.
    void Step(const GameSceneParts& parts);

    /// Shots fired and boosters used since the last `StartLevel`.
    int Shots() const { return _shots; }
    int BoostersUsed() const { return _boosters; }
    /// Forgets the per-level counts (call when a new level begins).
    void StartLevel();
    /// How well it plays (the expert by default).
    void SetSkill(const BotSkill& skill) { _skill = skill; }
    const BotSkill& Skill() const { return _skill; }

private:
    struct Frame {
        enum class Kind : std::uint8_t { Press, Move, Release, Wait } kind = Kind::Wait;
        Engine::Vector2 at;
    };
    void Play(const GameSceneParts& parts);
    void Tap(Engine::Vector2 screen, int settleFrames);
    /// Taps the booster's button when the launcher would start it and the coins pay its price
    /// with reserve coins to spare.
    bool TapButton(const GameSceneParts& parts, int booster, int reserve = 0);
    /// Taps the booster's button unless its per-level uses are spent; counts a use.
    bool UseCounted(const GameSceneParts& parts, const BoosterDefinition& booster, int reserve = 0);
    /// The coins a booster's button asks (0 without a price).
    static int BoosterPrice(const GameSceneParts& parts, int booster);
    /// The coins the first rescue booster costs, kept back by the boosters that only help a shot.
    static int RescueReserve(const GameSceneParts& parts);
    void Fire(const GameSceneParts& parts, float launcherX);
    BoardModel ReadBoard(const GameSceneParts& parts) const;
    ShapeModel ReadShape(const BlockShape& shape) const;

    std::mt19937 _random;
    BotSkill _skill;
    std::deque<Frame> _script;
    bool _pointerDown = false;
    int _wait = 0;
    int _shots = 0;
    int _boosters = 0;
    // Per shot: turns and swaps tried; per level: board boosters used.
    int _turnsThisShot = 0;
    bool _swappedThisShot = false;
    std::vector<int> _uses; // per `ShooterBooster` value
    int _recapFrames = 0;
    int _giftFrames = 0;
    /// Frames left before the bot stops the roulette; negative: not chosen yet.
    int _rouletteWait = -1;
};
