/*
 * Checks which frame calls a component is scheduled for and in what order a scene runs them. Small
 * component types append a line to a shared journal when an override runs; the tests tick a scene
 * and compare the lines collected since the last look. A second group needs no scene: it builds
 * each type alone and reads its mask of scheduled calls. The journal is attached only while a
 * SchedulingTest fixture is set up, and notes made without it are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace Engine;

// The scene runs Update, LateUpdate and FixedUpdate only for the types that override them; a
// type it cannot see through (derived further, or overriding privately) keeps every call.

namespace {

std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

class Quiet : public Behaviour<Quiet> {
public:
    void Awake() override { Note("Quiet.Awake"); }
};

class OnlyUpdate : public Behaviour<OnlyUpdate> {
public:
    void Update() override { Note("OnlyUpdate.Update"); }
};

class OnlyLate : public Behaviour<OnlyLate> {
public:
    void LateUpdate() override { Note("OnlyLate.LateUpdate"); }
};

class OnlyFixed : public Behaviour<OnlyFixed> {
public:
    void FixedUpdate() override { Note("OnlyFixed.FixedUpdate"); }
};

class PrivateUpdate : public Behaviour<PrivateUpdate> {
private:
    void Update() override { Note("PrivateUpdate.Update"); }
};

// Updates through a base of its own between Component and Behaviour.
class UpdatingBase : public Component {
public:
    void Update() override { Note(Name() + ".Update"); }
    virtual std::string Name() const { return "UpdatingBase"; }
};
// Declares no Update of its own: the override it inherits through the second template argument
// must still count. Name() is virtual so that the journal line shows which type ran.
class FromUpdatingBase : public Behaviour<FromUpdatingBase, UpdatingBase> {
public:
    std::string Name() const override { return "FromUpdatingBase"; }
};

// A type derived from a quiet Behaviour without one of its own: its overrides must still run.
class QuietBase : public Behaviour<QuietBase> {};
// Behaviour is instantiated for QuietBase and cannot name this type, so Clone is written by hand
// to keep the overrides in a copy. The expected mask is AllFrameCalls although LateUpdate is not
// overridden here.
class LoudDerived : public QuietBase {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LoudDerived>(*this); }
    void Update() override { Note("LoudDerived.Update"); }
    void FixedUpdate() override { Note("LoudDerived.FixedUpdate"); }
};

using Lines = std::vector<std::string>;

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        journal = &lines;
    }
    // Detaches the journal before lines is destroyed, so a late note cannot write to a dead
    // vector.
    void TearDown() override { journal = nullptr; }
    // Moves the lines out and leaves the vector empty, so each expectation covers just the calls
    // since the previous Take.
    Lines Take() { return std::exchange(lines, {}); }
    Lines lines;
};

struct CallsCase {
    const char* name;
    // A pointer to one CallsOf instantiation, which lets a compile-time type be a row in a
    // run-time table.
    unsigned (*calls)();
    unsigned expected;
};

template <class T>
unsigned CallsOf() {
    // Built with no node or scene, so the mask can depend on nothing but the type.
    T component;
    return component.ScheduledCalls();
}

class ScheduledCallsTest : public ::testing::TestWithParam<CallsCase> {};

TEST_P(ScheduledCallsTest, AreTheCallsTheTypeOverrides) {
    EXPECT_EQ(GetParam().calls(), GetParam().expected) << GetParam().name;
}

// Tests a single bit instead of the whole mask, because a type with a private override keeps the
// other calls too.
TEST(ScheduledCallsTest, IncludeAPrivateOverride) { EXPECT_NE(CallsOf<PrivateUpdate>() & Component::CallsUpdate, 0u); }

INSTANTIATE_TEST_SUITE_P(Types, ScheduledCallsTest,
                         ::testing::Values(CallsCase{"Quiet", &CallsOf<Quiet>, 0u},
                                           CallsCase{"OnlyUpdate", &CallsOf<OnlyUpdate>, Component::CallsUpdate},
                                           CallsCase{"OnlyLate", &CallsOf<OnlyLate>, Component::CallsLateUpdate},
                                           CallsCase{"OnlyFixed", &CallsOf<OnlyFixed>, Component::CallsFixedUpdate},
                                           CallsCase{"FromUpdatingBase", &CallsOf<FromUpdatingBase>,
                                                     Component::CallsUpdate},
                                           CallsCase{"QuietBase", &CallsOf<QuietBase>, 0u},
                                           CallsCase{"LoudDerived", &CallsOf<LoudDerived>, Component::AllFrameCalls}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulingTest, EveryOverriddenCallRunsInRegistrationOrderAndTheQuietOnesCostNothing) {
    Scene scene("Test", [](Scene& s) {
        Node& a = s.CreateNode("A");
        a.AddComponent<Quiet>();
        a.AddComponent<OnlyFixed>();
        a.AddComponent<OnlyUpdate>();
        Node& b = s.CreateNode("B");
        b.AddComponent<OnlyLate>();
        b.AddComponent<PrivateUpdate>();
        b.AddComponent<FromUpdatingBase>();
        b.AddComponent<LoudDerived>();
    });
    scene.Build();
    EXPECT_EQ(Take(), (Lines{"Quiet.Awake"}));
    // One tick of 0.02 s holds one fixed step. Each phase runs through both nodes before the next
    // phase begins, so B's LoudDerived.FixedUpdate comes before A's OnlyUpdate.Update.
    scene.Tick(0.02f);
    EXPECT_EQ(Take(),
              (Lines{"OnlyFixed.FixedUpdate", "LoudDerived.FixedUpdate", "OnlyUpdate.Update", "PrivateUpdate.Update",
                     "FromUpdatingBase.Update", "LoudDerived.Update", "OnlyLate.LateUpdate"}));
}

TEST_F(SchedulingTest, ADestroyedOrDisabledComponentLeavesItsListsAndTheOthersKeepTheirOrder) {
    // Filled by the builder lambda while Build runs; null until then.
    OnlyUpdate* first = nullptr;
    OnlyUpdate* third = nullptr;
    Scene scene("Test", [&](Scene& s) {
        first = s.CreateNode("1").AddComponent<OnlyUpdate>();
        s.CreateNode("2").AddComponent<OnlyFixed>();
        third = s.CreateNode("3").AddComponent<OnlyUpdate>();
    });
    scene.Build();
    scene.Tick(0.02f);
    EXPECT_EQ(Take(), (Lines{"OnlyFixed.FixedUpdate", "OnlyUpdate.Update", "OnlyUpdate.Update"}));
    third->SetEnabled(false);
    scene.Destroy(&first->GetNode());
    scene.Tick(0.02f); // destroyed at the end of this frame
    // Disabling third worked at once, so the one Update left is that of first, which still runs in
    // its last frame.
    EXPECT_EQ(Take(), (Lines{"OnlyFixed.FixedUpdate", "OnlyUpdate.Update"}));
    scene.Tick(0.02f);
    EXPECT_EQ(Take(), (Lines{"OnlyFixed.FixedUpdate"}));
    // Added after the holes were closed: its call comes after the ones still listed.
    scene.CreateNode("4").AddComponent<OnlyLate>();
    third->SetEnabled(true);
    scene.Tick(0.02f);
    EXPECT_EQ(Take(), (Lines{"OnlyFixed.FixedUpdate", "OnlyUpdate.Update", "OnlyLate.LateUpdate"}));
}

TEST_F(SchedulingTest, AReloadSchedulesTheRebuiltComponentsOnce) {
    Scene scene("Test", [](Scene& s) {
        s.CreateNode("A").AddComponent<OnlyUpdate>();
        s.CreateNode("B").AddComponent<Quiet>();
    });
    scene.Build();
    scene.Tick(0.01f);
    Take();
    scene.RequestReload();
    scene.Tick(0.01f);
    // The reload happens inside this tick, after the old component's Update: its line comes first,
    // then the Awake of the rebuilt Quiet. The next tick must show a single Update, or an old
    // entry stayed listed beside the new one.
    EXPECT_EQ(Take(), (Lines{"OnlyUpdate.Update", "Quiet.Awake"}));
    scene.Tick(0.01f);
    EXPECT_EQ(Take(), (Lines{"OnlyUpdate.Update"}));
}

} // namespace
