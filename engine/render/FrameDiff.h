#pragma once
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

/// The frame pixels a command may touch: its rectangle grown by its outline, turn and a pixel of
/// smoothing. Text may run past its rectangle sideways, so its band spans the frame's width.
PixelRect CommandBounds(const DrawCommand& command, float frameWidth);

/// Where two frames of the same list shape differ: the rectangle around every command that
/// changed, before and after, so that drawing the new list within it gives the new frame. None
/// when the frame is better drawn whole: lists of other lengths, a clip that changed, or a region
/// over half the frame. Equal lists give an empty rectangle.
std::optional<PixelRect> ChangedRegion(const DrawList& before, const DrawList& after, float frameWidth,
                                       float frameHeight);

/// The same in a few separate rectangles (at most `MaxRegions`), so that changes far apart (two
/// side walls, a counter at the top and the launcher at the bottom) are drawn each where it is,
/// not in the one rectangle around them all. Changes whose rectangles touch share one; beyond
/// the count the two whose joined rectangle grows least join. None on the same conditions as
/// `ChangedRegion`, with the sum of the rectangles' areas against half the frame. Equal lists
/// give no rectangle.
constexpr std::size_t MaxRegions = 4;
std::optional<std::vector<PixelRect>> ChangedRegions(const DrawList& before, const DrawList& after, float frameWidth,
                                                     float frameHeight);

} // namespace Engine
