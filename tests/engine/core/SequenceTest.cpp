/*
 * Checks sequences, the coroutines a component starts and its scene resumes. StartSequence runs a
 * body up to its first wait, and later calls to Scene::Tick carry it on until it ends, throws or
 * is stopped. Runner supplies the bodies, which write to its own Log, so the order of lines shows
 * when each part ran. Waits in seconds follow scaled game time while NextFrame counts ticks, and
 * the tests choose tick counts to tell the two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class Runner : public Behaviour<Runner> {
public:
    std::vector<std::string> Log;

    Sequence Waits(double seconds) {
        Log.push_back("begin");
        co_await WaitSeconds(seconds);
        Log.push_back("end");
    }
    // Finishes count ticks after its start: Frames(2) logs "frame" at once, "frame" in the first
    // tick and "done" in the second.
    Sequence Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Log.push_back("frame");
            co_await NextFrame{};
        }
        Log.push_back("done");
    }
    Sequence Inner() {
        Log.push_back("inner begin");
        co_await WaitSeconds(0.1);
        Log.push_back("inner end");
    }
    Sequence Outer() {
        Log.push_back("outer begin");
        co_await Inner();
        Log.push_back("outer end");
    }
    Sequence Immediate() {
        Log.push_back("immediate");
        // Without a co_ keyword in the body this would be a plain function and not a coroutine.
        co_return;
    }
    Sequence OuterOfImmediate() {
        co_await Immediate();
        Log.push_back("after immediate");
    }
    Sequence Throws() {
        // The wait moves the throw out of StartSequence and into a later tick.
        co_await NextFrame{};
        throw std::out_of_range("currency");
    }
    Sequence Counts(int from) {
        for (int i = 0; i < 3; ++i) {
            Log.push_back(std::to_string(from + i));
            co_await NextFrame{};
        }
    }
    Sequence CatchesNested() {
        try {
            co_await Throws();
        } catch (const std::out_of_range& e) {
            Log.push_back(std::string("caught ") + e.what());
        }
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also undoes a time scale that an earlier test left changed.
        Time::Reset();
        scene.Build();
        node = &scene.CreateNode("Runner");
        runner = node->AddComponent<Runner>();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    Scene scene{"Test"};
    Node* node = nullptr;
    Runner* runner = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenWaitsGameTime) {
    runner->StartSequence(runner->Waits(0.1));
    EXPECT_EQ(runner->Log, (Lines{"begin"}));
    // The fifth tick of 0.02 s reaches 0.1 s, and the wait must end in that tick, not in the one
    // after.
    Frames(4); // 0.08 s
    EXPECT_EQ(runner->Log.size(), 1u);
    Frames(1); // 0.10 s
    EXPECT_EQ(runner->Log, (Lines{"begin", "end"}));
    EXPECT_EQ(scene.RunningSequenceCount(), 0);
}

TEST_F(SequenceTest, PauseHoldsWaitsButNotFrameWaits) {
    runner->StartSequence(runner->Waits(0.05));
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(runner->Log.size(), 1u);
    Time::SetTimeScale(1);
    // Needs 0.05 s: two ticks give 0.04 s and the third 0.06 s. The 100 paused frames must have
    // added nothing.
    Frames(3);
    EXPECT_EQ(runner->Log.back(), "end");

    runner->Log.clear();
    Time::SetTimeScale(0);
    runner->StartSequence(runner->Frames(2));
    Frames(2);
    EXPECT_EQ(runner->Log, (Lines{"frame", "frame", "done"}));
}

TEST_F(SequenceTest, TimeScaleStretchesWaits) {
    Time::SetTimeScale(0.5f);
    runner->StartSequence(runner->Waits(0.1));
    // At half scale a tick of 0.02 s adds 0.01 s, so the wait of 0.1 s takes ten ticks.
    Frames(9); // 0.09 s of game time
    EXPECT_EQ(runner->Log.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->Log.back(), "end");
}

TEST_F(SequenceTest, NestedSequenceRunsInlineAndResumesItsParent) {
    runner->StartSequence(runner->Outer());
    EXPECT_EQ(runner->Log, (Lines{"outer begin", "inner begin"}));
    Frames(5);
    EXPECT_EQ(runner->Log, (Lines{"outer begin", "inner begin", "inner end", "outer end"}));

    runner->Log.clear();
    // A child that never waits hands control straight back, so the parent finishes within
    // StartSequence, without a tick.
    runner->StartSequence(runner->OuterOfImmediate());
    EXPECT_EQ(runner->Log, (Lines{"immediate", "after immediate"}));
}

TEST_F(SequenceTest, ExceptionsReachTheAwaitingSequence) {
    runner->StartSequence(runner->CatchesNested());
    Frames(1);
    EXPECT_EQ(runner->Log, (Lines{"caught currency"}));
}

TEST_F(SequenceTest, TopLevelExceptionLeavesTheFrameLoop) {
    runner->StartSequence(runner->Throws());
    // With no parent to catch it, the exception passes through Tick to whoever runs the frame
    // loop.
    EXPECT_THROW(scene.Tick(0.02f), std::out_of_range);
}

TEST(SequenceStopTest, StoppedByDestructionDeactivationAndStopAll) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Node&, Runner&)> stop;
    };
    std::vector<Case> cases = {
        {"destroy node", [](Scene&, Node& n, Runner&) { Destroy(&n); }},
        {"deactivate parent",
         [](Scene& s, Node& n, Runner&) {
             // The node keeps its own active flag and becomes inactive through its parent alone,
             // which must stop the sequence just the same.
             Node& parent = s.CreateNode("Parent");
             n.SetParent(&parent);
             parent.SetActive(false);
         }},
        {"stop all", [](Scene&, Node&, Runner& r) { r.StopAllSequences(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        Scene scene("Test");
        scene.Build();
        Node& node = scene.CreateNode("Runner");
        auto* runner = node.AddComponent<Runner>();
        // In the "destroy node" case the runner is gone after the ticks, so its Log may be read
        // only while this still holds.
        Weak<Runner> weak(runner);
        runner->StartSequence(runner->Waits(0.05));
        c.stop(scene, node, *runner);
        // Five ticks make 0.1 s, twice the wait, so a sequence that was not stopped would have
        // logged "end".
        for (int i = 0; i < 5; ++i) scene.Tick(0.02f);
        if (weak) {
            EXPECT_EQ(runner->Log, (Lines{"begin"}));
        }
        EXPECT_EQ(scene.RunningSequenceCount(), 0);
    }
}

TEST_F(SequenceTest, DisablingTheComponentDoesNotStopItsSequences) {
    runner->StartSequence(runner->Waits(0.05));
    // Disabling the component differs from deactivating its node, which does stop sequences.
    runner->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(runner->Log.back(), "end");
}

TEST_F(SequenceTest, InactiveOwnerCannotStartASequence) {
    node->SetActive(false);
    // The id 0 means that nothing was started. Log stays empty because calling Waits only creates
    // the coroutine; its body does not run until it is started.
    EXPECT_EQ(runner->StartSequence(runner->Waits(0.01)), 0u);
    EXPECT_TRUE(runner->Log.empty());
}

TEST_F(SequenceTest, StopOneSequenceLeavesTheOthers) {
    SequenceId a = runner->StartSequence(runner->Waits(0.05));
    runner->StartSequence(runner->Frames(1));
    runner->StopSequence(a);
    Frames(5);
    EXPECT_EQ(runner->Log, (Lines{"begin", "frame", "done"}));
}

// Sequences end and new ones take their place all the time (one per popping bubble): each new
// one starts from its own arguments and a clean state, however its memory was used before.
TEST_F(SequenceTest, ASequenceStartedAfterOthersEndedRunsOnItsOwnState) {
    runner->StartSequence(runner->Counts(10));
    Frames(4);
    runner->StartSequence(runner->Throws());
    EXPECT_THROW(Frames(1), std::out_of_range);
    // A sequence that ended by throwing must be dropped like a finished one. Asserted because the
    // order expected below relies on an empty start.
    ASSERT_EQ(scene.RunningSequenceCount(), 0);
    runner->Log.clear();
    runner->StartSequence(runner->Counts(20));
    runner->StartSequence(runner->Counts(30));
    runner->StartSequence(runner->Outer());
    Frames(6);
    // The three starts log the first four lines. Ticks one and two add 21, 31 and 22, 32 in
    // starting order, and the inner wait of 0.1 s ends in the fifth tick.
    EXPECT_EQ(runner->Log, (Lines{"20", "30", "outer begin", "inner begin", "21", "31", "22", "32", "inner end",
                                  "outer end"}));
    EXPECT_EQ(scene.RunningSequenceCount(), 0);
}

// Stopping every sequence of a component stops those started after an earlier stop as well, and
// leaves those of other components alone.
TEST_F(SequenceTest, StoppingAllAfterAnEarlierStopStillStopsTheNewOnes) {
    Runner* other = scene.CreateNode("Other").AddComponent<Runner>();
    other->StartSequence(other->Frames(3));
    runner->StartSequence(runner->Waits(0.05));
    runner->StopAllSequences();
    runner->Log.clear();
    runner->StartSequence(runner->Waits(0.05));
    runner->StopAllSequences();
    runner->StartSequence(runner->Frames(3));
    node->SetActive(false);
    Frames(6);
    // "begin" is from the second Waits, stopped before its end. "frame" is from the sequence
    // started after that stop, which ran to its first wait before the node was deactivated.
    EXPECT_EQ(runner->Log, (Lines{"begin", "frame"}));
    EXPECT_EQ(other->Log, (Lines{"frame", "frame", "frame", "done"}));
}

} // namespace
