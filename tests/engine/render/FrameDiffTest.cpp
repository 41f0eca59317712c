#include <gtest/gtest.h>

#include "engine/render/FrameDiff.h"

using namespace Engine;

namespace {

DrawList Frame(float bubbleX, Color label = Color::White()) {
    DrawList list;
    list.RoundedRect({0, 0, 100, 200}, 0, Color::Black());
    list.Circle(bubbleX, 150, 10, Color::Hex(0xEB5757), Shade::Glossy, 1);
    list.Text({10, 20, 80, 20}, "12", 16, label);
    return list;
}

TEST(FrameDiffTest, TheChangedRegionCoversEveryChangedCommandBeforeAndAfter) {
    EXPECT_EQ(ChangedRegion(Frame(50), Frame(50), 100, 200), (PixelRect{0, 0, 0, 0})) << "nothing changed";

    // A bubble moved from x 50 to 60: the old and the new disc, outline and smoothing included.
    const std::optional<PixelRect> moved = ChangedRegion(Frame(50), Frame(60), 100, 200);
    ASSERT_TRUE(moved);
    EXPECT_LE(moved->x, 50 - 10 - 1);
    EXPECT_GE(moved->x + moved->w, 60 + 10 + 1);
    EXPECT_LE(moved->y, 150 - 11);
    EXPECT_GE(moved->y + moved->h, 150 + 11);
    EXPECT_LT(moved->h, 40) << "and not the rest of the frame";

    // A label's outline and glyphs may run a little past its rectangle: all of it, and more.
    const std::optional<PixelRect> label = ChangedRegion(Frame(50), Frame(50, Color::Black()), 100, 200);
    ASSERT_TRUE(label);
    EXPECT_LT(label->x, 10);
    EXPECT_GT(label->x + label->w, 90);
    EXPECT_LE(label->y, 20);
    EXPECT_GE(label->y + label->h, 40);
}

TEST(FrameDiffTest, ALabelWithAWidthIsRedrawnAroundItsRectangleNotAcrossTheFrame) {
    // A pulsing label in the middle of a wide frame: the painter fits it into its rectangle.
    auto frame = [](float size, float width, float rotation = 0) {
        DrawList list;
        list.RoundedRect({0, 0, 1000, 400}, 0, Color::Black());
        DrawCommand label;
        label.kind = DrawCommand::Kind::Text;
        label.rect = {450, 180, width, 40};
        label.text = "PLAY";
        label.fontSize = size;
        label.rotation = rotation;
        list.Add(label);
        return list;
    };
    const std::optional<PixelRect> pulse = ChangedRegion(frame(30, 100), frame(31, 100), 1000, 400);
    ASSERT_TRUE(pulse);
    EXPECT_LE(pulse->x, 450);
    EXPECT_GE(pulse->x + pulse->w, 550);
    EXPECT_LT(pulse->w, 300) << "not the frame's width";
    EXPECT_LE(pulse->y, 180);
    EXPECT_GE(pulse->y + pulse->h, 220);

    // No width to fit into, or turned: the label may reach across the frame.
    const std::optional<PixelRect> free = ChangedRegion(frame(30, 0), frame(31, 0), 1000, 400);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->x, 0);
    EXPECT_EQ(free->w, 1000);
    const std::optional<PixelRect> turned = ChangedRegion(frame(30, 100, 20), frame(31, 100, 20), 1000, 400);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->w, 1000);
}

TEST(FrameDiffTest, FramesOfAnotherShapeAreDrawnWhole) {
    DrawList longer = Frame(50);
    longer.Circle(20, 20, 5, Color::White());
    DrawList clipped = Frame(50);
    clipped.PushClip({0, 0, 10, 10});
    DrawList clippedElsewhere = Frame(50);
    clippedElsewhere.PushClip({0, 0, 20, 10});
    DrawList big = Frame(50);
    big.RoundedRect({0, 0, 100, 150}, 0, Color::White());
    DrawList bigOther = Frame(50);
    bigOther.RoundedRect({0, 0, 100, 150}, 0, Color::Black());
    EXPECT_FALSE(ChangedRegion(Frame(50), longer, 100, 200)) << "another length";
    EXPECT_FALSE(ChangedRegion(clipped, clippedElsewhere, 100, 200)) << "a clip changed";
    EXPECT_FALSE(ChangedRegion(big, bigOther, 100, 200)) << "over half the frame";
}

// Walls down both sides and a marker in the middle: each change in a rectangle of its own, the
// middle between them left alone; changes that touch share one; many far apart join into at
// most MaxRegions, still covering every change.
DrawList Sides(float wallY, float markerX, int dots = 0) {
    DrawList list;
    list.RoundedRect({0, 0, 400, 800}, 0, Color::Black());
    list.RoundedRect({0, wallY, 40, 200}, 0, Color::Hex(0x334455));
    list.RoundedRect({360, wallY, 40, 200}, 0, Color::Hex(0x334455));
    list.Circle(markerX, 400, 10, Color::White());
    list.Circle(markerX + 15, 405, 10, Color::White());
    for (int i = 0; i < dots; ++i)
        list.Circle(60.0f + 40.0f * static_cast<float>(i), 700, 4 + wallY * 0.01f, Color::White());
    return list;
}

bool Covers(const std::vector<PixelRect>& regions, const PixelRect& r) {
    for (const PixelRect& c : regions)
        if (c.x <= r.x && c.y <= r.y && c.x + c.w >= r.x + r.w && c.y + c.h >= r.y + r.h) return true;
    return false;
}

TEST(FrameDiffTest, ChangesFarApartAreDrawnInRectanglesOfTheirOwn) {
    EXPECT_EQ(ChangedRegions(Sides(100, 200), Sides(100, 200), 400, 800)->size(), 0u) << "nothing changed";

    const auto regions = ChangedRegions(Sides(100, 200), Sides(104, 205), 400, 800);
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 3u) << "left wall, right wall, and the two touching markers as one";
    EXPECT_TRUE(Covers(*regions, {0, 100, 40, 204}));
    EXPECT_TRUE(Covers(*regions, {360, 100, 40, 204}));
    EXPECT_TRUE(Covers(*regions, {190, 390, 40, 25}));
    for (const PixelRect& r : *regions) EXPECT_FALSE(r.x < 100 && r.x + r.w > 300) << "a region spans the middle";

    // Nine separate dots and both walls: at most MaxRegions, every change still covered.
    const auto many = ChangedRegions(Sides(100, 200, 8), Sides(104, 200, 8), 400, 800);
    ASSERT_TRUE(many);
    EXPECT_LE(many->size(), MaxRegions);
    EXPECT_TRUE(Covers(*many, {0, 100, 40, 204}));
    EXPECT_TRUE(Covers(*many, {360, 100, 40, 204}));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Covers(*many, {56.0f + 40.0f * static_cast<float>(i), 696, 8, 8})) << i;

    // The same shape rules as one region: another length, a changed clip, over half the frame.
    DrawList longer = Sides(100, 200);
    longer.Circle(20, 20, 5, Color::White());
    EXPECT_FALSE(ChangedRegions(Sides(100, 200), longer, 400, 800));
    DrawList big = Sides(100, 200), bigOther = Sides(100, 200);
    big.RoundedRect({0, 0, 400, 600}, 0, Color::White());
    bigOther.RoundedRect({0, 0, 400, 600}, 0, Color::Hex(0x101010));
    EXPECT_FALSE(ChangedRegions(big, bigOther, 400, 800));
}

} // namespace
