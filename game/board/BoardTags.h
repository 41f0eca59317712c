#pragma once
#include <string_view>

/// The tags that board nodes carry, compared by exact name.
namespace Tags {
/// Every bubble on the board or landed: stops a flying shape, found by neighbour searches,
/// marked by sticky walls.
inline constexpr std::string_view Bubble = "Bubble";
/// The board's limit surfaces: stop a flying shape like a bubble does.
inline constexpr std::string_view Limit = "Limit";
/// Kill zones (triggers): a bubble that enters one is destroyed.
inline constexpr std::string_view Destroy = "Destroy";
/// Every cell of a block shape: ignored by a shape's landing-point search.
inline constexpr std::string_view Block = "Block";
} // namespace Tags
