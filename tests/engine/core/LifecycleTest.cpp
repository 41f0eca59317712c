/*
 * Pins the order and timing of the component callbacks, together with node activation,
 * reparenting, deferred destruction, component searches and scene reload. Recorder components
 * write their calls into the fixture's journal, and Take returns what has gathered since the last
 * Take and empties it. A test therefore acts, takes, and compares exactly the calls caused by that
 * one step. Time is static state that several tests change, so SetUp resets it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

// Records every lifecycle call it receives, with the node's name, in one shared journal.
class Recorder : public Behaviour<Recorder> {
public:
    // Stays null until the fixture sets it, and Note then records nothing.
    std::vector<std::string>* Journal = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (Journal) Journal->push_back(GetNode().Name() + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The time scale and the fixed step outlive a test, so a value left behind would change how
    // many callbacks the next one sees.
    void SetUp() override { Time::Reset(); }
    std::vector<std::string> journal;
    Recorder* Add(Node& node) {
        // The callback runs before the component's Awake. Setting Journal after the component had
        // been added would lose the Awake and OnEnable entries.
        auto* r = node.AddComponentWith<Recorder>([&](Recorder& c) { c.Journal = &journal; });
        return r;
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenFixedAndUpdateInOrder) {
    Scene scene("Test", [&](Scene& s) { Add(s.CreateNode("A")); });
    scene.Build();
    // Building wakes and enables the components, but Start waits for the first tick.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
    // 0.02 seconds is enough for one fixed step. The 0.01 of the next tick is not.
    scene.Tick(0.02f);
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update"}));
    scene.Tick(0.01f); // less than a fixed step: no FixedUpdate this frame
    EXPECT_EQ(Take(), (Lines{"A.Update"}));
}

TEST_F(LifecycleTest, AZeroFixedStepRunsNoFixedUpdates) {
    Scene scene("Test", [&](Scene& s) { Add(s.CreateNode("A")); });
    scene.Build();
    scene.Tick(0.02f);
    Take();
    // A step of zero could never use up the time of a frame, so the frame must skip fixed updates
    // and still run Update.
    Time::SetFixedDelta(0);
    scene.Tick(0.02f);
    EXPECT_EQ(Take(), (Lines{"A.Update"}));
    Time::SetFixedDelta(0.02f);
}

TEST_F(LifecycleTest, BuilderFieldsAreInPlaceBeforeAwakeAndParentsWakeFirst) {
    Scene scene("Test", [&](Scene& s) {
        Node& parent = s.CreateNode("P");
        // The child gets its component before the parent does, so the expected order comes from
        // the position in the tree and not from the order of adding.
        Add(parent.AddChild("C"));
        Add(parent);
    });
    scene.Build();
    EXPECT_EQ(Take(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesWhenFirstActivated) {
    Scene scene("Test");
    scene.Build();
    Node& n = scene.CreateNode("N");
    n.SetActive(false);
    // A component added to an inactive node gets neither Awake nor OnEnable. Both arrive together
    // at the first activation.
    Add(n);
    EXPECT_TRUE(Take().empty());
    n.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"N.Awake", "N.OnEnable"}));
    n.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"N.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingAnAncestorDisablesDescendants) {
    Scene scene("Test");
    scene.Build();
    Node& top = scene.CreateNode("Top");
    Node& mid = top.AddChild("Mid");
    Add(mid.AddChild("Leaf"));
    Take();
    top.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"Leaf.OnDisable"}));
    // Mid keeps its own flag and is inactive only through Top. ActiveSelf reads the flag, while
    // ActiveInHierarchy also takes the ancestors into account.
    EXPECT_FALSE(mid.ActiveInHierarchy());
    EXPECT_TRUE(mid.ActiveSelf());
    mid.SetActive(false);
    top.SetActive(true); // Leaf stays off: its parent is off.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, MovingANodeUnderAnInactiveParentDisablesItAndBackEnablesIt) {
    Scene scene("Test");
    scene.Build();
    Node& off = scene.CreateNode("Off");
    off.SetActive(false);
    Node& on = scene.CreateNode("On");
    Node& leaf = on.AddChild("Leaf");
    Add(leaf.AddChild("Deep"));
    Take();
    // The recorder sits one level below the moved node, so the change of state has to reach the
    // whole subtree. Coming back brings OnEnable alone, as Awake has already run.
    leaf.SetParent(&off);
    EXPECT_EQ(Take(), (Lines{"Deep.OnDisable"}));
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    leaf.SetParent(&on);
    EXPECT_EQ(Take(), (Lines{"Deep.OnEnable"}));
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    leaf.SetParent(&scene.Root());
    EXPECT_TRUE(Take().empty()) << "active under active: nothing to tell";
}

TEST_F(LifecycleTest, EnabledFlagSkipsUpdatesButAwakeStillRuns) {
    Scene scene("Test");
    scene.Build();
    Node& n = scene.CreateNode("N");
    auto* r = n.AddComponentWith<Recorder>([&](Recorder& c) {
        c.Journal = &journal;
        // Set before Awake, so the component wakes without ever having been enabled.
        c.SetEnabled(false);
    });
    EXPECT_EQ(Take(), (Lines{"N.Awake"}));
    scene.Tick(0.02f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    scene.Tick(0.02f);
    // Start was held back while the component was disabled, and it still comes before the first
    // fixed update.
    EXPECT_EQ(Take(), (Lines{"N.OnEnable", "N.Start", "N.FixedUpdate", "N.Update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Scene scene("Test");
    scene.Build();
    Node& parent = scene.CreateNode("P");
    Node& child = parent.AddChild("C");
    Add(child);
    scene.Tick(0.02f);
    Take();
    Destroy(&child);
    EXPECT_TRUE(child.IsDestroying());
    EXPECT_EQ(parent.ChildCount(), 1); // still counted until the frame ends
    scene.Tick(0.02f);
    // The node marked for destruction still gets its updates in this tick. It is disabled and
    // destroyed after them.
    EXPECT_EQ(Take(), (Lines{"C.FixedUpdate", "C.Update", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestructionCountsGameTimeAndHoldsWhilePaused) {
    Scene scene("Test");
    scene.Build();
    Node& n = scene.CreateNode("N");
    Weak<Node> weak(&n);
    Destroy(&n, 0.1f);
    scene.Tick(0.05f);
    EXPECT_TRUE(weak);
    Time::SetTimeScale(0);
    // Ten ticks of 0.05 are far more than the delay of 0.1, but at time scale 0 they add no game
    // time.
    for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
    EXPECT_TRUE(weak);
    Time::SetTimeScale(1);
    // These two ticks bring the game time to 0.15, past the delay of 0.1 with one tick to spare.
    scene.Tick(0.05f);
    scene.Tick(0.05f);
    EXPECT_FALSE(weak);
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsWorldPlacement) {
    Scene scene("Test");
    scene.Build();
    Node& a = scene.CreateNode("A");
    a.SetPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 2});
    Node& b = scene.CreateNode("B");
    b.SetPosition({3, 4, 0});

    b.SetParent(&a, true);
    EXPECT_NEAR(b.Position().x, 3, 1e-5);
    // The parent stands at x = 10 with scale 2, so world x = 3 becomes (3 - 10) / 2 = -3.5. The
    // local scale must become 0.5 for the world scale to stay 1.
    EXPECT_NEAR(b.LocalPosition().x, -3.5f, 1e-5);
    EXPECT_NEAR(b.LossyScale().x, 1, 1e-5);

    Node& c = scene.CreateNode("C");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    // The local position is kept here, so the parent places it at 10 + 2 * 1 = 12.
    EXPECT_NEAR(c.Position().x, 12, 1e-5);
    EXPECT_EQ(c.SiblingIndex(), 1);
    c.SetAsFirstSibling();
    EXPECT_EQ(a.Child(0), &c);
}

TEST_F(LifecycleTest, ComponentSearchesWalkDepthFirstAndSkipInactiveUnlessAsked) {
    Scene scene("Test");
    scene.Build();
    Node& root = scene.CreateNode("R");
    Node& a = root.AddChild("a");
    // The deeper node gets its component first, yet the searches below must list "a" before "a1".
    Add(a.AddChild("a1"));
    Add(a);
    Node& b = root.AddChild("b");
    Add(b);
    b.SetActive(false);
    auto names = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->GetNode().Name());
        return out;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (Lines{"a", "a1"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)), (Lines{"a", "a1", "b"}));
    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->GetNode().Name(), "a");
    // The upward search starts at the node itself, so it answers a1 and not its parent.
    EXPECT_EQ(a.Child(0)->GetComponentInParent<Recorder>()->GetNode().Name(), "a1");
}

// A component that publishes itself, as the game's managers do.
class Manager : public Behaviour<Manager> {
public:
    static inline Manager* Instance = nullptr;
    static inline int Builds = 0;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // The test for this keeps a newer instance published when an older one is destroyed after
        // it.
        if (Instance == this) Instance = nullptr;
    }
};

TEST_F(LifecycleTest, ReloadRebuildsFromTheBuilderAndStaticsSurvive) {
    // The counter is static and survives scenes, so it starts from zero here.
    Manager::Builds = 0;
    Scene scene("Test", [](Scene& s) {
        ++Manager::Builds;
        s.CreateNode("Manager").AddComponent<Manager>();
    });
    scene.Build();
    Manager* first = Manager::Instance;
    ASSERT_NE(first, nullptr);
    scene.RequestReload();
    EXPECT_EQ(Manager::Instance, first); // only at the end of the frame
    scene.Tick(0.02f);
    // One run of the builder came from Build and one from the reload.
    EXPECT_EQ(Manager::Builds, 2);
    ASSERT_NE(Manager::Instance, nullptr);
    EXPECT_EQ(scene.FindAll<Manager>().size(), 1u);
    Destroy(&Manager::Instance->GetNode());
    scene.Tick(0.02f);
    EXPECT_EQ(Manager::Instance, nullptr);
}

} // namespace
