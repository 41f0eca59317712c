#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/ShapeArt.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureLibrary.h"

using namespace Engine;

namespace {

struct BoxCase {
    const char* name;
    int width, height;
    float radius;
    bool glossy, glow;
    float outline;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

// Box pictures kept in slices: laid out again (each middle repeated to its whole length) they
// are the whole picture, texel for texel, for flat, glossy, glowing and outlined boxes, round
// corners or square, wide or tall.
class SlicedBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SlicedBoxTest, LaidOutAgainItIsTheWholePicture) {
    const BoxCase& c = GetParam();
    const ShapeMask whole = ShapeArt::Box(c.width, c.height, c.radius, c.glossy, c.glow, c.outline);
    const ShapeArt::BoxSlices slices = ShapeArt::SliceBox(c.width, c.height, c.radius, c.glossy, c.glow, c.outline, 32);
    const ShapeMask sliced = ShapeArt::BoxSliced(c.width, c.height, c.radius, c.glossy, c.glow, c.outline, slices);
    ASSERT_TRUE(slices.Sliced()) << "a panel this size is worth slicing";
    ASSERT_EQ(slices.columns.whole, whole.width);
    ASSERT_EQ(slices.rows.whole, whole.height);
    ASSERT_EQ(sliced.width, slices.columns.Kept());
    ASSERT_EQ(sliced.height, slices.rows.Kept());
    EXPECT_LT(sliced.texels.size() * 2, whole.texels.size()) << "less than half the whole picture is kept";

    // Where texel i of the whole picture is kept along a sliced axis.
    auto kept = [](const ShapeArt::BoxSlices::Axis& axis, int i) {
        if (!axis.Sliced() || i < axis.ends) return i;
        if (i >= axis.whole - axis.ends) return axis.Kept() - (axis.whole - i);
        return axis.ends + (i - axis.ends) % axis.middle;
    };
    int different = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            const ShapeMask::Texel& a = whole.texels[static_cast<std::size_t>(y) * whole.width + x];
            const ShapeMask::Texel& b =
                sliced.texels[static_cast<std::size_t>(kept(slices.rows, y)) * sliced.width + kept(slices.columns, x)];
            if (a.coverage != b.coverage || a.light != b.light || a.gloss != b.gloss || a.rim != b.rim) {
                if (different++ < 5) ADD_FAILURE() << "texel " << x << "," << y << " differs";
            }
        }
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SlicedBoxTest,
                         ::testing::Values(BoxCase{"FlatPanel", 440, 300, 24, false, false, 0},
                                           BoxCase{"OutlinedFlatPanel", 360, 420, 18.5f, false, false, 4},
                                           BoxCase{"GlossyPanel", 440, 440, 30, true, false, 3},
                                           BoxCase{"GlossyWideBar", 500, 90, 45, true, false, 0},
                                           BoxCase{"SquareCornersTall", 160, 480, 0, false, false, 2.25f},
                                           BoxCase{"GlowingPanel", 400, 200, 20, false, true, 0},
                                           BoxCase{"ThinOutlineGlossy", 300, 260, 8, true, false, 0.75f}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The painter draws a big panel from its slices: the frame is the one the whole picture blitted
// in its place gives, pixel for pixel, and what the painter keeps is a fraction of it.
TEST(SlicedPanelTest, APanelDrawnFromSlicesIsTheWholePanelPixelForPixel) {
    struct Panel {
        PixelRect rect;
        float radius;
        Shade shade;
        float outline;
    };
    const Panel panels[] = {{{20, 30, 400, 300}, 24, Shade::Glossy, 3},
                            {{41, 13, 360, 440}, 30, Shade::Flat, 4},
                            {{10, 10, 452, 120}, 40, Shade::Glossy, 0}};
    const Color fill = Color::Hex(0x3A7BD5), line = Color::Hex(0xF2C94C), ground = Color::Hex(0x1E2A44);
    for (const Panel& p : panels) {
        SdlHeadlessTarget painted(480, 480), reference(480, 480);
        ASSERT_TRUE(painted.Valid() && reference.Valid());
        DrawList list;
        list.RoundedRect({0, 0, 480, 480}, 0, ground);
        list.RoundedRect(p.rect, p.radius, fill, p.shade, p.outline, line);
        painted.Draw(list);

        // The whole picture, painted and coloured the same way, blitted once where the painter
        // puts it (centred on the panel's centre; these sizes are painted exactly).
        const int w = static_cast<int>(p.rect.w), h = static_cast<int>(p.rect.h);
        const ShapeMask mask = ShapeArt::Box(w, h, p.radius, p.shade == Shade::Glossy, false, p.outline);
        std::vector<std::uint32_t> argb(mask.texels.size());
        ShapeArt::Colour(mask, {0x3A, 0x7B, 0xD5, 255}, p.outline > 0 ? Rgba8{0xF2, 0xC9, 0x4C, 255} : Rgba8{0, 0, 0, 0},
                         argb.data());
        Picture picture{mask.width, mask.height, {}};
        for (std::uint32_t v : argb) picture.pixels.push_back((v << 8) | (v >> 24));
        ASSERT_TRUE(PictureLibrary::Add("whole panel", picture));
        const float left = std::lround(p.rect.x + p.rect.w * 0.5f - mask.width * 0.5f);
        const float top = std::lround(p.rect.y + p.rect.h * 0.5f - mask.height * 0.5f);
        DrawList whole;
        whole.RoundedRect({0, 0, 480, 480}, 0, ground);
        whole.Image({left, top, static_cast<float>(mask.width), static_cast<float>(mask.height)}, "whole panel");
        reference.Draw(whole);
        PictureLibrary::Clear();

        int different = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                if (painted.PixelRgba(x, y) != reference.PixelRgba(x, y) && different++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " of the panel at " << p.rect.x << "," << p.rect.y;
        EXPECT_EQ(different, 0);
        EXPECT_LT(painted.Painter().CachedShapeBytes(), mask.texels.size() * 4)
            << "its mask and its look together are smaller than the whole mask alone";
    }
}

} // namespace
