#pragma once
#include <cstddef>

/// Bounds of the painter's caches in a long run in the window. Counters, floating texts and
/// growing pieces keep making looks and strings at new sizes; a couple of hundred recent ones
/// are all a frame reuses. A screen's own strings must fit, or every frame draws them anew: the
/// start screen's fullest page shows about 110 (a label with an outline is two), a frame in play
/// fewer. Most strings a run renders are a counter's passing values, drawn once and never again:
/// the rest of the limit is room for those and for a screen change, not a store of them. Looks
/// of one shape and size in other colours share a mask, so fewer masks than looks serve the
/// same frames; a mask keeps only the channels its shape has (a bubble three bytes a pixel, a
/// flat box one), and half a MiB of them repaints a dozen masks more than a whole one over a
/// level's play.
namespace PainterLimits {

struct Limit {
    std::size_t Entries;
    std::size_t Bytes;
};

constexpr Limit Shapes{140, 2u << 20};
constexpr Limit Masks{96, 512u << 10};
constexpr Limit Strings{160, 3u << 20};

} // namespace PainterLimits
