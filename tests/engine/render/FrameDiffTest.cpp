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

    // A label's text may run past its rectangle sideways: its band spans the width.
    const std::optional<PixelRect> label = ChangedRegion(Frame(50), Frame(50, Color::Black()), 100, 200);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x, 0);
    EXPECT_EQ(label->w, 100);
    EXPECT_LE(label->y, 20);
    EXPECT_GE(label->y + label->h, 40);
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

} // namespace
