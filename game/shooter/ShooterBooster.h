#pragma once
#include <cstdint>
#include <span>

class Shooter;

/// The booster actions of the launcher, one per booster button. A new booster is a value here
/// and a row of the definitions in ShooterBooster.cpp; the buttons, the booster bar and the bot
/// take everything else from that row.
enum class ShooterBooster : std::uint8_t {
    RotateRight,
    RotateLeft,
    Randomize,
    CompressBlock,
    DestroyLine,
    SwapBubbles,
};

/// How a booster button's icon is drawn: a glyph, or one of the drawn icons.
enum class BoosterIcon : std::uint8_t {
    Glyph,
    /// Three bubbles of different colours.
    Colours,
    /// A row of cells struck through.
    StruckRow,
};

/// When the bot may use a booster.
enum class BotBoosterUse : std::uint8_t {
    Never,
    /// To turn the current shape when a turned shape lands better (`QuarterTurns` per use).
    Turn,
    /// To exchange the shapes when the waiting one lands much better.
    Swap,
    /// When nothing good is left to play close to the danger line: boosters of this kind are
    /// tried by ascending `RescueOrder`, each at most `PerLevel` times a level.
    Rescue,
};

/// The bot's rule for one booster.
struct BotBoosterRule {
    BotBoosterUse Use = BotBoosterUse::Never;
    /// Turn: the quarter turns one use makes, in the planner's sense (1, or 3 for one back).
    int QuarterTurns = 0;
    /// Rescue: lower is tried first.
    int RescueOrder = 0;
    /// Rescue and idle uses: the most a level may have.
    int PerLevel = 0;
    /// Chance in percent, per shot that would pop nothing, of using it anyway (0: never).
    int IdlePercent = 0;
};

/// One booster: what the button shows, what it starts on the launcher, and how the bot uses it.
struct BoosterDefinition {
    ShooterBooster Id = ShooterBooster::RotateRight;
    /// The caption under the icon.
    const char* Label = "";
    BoosterIcon Icon = BoosterIcon::Glyph;
    /// The glyph of a `BoosterIcon::Glyph` icon (UTF-8).
    const char* Glyph = "";
    /// Works on the shapes (needs a loaded shape, `Shooter::CanUseShapeBooster`) rather than on
    /// the board (`Shooter::CanUseBoardBooster`).
    bool ActsOnShapes = false;
    /// The launcher's entry point that starts it.
    void (Shooter::*Action)() = nullptr;
    /// Its price's key in the tuning file's [boosters] section ("turn_left" for turn_left_price).
    const char* TuningKey = "";
    BotBoosterRule Bot;
};

/// Every booster, in the order the booster bar shows them. Each `ShooterBooster` value appears
/// once.
std::span<const BoosterDefinition> ShooterBoosters();
/// The definition of booster.
const BoosterDefinition& BoosterDefinitionOf(ShooterBooster booster);
/// Whether the booster works on the shapes (rotations, recolour, swap) rather than on the board
/// (compress, clear a line).
bool IsShapeBooster(ShooterBooster booster);
