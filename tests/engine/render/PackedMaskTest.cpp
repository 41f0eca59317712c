/*
 * Checks that packing a shape's mask into fewer channels saves memory without changing a pixel.
 * Each case paints a full mask, packs it, and colours both forms with the same fills and outlines;
 * the results must be equal bit for bit. The packed size must also be exactly what the shape
 * needs, so a channel kept for nothing fails as surely as one dropped by mistake. A last test uses
 * a mask made by hand to fix what happens to pixels without coverage.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/backend/sdl/ShapeArt.h"

using namespace Engine;

namespace {

// The mask is painted by a function, so the work is done when the case runs and not when the tests
// are registered.
struct MaskCase {
    const char* name;
    std::function<ShapeMask()> paint;
    // Bytes a pixel the packed mask keeps: its coverage and the channels the shape has.
    std::size_t bytesPerPixel;
};

// GoogleTest prints the parameter through this operator, so a failure names the shape and not the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MaskCase& c) { return out << c.name; }

// A mask kept in fewer channels colours into the very pixels of the whole mask, in any colours
// (opaque, translucent, with an outline colour or without), and keeps only the channels its
// shape uses.
class PackedMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PackedMaskTest, ColoursIntoTheSamePixelsInTheBytesItsShapeNeeds) {
    const ShapeMask mask = GetParam().paint();
    const PackedMask packed = ShapeArt::Pack(mask);
    // These stop the test on a mismatch, as the loops below size their buffers and index both
    // results by the whole mask's texels.
    ASSERT_EQ(packed.width, mask.width);
    ASSERT_EQ(packed.height, mask.height);
    ASSERT_EQ(packed.coverage.size(), mask.texels.size());
    EXPECT_EQ(packed.Bytes(), mask.texels.size() * GetParam().bytesPerPixel);

    const Rgba8 fills[] = {{0x3A, 0x7B, 0xD5, 255}, {0xF2, 0x20, 0x4C, 150}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    const Rgba8 outlines[] = {{0, 0, 0, 0}, {0x10, 0xE0, 0x30, 200}};
    for (const Rgba8& fill : fills)
        for (const Rgba8& outline : outlines) {
            // The packed result starts from a filler value and the whole one from zeros, so a
            // pixel that the packed version forgets to write shows up as a difference.
            std::vector<std::uint32_t> whole(mask.texels.size()), kept(mask.texels.size(), 0xDEADBEEFu);
            ShapeArt::Colour(mask, fill, outline, whole.data());
            ShapeArt::Colour(packed, fill, outline, kept.data());
            int different = 0;
            // The counter goes up for every differing pixel, but only the first three are
            // reported: ten differences give three messages and a final count of 10.
            for (std::size_t i = 0; i < whole.size(); ++i)
                if (whole[i] != kept[i] && different++ < 3)
                    ADD_FAILURE() << "pixel " << i % static_cast<std::size_t>(mask.width) << ","
                                  << i / static_cast<std::size_t>(mask.width) << " in fill alpha "
                                  << int{fill.a} << ", outline alpha " << int{outline.a};
            EXPECT_EQ(different, 0);
        }
}

// Coverage takes one byte, an outline adds one and gloss adds two, so a glossy shape with an
// outline needs 4. The one-pixel glossy ball needs only 2, which shows that the channels kept
// depend on the painted texels and not on the flags asked for.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PackedMaskTest,
    ::testing::Values(
        MaskCase{"glossy ball", [] { return ShapeArt::Circle(54, true, false, 0); }, 3},
        MaskCase{"glossy ball with an outline", [] { return ShapeArt::Circle(40, true, false, 2.5f); }, 4},
        MaskCase{"flat disc", [] { return ShapeArt::Circle(33, false, false, 0); }, 1},
        MaskCase{"flat disc with an outline", [] { return ShapeArt::Circle(33, false, false, 3); }, 2},
        MaskCase{"glow", [] { return ShapeArt::Circle(64, false, true, 0); }, 1},
        MaskCase{"one-pixel glossy ball, too small for a highlight", [] { return ShapeArt::Circle(1, true, false, 0); }, 2},
        MaskCase{"flat box", [] { return ShapeArt::Box(120, 48, 12, false, false, 0); }, 1},
        MaskCase{"flat box with an outline", [] { return ShapeArt::Box(90, 90, 20, false, false, 4); }, 2},
        MaskCase{"glossy box", [] { return ShapeArt::Box(104, 104, 18, true, false, 0); }, 3},
        MaskCase{"glossy box with an outline", [] { return ShapeArt::Box(200, 80, 30, true, false, 3); }, 4},
        MaskCase{"glowing box", [] { return ShapeArt::Box(60, 30, 8, false, true, 0); }, 1},
        MaskCase{"sliced glossy panel",
                 [] {
                     // The slices are worked out for this very box, so both calls must be given
                     // the same size, radius, flags and outline.
                     const auto slices = ShapeArt::SliceBox(400, 300, 24, true, false, 3, 32);
                     return ShapeArt::BoxSliced(400, 300, 24, true, false, 3, slices);
                 },
                 4},
        MaskCase{"bar", [] { return ShapeArt::Capsule(80, 3.5f); }, 1},
        MaskCase{"faint thin bar", [] { return ShapeArt::Capsule(20, 0.4f); }, 1}));

// A mask whose channels other than coverage differ only where nothing is covered keeps none
// of them: those pixels are clear whatever they say.
TEST(PackedMask, ChannelsUnderNoCoverageAreNotKept) {
    ShapeMask mask;
    mask.width = 2;
    mask.height = 1;
    // Coverage is the first value of a texel. The first pixel has none, so its odd values in the
    // other channels must not cost any bytes: two pixels of one byte each.
    mask.texels = {{0, 40, 200, 255}, {255, 128, 0, 0}};
    const PackedMask packed = ShapeArt::Pack(mask);
    EXPECT_EQ(packed.Bytes(), 2u);
    // Starting from 1 makes a pixel that was never written fail the check for a clear 0.
    std::uint32_t argb[2] = {1, 1};
    ShapeArt::Colour(packed, {10, 20, 30, 255}, {200, 0, 0, 255}, argb);
    EXPECT_EQ(argb[0], 0u);
    // Alpha is in the top byte, followed by red, green and blue: the fill (10, 20, 30) comes out
    // as 0A, 14, 1E, with no trace of the outline's colour.
    EXPECT_EQ(argb[1], 0xFF0A141Eu);
}

} // namespace
