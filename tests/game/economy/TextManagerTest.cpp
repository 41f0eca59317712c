/*
 * Checks the floating texts that TextManager puts on the canvas and the AnimatedText counter that
 * runs a label towards a number. In both, the call itself makes the first step of the animation
 * and later steps come from Tick, so expected values are a step ahead of the ticks counted. A
 * finished floating text is removed from the manager's children, and a finished count leaves no
 * running sequence in the scene. Scene, canvas and text styles come from EconomyScene; changes to
 * the styles are made before Build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/economy/EconomyScene.h"

namespace EconomyTest {
namespace {

using Master::TextManager;
using Master::TextType;

// Rounding goes towards minus infinity, so -2.5 gives -3 and -0.5 gives -1. Without the sign only
// the digits stay: -4 becomes 4. Zero, also -0.0, counts as positive.
TEST(TextManagerNumberTest, SignAndDigitsOfTheNumberRoundedDown) {
    struct Case {
        float Number;
        bool ShowSign;
        const char* Text;
    };
    const Case cases[] = {
        {12, true, "+12"}, {0, true, "+0"},    {-4, true, "-4"},    {-2.5f, true, "-3"}, {2.7f, true, "+2"},
        {-4, false, "4"},  {2.7f, false, "2"}, {-0.5f, true, "-1"}, {-0.0f, true, "+0"}, {1234567, true, "+1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Number << (c.ShowSign ? " signed" : ""));
        EXPECT_EQ(TextManager::NumberText(c.Number, c.ShowSign), c.Text);
    }
}

class TextManagerTest : public EconomyScene {
protected:
    // Floating texts are made as children of this node, so its child count is the number of texts
    // alive or awaiting removal.
    Engine::Node& Manager() const { return Texts().GetNode(); }
};

TEST_F(TextManagerTest, FloatingTextDriftsFromTheCanvasSpotOfItsWorldPositionAndIsRemoved) {
    Build();
    Tick();
    const Engine::Vector3 world{1, 2, 0};
    const Engine::Vector3 spot = CanvasOf(world);
    TextManager::AddText(world, 12.0f, TextType::Coins, true);
    ASSERT_EQ(Manager().ChildCount(), 1);
    Engine::Node& label = *Manager().Child(0);
    EXPECT_EQ(label.GetComponent<Engine::Text>()->GetText(), "+12");
    auto* rect = label.GetComponent<Engine::RectTransform>();

    // Drift 100 up and grow by 1 over 0.5 s; the first step is made in the frame of the call.
    for (float a : {0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(rect->AnchoredPosition().x, spot.x, 1e-3f);
        EXPECT_NEAR(rect->AnchoredPosition().y, spot.y + 100 * a, 1e-3f);
        EXPECT_NEAR(label.LocalScale().x, 1 + a, 1e-5f);
        EXPECT_FALSE(label.IsDestroying());
        // Four steps fill the lifetime of 0.5 s, so each tick is 0.125 s, a quarter of the way: 25
        // units up and 0.25 of scale.
        Tick();
    }
    // The frame that begins with the lifetime spent removes it.
    EXPECT_EQ(Manager().ChildCount(), 0);
}

// A curve that overshoots on both sides moves and grows the text only within its offsets, and
// the growth is added to the template's own scale.
TEST_F(TextManagerTest, CurveIsHeldToItsRangeAndGrowthStartsFromTheTemplatesScale) {
    // At 0.25, 0.5, 0.75 and 1 of the lifetime the curve gives -0.25, 0.5, 1.25 and 2.
    textStyles[0]._curve = Engine::AnimationCurve::Linear(0, -1, 1, 2);
    Build();
    Tick();
    // Set on the template before the text is made. Growth is added, not multiplied: halfway the
    // scale is 2 + 0.5 = 2.5, where a product would give 3.
    Texts()._textAnimators[0]._template->GetNode().SetLocalScale({2, 2, 1});
    const Engine::Vector3 spot = CanvasOf({0, 0, 0});
    TextManager::AddText({0, 0, 0}, 3.0f, TextType::Coins, true);
    ASSERT_EQ(Manager().ChildCount(), 1);
    Engine::Node& label = *Manager().Child(0);
    auto* rect = label.GetComponent<Engine::RectTransform>();
    // The curve's -0.25 is held at 0, and its 1.25 and 2 are held at 1.
    for (float a : {0.0f, 0.5f, 1.0f, 1.0f}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(rect->AnchoredPosition().y, spot.y + 100 * a, 1e-3f);
        EXPECT_NEAR(label.LocalScale().x, 2 + a, 1e-5f);
        EXPECT_NEAR(label.LocalScale().z, 1, 1e-5f);
        Tick();
    }
    EXPECT_EQ(Manager().ChildCount(), 0);
}

// With two records for one style, the first in the list is the one used.
TEST_F(TextManagerTest, FirstRecordOfAStyleIsUsed) {
    // A copy with the same type as the first record but another offset and lifetime; had it been
    // used, the text would move down and last 10 seconds.
    Master::TextAnimator later = textStyles[0];
    later._positionOffset = {0, -500, 0};
    later._duration = 10;
    textStyles.push_back(later);
    Build();
    Tick();
    const Engine::Vector3 spot = CanvasOf({0, 0, 0});
    TextManager::AddText({0, 0, 0}, 3.0f, TextType::Coins, true);
    ASSERT_EQ(Manager().ChildCount(), 1);
    auto* rect = Manager().Child(0)->GetComponent<Engine::RectTransform>();
    EXPECT_NEAR(rect->AnchoredPosition().y, spot.y + 25, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(Manager().ChildCount(), 0) << "the first record's lifetime";
}

TEST_F(TextManagerTest, TextWithNoLifetimeGoesInTheFrameItIsMade) {
    Build();
    Tick();
    TextManager::AddText({0, 0, 0}, std::string("Great!"), TextType::Normal);
    ASSERT_EQ(Manager().ChildCount(), 1);
    EXPECT_EQ(Manager().Child(0)->GetComponent<Engine::Text>()->GetText(), "Great!");
    // Marked for removal by the call, but it stays among the children until the next tick.
    EXPECT_TRUE(Manager().Child(0)->IsDestroying());
    Tick();
    EXPECT_EQ(Manager().ChildCount(), 0);
}

TEST_F(TextManagerTest, StyleWithoutARecordOrNoManagerShowsNothing) {
    Build();
    Tick();
    Engine::LogCapture log;
    TextManager::AddText({0, 0, 0}, 5.0f, TextType::Love, true);
    EXPECT_EQ(Manager().ChildCount(), 0);
    EXPECT_TRUE(log.Contains("TextManager: no text animator for type 3"));

    // Destroying the scene clears the static Instance. The two calls after it check nothing but
    // that both overloads return without a manager.
    scene.reset();
    ASSERT_EQ(TextManager::Instance, nullptr);
    TextManager::AddText({0, 0, 0}, 5.0f, TextType::Coins, true);
    TextManager::AddText({0, 0, 0}, std::string("x"), TextType::Coins);
}

// A counter on the canvas: an enabled label and a count of one second.
class AnimatedTextTest : public EconomyScene {
protected:
    void SetUp() override {
        EconomyScene::SetUp();
        Build();
        Engine::Node& node = scene->CreateNode("Counter", &Texts().GetNode());
        node.AddComponent<Engine::RectTransform>();
        label = node.AddComponent<Engine::Text>();
        counter = node.AddComponentWith<Vantorel::Scripts::AnimatedText>([this](Vantorel::Scripts::AnimatedText& c) {
            c._text = label;
            c._animated = true;
            c._duration = 1;
        });
        // Lets the counter go through its first frame, where it enables its label, before a test
        // sets a value.
        Tick(0.25f);
    }
    std::string Shown() const { return label->GetText(); }

    Engine::Text* label = nullptr;
    Vantorel::Scripts::AnimatedText* counter = nullptr;
};

TEST_F(AnimatedTextTest, CountsLinearlyToTheTargetAndEnds) {
    counter->SetValue(100);
    EXPECT_EQ(counter->_value, 100);
    // SetValue has made the first step already: a quarter of a second out of one gives 25 before
    // the first tick of the loop.
    std::vector<std::string> shown{Shown()};
    for (int i = 0; i < 5; ++i) {
        Tick(0.25f);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"25", "50", "75", "100", "100", "100"}));
    EXPECT_EQ(scene->RunningSequenceCount(), 0);
}

TEST_F(AnimatedTextTest, NewValueCountsOnFromThePreviousTargetNotFromTheScreen) {
    counter->SetValue(100);
    Tick(0.25f);
    ASSERT_EQ(Shown(), "50");
    // The start is the old target 100, not the 50 on screen: 100 + 40 * 0.25 = 110, then 120.
    counter->SetValue(140);
    EXPECT_EQ(Shown(), "110");
    Tick(0.25f);
    EXPECT_EQ(Shown(), "120");
    Tick(0.25f);
    Tick(0.25f);
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(Shown(), "140");
    EXPECT_EQ(counter->_value, 140);
    EXPECT_EQ(scene->RunningSequenceCount(), 0);
}

TEST_F(AnimatedTextTest, SameValueShowsAtOnceAndTheRunningCountGoesOn) {
    counter->SetValue(100);
    Tick(0.25f);
    ASSERT_EQ(Shown(), "50");
    // An equal value starts no new count. The label shows 100 for now, but the first count is
    // still running and writes its own next step, 75, on the following tick.
    counter->SetValue(100);
    EXPECT_EQ(Shown(), "100");
    Tick(0.25f);
    EXPECT_EQ(Shown(), "75");
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(Shown(), "100");
}

TEST_F(AnimatedTextTest, NoDurationShowsTheTargetInTheFirstFrameAndEndsInTheNext) {
    // With no duration the first step is the last one; the sequence is cleared away only on the
    // next tick, hence the count of 1 first.
    counter->_duration = 0;
    counter->SetValue(7);
    EXPECT_EQ(Shown(), "7");
    EXPECT_EQ(scene->RunningSequenceCount(), 1);
    Tick(0.25f);
    EXPECT_EQ(Shown(), "7");
    EXPECT_EQ(scene->RunningSequenceCount(), 0);
}

TEST_F(AnimatedTextTest, CounterThatCannotAnimateShowsEachValueAtOnce) {
    struct Case {
        const char* Name;
        std::function<void()> Disable;
    };
    const Case cases[] = {
        {"not animated", [this] { counter->_animated = false; }},
        {"label disabled", [this] { label->SetEnabled(false); }},
        {"node inactive", [this] { counter->GetNode().SetActive(false); }},
    };
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All three conditions are restored first, so that each case fails on its own one alone.
        counter->_animated = true;
        label->SetEnabled(true);
        counter->GetNode().SetActive(true);
        c.Disable();
        EXPECT_FALSE(counter->CanAnimate());
        value += 17;
        counter->SetValue(value);
        EXPECT_EQ(Shown(), std::to_string(value));
        EXPECT_EQ(counter->_value, value);
        EXPECT_EQ(scene->RunningSequenceCount(), 0);
    }
}

TEST_F(AnimatedTextTest, TheCounterEnablesItsLabelWhenItFirstRuns) {
    Engine::Node& node = scene->CreateNode("Hidden", &Texts().GetNode());
    node.AddComponent<Engine::RectTransform>();
    auto* hidden = node.AddComponent<Engine::Text>();
    hidden->SetEnabled(false);
    node.AddComponentWith<Vantorel::Scripts::AnimatedText>(
        [hidden](Vantorel::Scripts::AnimatedText& c) { c._text = hidden; });
    // Adding the counter does not touch the label; the first tick does.
    EXPECT_FALSE(hidden->Enabled());
    Tick(0.25f);
    EXPECT_TRUE(hidden->Enabled());
}

} // namespace
} // namespace EconomyTest
