// Slider values stay inside their range and drive the fill.
#include "engine/ui/Slider.h"
#include "engine/core/Node.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTest::Eps;

namespace {

// Checks that a slider keeps its value inside its range, reports changes to listeners and resizes
// its fill to match. SetUp stretches a fill over a 400 x 40 bar, hands its rectangle to the slider
// and logs notified values in changes. The tests then alter range, value or direction and read the
// fill back as a screen rectangle, where one unit is one pixel at the fixture's 1080 x 1920 size.
class SliderTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // An XP bar: a 400 x 40 background with a fill stretched over it.
        Node& bar = Box("Bar", {.SizeDelta = {400, 40}});
        fill = &Box("Fill", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}}, &bar);
        slider = bar.AddComponent<Slider>();
        slider->SetFillRect(fill->GetComponent<RectTransform>());
        slider->OnValueChanged().AddListener([this](float v) { changes.push_back(v); });
    }
    float FillWidth() { return fill->GetComponent<RectTransform>()->ScreenRect().width; }
    Slider* slider = nullptr;
    Node* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedIntoTheRange) {
    slider->SetMaxValue(120);
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    // Whole numbers round a half to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const Case cases[] = {
        {35, false, 35}, {-5, false, 0},  {150, false, 120}, {119.5f, false, 119.5f},
        {2.5f, true, 2}, {3.5f, true, 4}, {-0.4f, true, 0},  {500, true, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << (c.whole ? " whole" : ""));
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.expected);
        EXPECT_NEAR(FillWidth(), 400 * c.expected / 120, Eps);
    }
}

TEST_F(SliderTest, RangeChangesReclampAndNotify) {
    slider->SetMaxValue(100);
    slider->SetValue(80);
    // Raising the maximum left the value at 0, so it logged nothing before the 80.
    EXPECT_EQ(changes, (std::vector<float>{80}));
    slider->SetMaxValue(50); // the value follows the range down
    EXPECT_EQ(slider->Value(), 50);
    EXPECT_EQ(changes, (std::vector<float>{80, 50}));
    EXPECT_NEAR(FillWidth(), 400, Eps);
    slider->SetValue(50); // no change, no notice
    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(changes.size(), 2u);
    // The silent set still moves the fill: 10 of 50 is 80 of 400 pixels.
    EXPECT_NEAR(FillWidth(), 80, Eps);
    // An empty range: the value is the bound, the bar is empty.
    slider->SetMaxValue(0);
    EXPECT_EQ(slider->Value(), 0);
    // A range of 0 to 0 has no length to divide by, so 0 is expected here.
    EXPECT_EQ(slider->NormalizedValue(), 0);
    EXPECT_NEAR(FillWidth(), 0, Eps);
}

TEST_F(SliderTest, DirectionDecidesWhichSideFills) {
    slider->SetValue(0.25f);
    Rect leftToRight = fill->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(leftToRight.x, 340, Eps);
    slider->SetDirection(SliderDirection::RightToLeft);
    Rect rightToLeft = fill->GetComponent<RectTransform>()->ScreenRect();
    // The bar spans x 340 to 740, so a quarter filled from the right starts at 740 - 100.
    EXPECT_NEAR(rightToLeft.x, 640, Eps);
    EXPECT_NEAR(rightToLeft.width, 100, Eps);
    slider->SetDirection(SliderDirection::BottomToTop);
    Rect up = fill->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(up.height, 10, Eps);
    EXPECT_NEAR(up.width, 400, Eps);
    EXPECT_NEAR(up.y, 940, Eps);
}

} // namespace
