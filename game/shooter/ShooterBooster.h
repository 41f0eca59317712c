#pragma once
#include <cstdint>

/// The six booster actions of the launcher, one per booster button.
enum class ShooterBooster : std::uint8_t {
    RotateRight,
    RotateLeft,
    Randomize,
    CompressBlock,
    DestroyLine,
    SwapBubbles,
};

/// Whether the booster works on the shapes (rotations, recolour, swap) rather than on the board
/// (compress, clear a line).
constexpr bool IsShapeBooster(ShooterBooster booster) {
    return booster == ShooterBooster::RotateRight || booster == ShooterBooster::RotateLeft ||
           booster == ShooterBooster::Randomize || booster == ShooterBooster::SwapBubbles;
}
