#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// 8-bit colour components.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

/// The colour-free form of one painted shape: for every pixel its coverage, its light (128 is
/// the plain colour, less darkens, more lightens towards white), its gloss (a white highlight
/// laid over) and its rim (how much of the outline colour shows). Painting a shape is costly;
/// colouring a mask is cheap, so masks are kept per size and coloured per look.
/// Pixels run row by row from the top left. Every shape has anti-aliased edges and a clear margin
/// of one pixel on each side.
struct ShapeMask {
    struct Texel {
        std::uint8_t coverage = 0, light = 128, gloss = 0, rim = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<Texel> texels;
};

/// A mask kept in the bytes its shape needs: a coverage byte for every pixel, and the light, the
/// gloss and the rim only when some pixel has them (a flat shape has no light or gloss, a shape
/// without outline no rim, a glow or a bar coverage alone). Coloured, it gives the very pixels
/// of the mask it was packed from.
struct PackedMask {
    int width = 0;
    int height = 0;
    // Row by row like the mask's texels; an empty channel is plain everywhere (light 128, gloss
    // and rim 0).
    std::vector<std::uint8_t> coverage, light, gloss, rim;
    std::size_t Bytes() const { return coverage.size() + light.size() + gloss.size() + rim.size(); }
};

/// Painters of shape masks, and their colouring. No SDL here: the same art serves every backend.
namespace ShapeArt {

/// A disc of diameter pixels ((diameter + 2) square). Glossy: lit from the top left, a darker
/// rim, light thrown back from below and a white highlight. Glow: a soft fade from the centre.
/// outline pixels wide at the edge (0: none; glows have none).
ShapeMask Circle(int diameter, bool glossy, bool glow, float outline);
/// A box of width x height pixels with corners of radius pixels: flat, glossy (a lighter top, a
/// highlight band, a darker rim) or a glow (soft edges), with an outline of outline pixels.
ShapeMask Box(int width, int height, float radius, bool glossy, bool glow, float outline);
/// How a big box's picture can be kept in part: along each axis its two ends, and a middle
/// whose texels are all alike, so that a few of them (middle) stand for all. An axis whose
/// middle is not worth narrowing keeps its whole length (ends 0).
struct BoxSlices {
    struct Axis {
        int whole = 0;  // texels of the whole picture along the axis
        int ends = 0;   // texels kept at each end (0: the axis is kept whole)
        int middle = 0; // texels kept of the middle, each alike
        bool Sliced() const { return ends > 0; }
        int Kept() const { return Sliced() ? 2 * ends + middle : whole; }
    };
    Axis columns, rows;
    bool Sliced() const { return columns.Sliced() || rows.Sliced(); }
};
/// How Box(width, height, radius, glossy, glow, outline) slices, keeping middle texels of each
/// middle. The rows of a glossy box are kept whole (its light changes from top to bottom).
BoxSlices SliceBox(int width, int height, float radius, bool glossy, bool glow, float outline, int middle);
/// The texels of Box(...) that slices keeps: its ends, and middle texels of each middle
/// (slices.columns.Kept() x slices.rows.Kept()). Laid out again with each middle repeated to
/// its whole length, they are the whole box's texels exactly.
ShapeMask BoxSliced(int width, int height, float radius, bool glossy, bool glow, float outline,
                    const BoxSlices& slices);
/// A bar length pixels long between the centres of its round caps and width pixels wide, lying
/// along x and centred in its picture. Bars thinner than a pixel are fainter instead.
ShapeMask Capsule(int length, float width);

/// Colours mask into argb (0xAARRGGBB with straight alpha, mask.width x mask.height values).
void Colour(const ShapeMask& mask, Rgba8 fill, Rgba8 outline, std::uint32_t* argb);

/// mask in the channels it needs.
PackedMask Pack(const ShapeMask& mask);
/// Colours a packed mask into argb exactly as Colour colours the mask it was packed from.
void Colour(const PackedMask& mask, Rgba8 fill, Rgba8 outline, std::uint32_t* argb);

} // namespace ShapeArt
} // namespace Engine
