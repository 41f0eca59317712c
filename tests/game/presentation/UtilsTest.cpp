/*
 * Tests the static helpers in Utils group by group: switching, destroying and shuffling children,
 * refitting panels, spawning particles, timed interpolations, time scale, the pointer check and
 * enum draws. UtilsTest builds one scene with a Host and an empty parent node for the helpers to
 * act on. Interpolations are sequences started on Host: the first value is written inside
 * StartSequence using the last frame's time, the rest during later calls to Tick. That is why
 * tests of exact intermediate values tick once beforehand. Destruction is deferred too, so its
 * result is read after a Tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/board/BubbleColor.h"
#include "game/presentation/Setting.h"
#include "game/presentation/Utils.h"
#include "tests/support/GameTestEnvironment.h"

using Engine::Node;
using Helper::Utils;

namespace {

// Runs sequences for the tests and counts its physics steps.
class Host : public Engine::Behaviour<Host> {
public:
    void FixedUpdate() override { ++FixedSteps; }
    int FixedSteps = 0;
};

class UtilsTest : public testing::Test {
protected:
    UtilsTest() {
        _scene = std::make_unique<Engine::Scene>("Utils", [this](Engine::Scene& s) {
            host = s.CreateNode("Host").AddComponent<Host>();
            parent = &s.CreateNode("Parent");
        });
        _scene->Build();
    }
    // Numbering starts at 0 on every call, so a second call repeats names that Order cannot tell
    // apart.
    std::vector<Node*> AddChildren(int count) {
        std::vector<Node*> children;
        for (int i = 0; i < count; ++i) children.push_back(&_scene->CreateNode("Child " + std::to_string(i), parent));
        return children;
    }
    std::string Actives() const {
        std::string s;
        for (Node* child : parent->Children()) s += child->ActiveSelf() ? 'T' : 'F';
        return s;
    }
    // Takes the last character of each name, which tells up to ten numbered children apart and
    // needs names that are not empty.
    std::string Order() const {
        std::string s;
        for (Node* child : parent->Children()) s += child->Name().back();
        return s;
    }
    void Tick(float seconds = 0.1f, int frames = 1) {
        for (int i = 0; i < frames; ++i) _scene->Tick(seconds);
    }

    TestSupport::GameTestEnvironment _env;
    std::unique_ptr<Engine::Scene> _scene;
    Host* host = nullptr;
    Node* parent = nullptr;
};

struct ChildrenCase {
    bool isVisible;
    int start;
    const char* actives;
};

class ChildrenVisible : public UtilsTest, public testing::WithParamInterface<ChildrenCase> {};

TEST_P(ChildrenVisible, SplitsTheChildrenAtStart) {
    const ChildrenCase c = GetParam();
    AddChildren(5);
    // Mixed flags beforehand: every child is written.
    parent->Child(1)->SetActive(false);
    parent->Child(4)->SetActive(false);
    Utils::SetChildrenVisible(*parent, c.isVisible, c.start);
    EXPECT_EQ(Actives(), c.actives);
}

// Children from start on get isVisible and those before it the opposite, so {false, 3} over five
// children gives TTTFF. With start at or past the count, 5 or 9 here, every child takes the
// opposite.
INSTANTIATE_TEST_SUITE_P(Table, ChildrenVisible,
                         testing::Values(ChildrenCase{false, 3, "TTTFF"}, ChildrenCase{true, 3, "FFFTT"},
                                         ChildrenCase{true, 0, "TTTTT"}, ChildrenCase{false, 0, "FFFFF"},
                                         ChildrenCase{true, 5, "FFFFF"}, ChildrenCase{false, 9, "TTTTT"}));

// The child gets the flag and every sibling its opposite, so passing false does not hide the whole
// row: it shows all but that child.
TEST_F(UtilsTest, ChildVisibleSelectsOneLookAmongItsSiblings) {
    const auto children = AddChildren(4);
    Utils::SetChildVisible(*children[2], true);
    EXPECT_EQ(Actives(), "FFTF");
    Utils::SetChildVisible(*children[2], false);
    EXPECT_EQ(Actives(), "TTFT");
}

TEST_F(UtilsTest, ChildVisibleOnAnOnlyChild) {
    const auto children = AddChildren(1);
    children[0]->SetActive(false);
    Utils::SetChildVisible(*children[0], true);
    EXPECT_EQ(Actives(), "T");
    Utils::SetChildVisible(*children[0], false);
    EXPECT_EQ(Actives(), "F");
}

TEST_F(UtilsTest, DestroyChildrenGoesFromTheLastDownToStartAtTheEndOfTheFrame) {
    AddChildren(5);
    Utils::DestroyChildren(*parent, 2);
    EXPECT_EQ(parent->ChildCount(), 5) << "still counted until the end of the frame";
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(parent->Child(i)->IsDestroying());
    Tick();
    EXPECT_EQ(Order(), "01");
    // A start equal to the count or past it, 2 and 7 with two children left, removes nothing.
    Utils::DestroyChildren(*parent, 2);
    Utils::DestroyChildren(*parent, 7);
    Tick();
    EXPECT_EQ(Order(), "01");
    Utils::DestroyChildren(*parent, 0);
    Tick();
    EXPECT_EQ(parent->ChildCount(), 0);
}

// Notes its node's name when the node is destroyed.
class DestroyRecorder : public Engine::Behaviour<DestroyRecorder> {
public:
    // Shared: the children that stay are destroyed with the scene, after the test's locals.
    std::shared_ptr<std::vector<std::string>> Destroyed;
    void OnDestroy() override { Destroyed->push_back(GetNode().Name()); }
};

TEST_F(UtilsTest, DestroyChildrenDestroysTheLastChildFirst) {
    auto destroyed = std::make_shared<std::vector<std::string>>();
    // Destroyed is set right after each add and before any tick, because OnDestroy dereferences it
    // without a check.
    for (Node* child : AddChildren(5)) child->AddComponent<DestroyRecorder>()->Destroyed = destroyed;
    Utils::DestroyChildren(*parent, 2);
    Tick();
    EXPECT_EQ(*destroyed, (std::vector<std::string>{"Child 4", "Child 3", "Child 2"}));
}

TEST_F(UtilsTest, DestroyChildIsDeferred) {
    AddChildren(3);
    Utils::DestroyChild(*parent, 1);
    EXPECT_EQ(parent->ChildCount(), 3);
    Tick();
    EXPECT_EQ(Order(), "02");
}

TEST_F(UtilsTest, RandomizeChildrenOrdersByDescendingKeyAndKeepsTiesInOrder) {
    AddChildren(4);
    // Keys drawn in child order: 0 gets 0.3, 1 gets 0.9, 2 gets 0.1, 3 gets 0.3 (a tie with 0).
    Engine::Random::Script({0.3, 0.9, 0.1, 0.3});
    // The ascending sort is stable, so 0 stays before 3 at their shared key 0.3. Moving each child
    // to the front then builds 2, 02, 302, 1302, which leaves the tied pair reversed among the
    // siblings: 3 ahead of 0.
    Utils::RandomizeChildren(*parent);
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0) << "one key per child";
    // Sorted ascending 2, 0, 3, 1; each moved to the front in turn.
    EXPECT_EQ(Order(), "1302");
}

TEST_F(UtilsTest, RandomizeChildrenLeavesAnOnlyChildAndGivesEveryOrder) {
    AddChildren(1);
    Utils::RandomizeChildren(*parent);
    EXPECT_EQ(Order(), "0");
    AddChildren(2); // names end in 0, 1: children "0", "0", "1"; rename for clarity
    parent->Child(1)->SetName("Child 1");
    parent->Child(2)->SetName("Child 2");
    std::map<std::string, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        Utils::RandomizeChildren(*parent);
        ++seen[Order()];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // Three children have six orders, each expected 6000 / 6 = 1000 times. The counts must lie
        // strictly between 850 and 1150, about five standard deviations either way, so a fair
        // shuffle fails very rarely.
        EXPECT_GT(count, rounds / 6 * 85 / 100) << order;
        EXPECT_LT(count, rounds / 6 * 115 / 100) << order;
    }
}

// The panel starts with a scale, an offset and a size delta that would all spoil the fit, so each
// reset shows. The final 300 by 200 comes from the anchors: stretched from 0 to 1 with a zero size
// delta, they give the parent's size. A panel anchored to a point would not fill it.
TEST_F(UtilsTest, PanelParentFillsTheNewParent) {
    Node& panelParent = Engine::CreateUiNode(_scene->Root(), "Panel parent", {.SizeDelta = {300, 200}});
    Node& panel = Engine::CreateUiNode(
        _scene->Root(), "Panel",
        {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .AnchoredPosition = {40, 10}, .SizeDelta = {-20, 30}});
    panel.SetLocalScale({2, 2, 2});
    Utils::SetPanelParent(panel, panelParent);
    auto* rect = panel.GetComponent<Engine::RectTransform>();
    EXPECT_EQ(panel.Parent(), &panelParent);
    EXPECT_EQ(panel.LocalScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(rect->SizeDelta(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->AnchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMin(), (Engine::Vector2{0, 0})) << "anchors are left alone";
    EXPECT_EQ(rect->AnchorMax(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(rect->Size(), (Engine::Vector2{300, 200}));
}

// An emitter template rotated and placed, lasting `duration` seconds.
Engine::ParticleSystem& MakeEmitter(Engine::Scene& scene, float duration) {
    Node& node = scene.CreateTemplate("Burst");
    // Neither value is a default, so tests can tell whether a copy kept the template's placement
    // or had it replaced.
    node.SetLocalPosition({1, 2, 0});
    node.SetLocalEulerAngles({0, 0, 45});
    return *node.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{.Duration = duration});
}

// This overload puts the copy under the root, at the given world position and with no rotation,
// dropping the template's 45 degrees.
TEST_F(UtilsTest, SpawnedParticlesStandAtThePositionAndGoAfterTheirDuration) {
    Engine::ParticleSystem& burst = MakeEmitter(*_scene, 0.5f);
    Engine::ParticleSystem* copy = Utils::SpawnParticles(burst, Engine::Vector3{3, 4, 0});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &burst);
    Engine::Weak<Node> node(&copy->GetNode());
    EXPECT_EQ(node->Parent(), &_scene->Root());
    EXPECT_NEAR(node->Position().x, 3, 1e-5);
    EXPECT_NEAR(node->Position().y, 4, 1e-5);
    EXPECT_NEAR(Engine::Quaternion::Angle(node->Rotation(), Engine::Quaternion::Identity()), 0, 1e-3);
    // At 0.4 s the copy still lives and at 0.6 s it is gone. The checks keep clear of 0.5 s
    // itself, where rounding of the summed frame times could decide.
    Tick(0.1f, 4);
    EXPECT_TRUE(node);
    Tick(0.1f, 2);
    EXPECT_FALSE(node);
}

// Under a parent the template's local values survive: local x stays 1 though the parent stands at
// x 10, and the 45 degree turn is kept.
TEST_F(UtilsTest, SpawnedParticlesUnderAParentKeepTheTemplatePlacement) {
    Engine::ParticleSystem& burst = MakeEmitter(*_scene, 0.3f);
    parent->SetPosition({10, 0, 0});
    Engine::ParticleSystem* copy = Utils::SpawnParticles(burst, *parent);
    Engine::Weak<Node> node(&copy->GetNode());
    EXPECT_EQ(node->Parent(), parent);
    EXPECT_NEAR(node->LocalPosition().x, 1, 1e-5);
    EXPECT_NEAR(node->LocalEulerAngles().z, 45, 1e-3);
    Tick(0.1f, 4);
    EXPECT_FALSE(node);
}

TEST_F(UtilsTest, SpawnedParticlesInAColour) {
    Engine::ParticleSystem& burst = MakeEmitter(*_scene, 0.3f);
    const Engine::Color red{1, 0, 0, 1};
    Utils::SpawnParticles(burst, Engine::Vector3{0, 0, 0}, red);
    auto* copy = _scene->Root().Children().back()->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->StartColor(), red);
    EXPECT_EQ(burst.StartColor(), Engine::Color::White()) << "the template is untouched";
}

// The sequence runs up to its first wait inside StartSequence, so the copy exists before any tick.
// It lives 2 * 0.5 = 1 s: present after nine frames of 0.1 s, gone after eleven.
TEST_F(UtilsTest, AddedParticlesLiveTwiceTheirDuration) {
    Engine::ParticleSystem& burst = MakeEmitter(*_scene, 0.5f);
    host->StartSequence(Utils::AddParticles(burst, {5, 5, 0}));
    Engine::Weak<Node> node(_scene->Root().Children().back());
    ASSERT_NE(node->GetComponent<Engine::ParticleSystem>(), nullptr);
    Tick(0.1f, 9);
    EXPECT_TRUE(node);
    Tick(0.1f, 2);
    EXPECT_FALSE(node);
}

// The end value is written inside StartSequence, but the sequence counts as running until the next
// tick, so code that waits for it loses a frame even at zero duration.
TEST_F(UtilsTest, ZeroDurationSetsTheEndValueAtOnceAndEndsAFrameLater) {
    Node& node = _scene->CreateNode("Mover");
    node.SetLocalPosition({7, 1, 3});
    const int before = _scene->RunningSequenceCount();
    host->StartSequence(Utils::TranslateY(&node, 0, Engine::AnimationCurve::Linear(0, 0, 1, 1), 2, 6));
    EXPECT_EQ(node.LocalPosition(), (Engine::Vector3{7, 6, 3}));
    EXPECT_EQ(_scene->RunningSequenceCount(), before + 1);
    Tick();
    EXPECT_EQ(_scene->RunningSequenceCount(), before);
}

TEST_F(UtilsTest, InterpolationsClampAnOvershootingCurve) {
    Node& node = _scene->CreateNode("Mover");
    // Rises to 1.6 mid-way and dips below 0 early: the property stays between from and to.
    const Engine::AnimationCurve overshoot({{0, 0, -6, -6}, {0.5f, 1.6f, 0, 0}, {1, 1, 0, 0}});
    // At the peak an unclamped blend would reach 1 + 1.6 * 2 = 4.2; clamped, the scale stops at
    // exactly 3, which the loop looks for. Twelve frames of 0.1 s run past the one second
    // duration.
    host->StartSequence(Utils::Scale(&node, 1, overshoot, {1, 1, 1}, {3, 3, 3}));
    float highest = 0;
    float lowest = 10;
    bool clampedHigh = false;
    for (int i = 0; i < 12; ++i) {
        Tick();
        highest = std::max(highest, node.LocalScale().x);
        lowest = std::min(lowest, node.LocalScale().x);
        clampedHigh = clampedHigh || node.LocalScale().x == 3;
    }
    EXPECT_LE(highest, 3.0f);
    EXPECT_GE(lowest, 1.0f);
    EXPECT_TRUE(clampedHigh);
    EXPECT_EQ(node.LocalScale(), (Engine::Vector3{3, 3, 3}));
}

// With a frame time of 0.1 s and a duration of 1 s, the start writes y = 1 at t = 0.1, and four
// more frames bring y = 5 at t = 0.5. The end is compared exactly, so no rounding of the summed
// times may remain in it.
TEST_F(UtilsTest, TranslateYKeepsXAndZAndFirstWritesAfterOneFrameTime) {
    Node& node = _scene->CreateNode("Mover");
    node.SetLocalPosition({4, 9, -1});
    Tick(0.1f); // the frame time the sequence sees when it starts
    host->StartSequence(Utils::TranslateY(&node, 1, Engine::AnimationCurve::Linear(0, 0, 1, 1), 0, 10));
    EXPECT_NEAR(node.LocalPosition().y, 1, 1e-4) << "the first value already uses one frame time";
    EXPECT_EQ(node.LocalPosition().x, 4);
    EXPECT_EQ(node.LocalPosition().z, -1);
    Tick(0.1f, 4);
    EXPECT_NEAR(node.LocalPosition().y, 5, 1e-4);
    Tick(0.1f, 10);
    EXPECT_EQ(node.LocalPosition(), (Engine::Vector3{4, 10, -1}));
}

TEST_F(UtilsTest, TranslateAndRotateReachTheirEnds) {
    Node& node = _scene->CreateNode("Mover");
    const Engine::Quaternion to = Engine::Quaternion::Euler(0, 0, 90);
    // Sets the frame time to 0.125 s before the sequences start, so their first write is at t =
    // 0.25 and the next tick lands on t = 0.5.
    Tick(0.125f);
    host->StartSequence(
        Utils::Translate(&node, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), {0, 0, 0}, {2, 4, 0}));
    host->StartSequence(
        Utils::Rotate(&node, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), Engine::Quaternion::Identity(), to));
    Tick(0.125f);
    // Half way: a normalised blend of the two rotations.
    EXPECT_NEAR(node.EulerAngles().z, 45, 1e-2);
    EXPECT_NEAR(node.Position().x, 1, 1e-5);
    EXPECT_NEAR(node.Position().y, 2, 1e-5);
    Tick(0.125f, 3);
    EXPECT_NEAR(node.Position().y, 4, 1e-5);
    EXPECT_NEAR(Engine::Quaternion::Angle(node.Rotation(), to), 0, 1e-2);
}

// Translate moves a node in the world, also when its parent stands elsewhere.
TEST_F(UtilsTest, TranslateWritesTheWorldPositionOfAParentedNode) {
    parent->SetPosition({10, -3, 0});
    Node& node = _scene->CreateNode("Mover", parent);
    Tick(0.125f);
    host->StartSequence(
        Utils::Translate(&node, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), {0, 0, 0}, {2, 4, 0}));
    EXPECT_NEAR(node.Position().x, 0.5f, 1e-5);
    EXPECT_NEAR(node.Position().y, 1, 1e-5);
    Tick(0.125f, 4);
    EXPECT_NEAR(node.Position().x, 2, 1e-5);
    EXPECT_NEAR(node.Position().y, 4, 1e-5);
    // The parent's offset is taken off: 2 - 10 = -8 and 4 - (-3) = 7.
    EXPECT_NEAR(node.LocalPosition().x, -8, 1e-5);
    EXPECT_NEAR(node.LocalPosition().y, 7, 1e-5);
}

// Rotate blends the two rotations component by component and normalises: when the two lie more
// than half a turn apart as given, the blend takes the long way round.
TEST_F(UtilsTest, RotateBlendsTheRotationsAsGiven) {
    Node& node = _scene->CreateNode("Mover");
    // 270 degrees about z, given with a negative w (its dot product with the identity is below 0).
    const float half = 135.0f * 3.14159265f / 180.0f;
    // The sine and cosine of 135 degrees are about 0.707 and -0.707. The same orientation is a
    // quarter turn back, -90 degrees, so a blend along the shorter way would pass through -45 in
    // the middle.
    const Engine::Quaternion to{0, 0, std::sin(half), std::cos(half)};
    Tick(0.125f);
    host->StartSequence(
        Utils::Rotate(&node, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), Engine::Quaternion::Identity(), to));
    Tick(0.125f);
    // Half way: (0, 0, 0.354, 0.146) normalised, a turn of 135 degrees, not -45.
    EXPECT_NEAR(node.EulerAngles().z, 135, 0.05);
    Tick(0.125f, 3);
    EXPECT_NEAR(Engine::Quaternion::Angle(node.Rotation(), to), 0, 1e-2);
}

TEST_F(UtilsTest, AnInterpolationStopsWhenItsTargetGoes) {
    Node& node = _scene->CreateNode("Mover");
    host->StartSequence(Utils::Scale(&node, 1, Engine::AnimationCurve::Linear(0, 0, 1, 1), {0, 0, 0}, {1, 1, 1}));
    // Read after the start, so it includes the Scale sequence. The host stays alive, so the drop
    // by one comes from the destroyed target.
    const int running = _scene->RunningSequenceCount();
    _scene->Destroy(&node);
    Tick(0.1f, 3);
    EXPECT_EQ(_scene->RunningSequenceCount(), running - 1);
}

// Frames of 1/8 s and fades of 1/2 s, so the frame times add up exactly.
TEST_F(UtilsTest, FadeInBecomesInteractableOnlyInItsLastFrame) {
    Engine::CanvasGroup* group = parent->AddComponent<Engine::CanvasGroup>();
    // The fade ignores this value and starts from 0: at t = 0.25 the alpha is 0.25, where a blend
    // from 0.5 would give 0.625.
    group->SetAlpha(0.5f);
    Tick(0.125f);
    host->StartSequence(Utils::Fade(group, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), true));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f) << "first alpha at t = frame time / duration";
    EXPECT_FALSE(group->Interactable());
    Tick(0.125f, 2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    EXPECT_FALSE(group->Interactable());
    // The loop writes t = 1 and waits; the frame after, the end value is written again and
    // the group becomes interactable.
    Tick(0.125f);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(group->Interactable());
    Tick(0.125f);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->Interactable());
}

// Fading out runs from 1 to 0, so the first write is 1 - 0.25 = 0.75. Five more ticks cover the
// rest of the half second and the closing frame. The node stays active, so a caller who wants it
// inactive must do that separately.
TEST_F(UtilsTest, FadeOutEndsClearActiveAndNotInteractable) {
    Engine::CanvasGroup* group = parent->AddComponent<Engine::CanvasGroup>();
    Tick(0.125f);
    host->StartSequence(Utils::Fade(group, 0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), false));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    Tick(0.125f, 5);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_TRUE(parent->ActiveSelf());
}

// The fixed step is 0.02 times the scale. At 0.5 a real second holds 0.5 s of scaled time in steps
// of 0.01 s, so there are still fifty steps per unscaled second, as at scale 1.
TEST_F(UtilsTest, TimeScaleKeepsFiftyPhysicsStepsPerScaledSecond) {
    Utils::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDelta(), 0.01f);
    Utils::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDelta(), 0.02f);
}

TEST_F(UtilsTest, StoppedTimeRunsNoPhysicsSteps) {
    Utils::SetTimeScale(2);
    Tick(0.1f);
    EXPECT_EQ(host->FixedSteps, 5) << "0.2 s of scaled time in steps of 0.04 s";
    Utils::SetTimeScale(0);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    host->FixedSteps = 0;
    Tick(0.1f, 5);
    EXPECT_EQ(host->FixedSteps, 0);
    // Leaving the stop must bring back the 0.02 s step; 0.1 s then holds five steps, as many as at
    // scale 2.
    Utils::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDelta(), 0.02f);
    Tick(0.1f);
    EXPECT_EQ(host->FixedSteps, 5);
}

// The image, 2000 by 3000, covers the pointer's place throughout, so the answer changes only
// because the event system is added and ticked.
TEST_F(UtilsTest, PointerIsNeverOverTheUIWithoutAnEventSystem) {
    Engine::Canvas& canvas = Engine::CreateCanvas(*_scene, "Canvas");
    Engine::AddImage(Engine::CreateUiNode(canvas.GetNode(), "Button", {.SizeDelta = {2000, 3000}}));
    Tick();
    Engine::Input::SetPointer(540, 960, false);
    EXPECT_FALSE(Utils::IsMouseOverUI());
    _scene->CreateNode("Events").AddComponent<Engine::EventSystem>();
    Tick();
    EXPECT_TRUE(Utils::IsMouseOverUI());
    // UtilsTest has no input reset of its own, so the pointer set here is cleared by hand.
    Engine::Input::Reset();
}

TEST(UtilsEnums, ValuesInOrderAndAUniformDraw) {
    using Vantorel::Scripts::Setting;
    EXPECT_EQ(Utils::GetEnums<Setting>(), (std::vector<Setting>{Setting::Music, Setting::Sound, Setting::Haptics}));
    // Each draw is scaled by the three values: 0.0, 1.5 and 2.97 round down to the indices 0, 1
    // and 2.
    Engine::Random::Script({0.0, 0.5, 0.99});
    EXPECT_EQ(Utils::GetRandomEnum<Setting>(), Setting::Music);
    EXPECT_EQ(Utils::GetRandomEnum<Setting>(), Setting::Sound);
    EXPECT_EQ(Utils::GetRandomEnum<Setting>(), Setting::Haptics);
    Engine::Random::ClearScript();
    EXPECT_EQ(Utils::GetEnums<BubbleColor>().size(), static_cast<size_t>(BubbleColorCount));
    EXPECT_EQ(Utils::GetEnums<BubbleColor>().back(), BubbleColor::Cyan);
}

} // namespace
