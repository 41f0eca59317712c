/*
 * Holds one constant table that ties each launcher booster to its button's look, its `Shooter`
 * entry point, its tuning key and the bot's rule. A compile-time check guards the ids in the
 * table. Callers either walk the whole table as a span or look up one row by id, and the
 * shape-or-board question is answered from that same row.
 */
#include "game/shooter/ShooterBooster.h"

#include <array>
#include <cassert>

#include "game/shooter/Shooter.h"

namespace {

using enum ShooterBooster;

// Row order is the bar's order and differs from the enum's: `RotateLeft` has value 1 but sits in
// row 0, so a value must not index this array. `Shooter::SwapBubbles` is overloaded; the type of
// `Action` picks the one without parameters.
constexpr std::array Definitions{
    BoosterDefinition{.Id = RotateLeft,
                      .Label = "TURN",
                      .Glyph = "\u21BA",
                      .ActsOnShapes = true,
                      .Action = &Shooter::RotateLeft,
                      .TuningKey = "turn_left",
                      .Bot = {.Use = BotBoosterUse::Turn, .QuarterTurns = 3}},
    BoosterDefinition{.Id = RotateRight,
                      .Label = "TURN",
                      .Glyph = "\u21BB",
                      .ActsOnShapes = true,
                      .Action = &Shooter::RotateRight,
                      .TuningKey = "turn_right",
                      .Bot = {.Use = BotBoosterUse::Turn, .QuarterTurns = 1}},
    BoosterDefinition{.Id = SwapBubbles,
                      .Label = "SWAP",
                      .Glyph = "\u21C4",
                      .ActsOnShapes = true,
                      .Action = &Shooter::SwapBubbles,
                      .TuningKey = "swap",
                      .Bot = {.Use = BotBoosterUse::Swap}},
    BoosterDefinition{.Id = Randomize,
                      .Label = "COLOUR",
                      .Icon = BoosterIcon::Colours,
                      .ActsOnShapes = true,
                      .Action = &Shooter::Randomize,
                      .TuningKey = "colour",
                      .Bot = {.Use = BotBoosterUse::Rescue, .RescueOrder = 3, .PerLevel = 3, .IdlePercent = 4}},
    BoosterDefinition{.Id = CompressBlock,
                      .Label = "PACK",
                      .Glyph = "\u21C8",
                      .Action = &Shooter::CompressBlock,
                      .TuningKey = "pack",
                      .Bot = {.Use = BotBoosterUse::Rescue, .RescueOrder = 2, .PerLevel = 2}},
    BoosterDefinition{.Id = DestroyLine,
                      .Label = "CLEAR",
                      .Icon = BoosterIcon::StruckRow,
                      .Action = &Shooter::DestroyLine,
                      .TuningKey = "clear",
                      .Bot = {.Use = BotBoosterUse::Rescue, .RescueOrder = 1, .PerLevel = 2}},
};

// Each value once, and the values numbered 0 .. n - 1, so a value indexes a list of buttons.
constexpr bool EachValueOnce() {
    // The bound is the row count: six rows must carry ids 0 to 5, so a repeated id or a gap stops
    // the build.
    for (size_t value = 0; value < Definitions.size(); ++value) {
        int found = 0;
        for (const BoosterDefinition& d : Definitions) found += static_cast<size_t>(d.Id) == value ? 1 : 0;
        if (found != 1) return false;
    }
    return true;
}
static_assert(EachValueOnce(), "every ShooterBooster value needs exactly one definition");

} // namespace

// The span stays valid for the whole run because the table has static storage.
std::span<const BoosterDefinition> ShooterBoosters() { return Definitions; }

const BoosterDefinition& BoosterDefinitionOf(ShooterBooster booster) {
    for (const BoosterDefinition& d : Definitions)
        if (d.Id == booster) return d;
    // Reached only when no row has the id. With `NDEBUG` the assert vanishes and the first row is
    // returned, so the reference still refers to a real definition.
    assert(false && "a ShooterBooster value without a definition");
    return Definitions.front();
}

bool IsShapeBooster(ShooterBooster booster) { return BoosterDefinitionOf(booster).ActsOnShapes; }
