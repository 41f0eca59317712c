// The ragdoll: finding a rig's bones, handing them to the builder, copying the character's pose,
// releasing bones, throwing, and the timed swap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Joint3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/RagdollBuilder.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "game/presentation/Ragdoll.h"
#include "game/presentation/RagdollDefinition.h"
#include "tests/support/TestRig.h"

using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;
using Game::Ragdoll;
using Helper::RagdollDefinition;

namespace {

// Runs the swap's sequence from a shown node, as the scene does.
class Host : public Engine::Behaviour<Host> {};

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
// Measures the angle between the two turns instead of comparing components, which would tell a
// quaternion from its negation although both are the same turn.
void ExpectSameTurn(Quaternion a, Quaternion b, const std::string& what) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.05f) << what;
}

/// A character rig, and its ragdoll copy (hidden, with its definition, builder and ragdoll).
class RagdollTest : public testing::Test {
protected:
    // Gravity is switched off so that bodies move only when a test pushes them. The character
    // stands away from the ragdoll, so a copied position can be told from one that was simply
    // never changed.
    RagdollTest() {
        scene.Build();
        scene.System<Engine::PhysicsWorld3D>().SetGravity({0, 0, 0});
        character = TestRig::Make(scene, "Character");
        character.Root->SetPosition({-4, -8, 0});
        ragdoll = TestRig::Make(scene, "Ragdoll");
        // Hidden before its components are added, which is the state Activate expects to start
        // from.
        ragdoll.Root->SetActive(false);
        builder = ragdoll.Root->AddComponent<Engine::RagdollBuilder>();
        definition = ragdoll.Root->AddComponent<RagdollDefinition>();
        swap = ragdoll.Root->AddComponent<Ragdoll>();
        swap->_original = character.Root;
        host = scene.CreateNode("Host").AddComponent<Host>();
    }
    // Each tick lasts one fixed step, which lets the tests count time in steps.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) scene.Tick(Engine::Time::FixedDelta());
    }
    /// Turns the character's bones into a pose unlike the rest pose.
    void PoseCharacter() {
        // Each bone gets its own turn, so a pose copied to the wrong bone shows up. Bone 3, for
        // example, turns by (21, -9, 38) and shifts by (0.03, 0, -0.06); bone 0 still turns by 5
        // about z.
        character.Root->SetPosition({1.5f, -2, 0.25f});
        character.Root->SetRotation(Quaternion::Euler(0, 20, 10));
        for (int b = 0; b < TestRig::Count; ++b) {
            Node* bone = character.Bones[b];
            bone->SetLocalRotation(Quaternion::Euler(7.0f * b, -3.0f * b, 11.0f * b + 5));
            // The shift is added to the current position, so a second call would move the bones
            // further.
            bone->SetLocalPosition(bone->LocalPosition() + Vector3{0.01f * b, 0, -0.02f * b});
        }
    }
    /// Builds the ragdoll's physics parts from its rig.
    void BuildRagdoll() {
        // Read must come first: it hands the builder the bones that Build then works on.
        definition->Read();
        definition->Build();
    }

    Engine::Scene scene{"Ragdoll"};
    TestRig::Rig character;
    TestRig::Rig ragdoll;
    Engine::RagdollBuilder* builder = nullptr;
    RagdollDefinition* definition = nullptr;
    Ragdoll* swap = nullptr;
    Host* host = nullptr;
};

// Several nodes share a name, so a case recognises the found node by its tag. A null expected
// value means that nothing may be found.
struct FindCase {
    const char* what;
    const char* name;
    const char* expected; // the found node's path of names, empty: none
};

// The search returns the first match with a node tested before its children, and one child's whole
// subtree before the next child. For "T" that is the one under A, not the one directly under Root.
TEST(RagdollDefinitionTest, FindTransformSearchesDepthFirstParentBeforeChildren) {
    // Root ─ A ─ T(deep) ─ T(deeper)
    //      │   └ B
    //      └ T(shallow)
    //      └ Root
    Engine::Scene scene("Find");
    scene.Build();
    Node& root = scene.CreateNode("Root");
    Node& a = scene.CreateNode("A", &root);
    Node& deep = scene.CreateNode("T", &a);
    scene.CreateNode("T", &deep).SetTag("deeper");
    scene.CreateNode("B", &a);
    scene.CreateNode("T", &root).SetTag("shallow");
    // Shares the root's name, so finding the tag "inner" would mean that the children were
    // searched before the parent itself.
    scene.CreateNode("Root", &root).SetTag("inner");
    deep.SetTag("deep");
    const FindCase cases[] = {
        {"the parent itself first", "Root", "Untagged"},
        {"the first child's subtree before a later, shallower child", "T", "deep"},
        {"a node further down the first subtree", "B", "Untagged"},
        {"nothing matches", "Missing", nullptr},
        {"names match whole, not by prefix", "Roo", nullptr},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* found = RagdollDefinition::FindTransform(&root, c.name);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Name(), c.name);
        EXPECT_EQ(found->Tag(), c.expected);
    }
    // A null starting node is allowed and finds nothing.
    EXPECT_EQ(RagdollDefinition::FindTransform(nullptr, "Root"), nullptr);
}

// The fresh definition belongs to no node and serves only to read the default values. GetHead
// searches below the node it is given, so one definition can find the head of either rig.
TEST_F(RagdollTest, TheDefaultsNameTheRigsBonesWithTheirPrefix) {
    RagdollDefinition fresh;
    EXPECT_EQ(fresh._prefix, "mixamorig:");
    EXPECT_EQ(fresh._totalMass, 20);
    EXPECT_EQ(definition->GetBone(fresh._pelvis), ragdoll.Bones[TestRig::Hips]);
    EXPECT_EQ(definition->GetBone("Nope"), nullptr);
    EXPECT_EQ(definition->GetHead(*ragdoll.Root), ragdoll.Bones[TestRig::Head]);
    EXPECT_EQ(definition->GetHead(*character.Root), character.Bones[TestRig::Head]);
    EXPECT_EQ(definition->GetHead(*ragdoll.Bones[TestRig::LeftArm]), nullptr) << "the head is not under the arm";
}

// One bone can be given another name, so that the lookup misses it while the rest of the rig stays
// intact.
struct ReadCase {
    const char* what;
    TestRig::Bone renamed; // Count: none
    std::string prefix;
};

TEST_F(RagdollTest, ReadHandsTheBonesFoundToTheBuilderAndMissingOnesAsNone) {
    const ReadCase cases[] = {
        {"every bone found", TestRig::Count, "mixamorig:"},
        {"the head missing", TestRig::Head, "mixamorig:"},
        {"the left knee missing", TestRig::LeftLeg, "mixamorig:"},
        {"the pelvis missing (its children are still found)", TestRig::Hips, "mixamorig:"},
        {"another prefix finds nothing", TestRig::Count, "rig_"},
    };
    // All rounds share one rig, so every name is set anew each time, which also undoes the
    // previous round's renaming.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int b = 0; b < TestRig::Count; ++b)
            ragdoll.Bones[b]->SetName(std::string("mixamorig:") + (b == c.renamed ? "Other" : TestRig::Names[b]));
        // In the round where the head is missing, this value must be replaced by null; a Read that
        // skipped missing bones would leave the character's root in the builder.
        builder->_head = character.Root; // stale values are overwritten
        definition->_prefix = c.prefix;
        definition->_totalMass = 35;
        definition->Read();
        // Listed in the order of TestRig::Bone, because the loop below compares entry b with bone
        // b. A bone added to the rig needs its place here too.
        Node* const read[TestRig::Count] = {builder->_pelvis,     builder->_middleSpine, builder->_head,
                                            builder->_leftArm,    builder->_leftElbow,   builder->_rightArm,
                                            builder->_rightElbow, builder->_leftHips,    builder->_leftKnee,
                                            builder->_rightHips,  builder->_rightKnee};
        for (int b = 0; b < TestRig::Count; ++b) {
            // With the prefix "rig_" every entry must be null, since the nodes still carry
            // "mixamorig:".
            const bool found = c.prefix == "mixamorig:" && b != c.renamed;
            EXPECT_EQ(read[b], found ? ragdoll.Bones[b] : nullptr) << TestRig::Names[b];
        }
        EXPECT_EQ(builder->_totalMass, 35);
    }
}

// The character's rig has no builder, so it serves as the bare case. Read and Build log one line
// each, and no body appears on any bone.
TEST_F(RagdollTest, ReadAndBuildWithoutABuilderLogAndChangeNothing) {
    Engine::LogCapture log;
    Node& rig = *character.Root;
    auto* lone = rig.AddComponent<RagdollDefinition>();
    lone->Read();
    lone->Build();
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(rig.GetComponentsInChildren<Engine::Rigidbody3D>(true).size(), 0u);
}

// Local values are compared exactly because they are copied as they are. World positions are
// worked out through the chain of parents, so they get a tolerance.
TEST_F(RagdollTest, MatchRigCopiesTheCharactersPoseExactly) {
    PoseCharacter();
    ragdoll.Root->SetActive(true);
    swap->EnableRagdoll();
    ExpectNear(ragdoll.Root->Position(), character.Root->Position(), 1e-5f, "root position");
    ExpectSameTurn(ragdoll.Root->Rotation(), character.Root->Rotation(), "root rotation");
    for (int b = 0; b < TestRig::Count; ++b) {
        SCOPED_TRACE(TestRig::Names[b]);
        EXPECT_EQ(ragdoll.Bones[b]->LocalPosition(), character.Bones[b]->LocalPosition());
        EXPECT_EQ(ragdoll.Bones[b]->LocalRotation(), character.Bones[b]->LocalRotation());
        ExpectNear(ragdoll.Bones[b]->Position(), character.Bones[b]->Position(), 1e-4f, "world position");
    }
    EXPECT_TRUE(character.Root->ActiveSelf()) << "EnableRagdoll copies without swapping";

    // CopyBone from a rig with fewer children copies what both have.
    Node& stub = scene.CreateNode("Stub");
    stub.SetLocalPosition({9, 9, 9});
    // The source comes first and the target second. The stub has no children, so the copy ends at
    // the spine and the head keeps the rotation it took before.
    swap->CopyBone(stub, *ragdoll.Bones[TestRig::Spine]);
    EXPECT_EQ(ragdoll.Bones[TestRig::Spine]->LocalPosition(), Vector3(9, 9, 9));
    EXPECT_EQ(ragdoll.Bones[TestRig::Head]->LocalRotation(), character.Bones[TestRig::Head]->LocalRotation());
}

// The bones are moved out of their chain to sit directly under the ragdoll's root. Their local
// values must be worked out again for this, or each bone would jump by the placement of its former
// parents.
TEST_F(RagdollTest, FreeBoneMovesEveryBodyUnderTheRagdollKeepingItsPlacement) {
    BuildRagdoll();
    PoseCharacter();
    swap->EnableRagdoll();
    ragdoll.Root->SetActive(true);
    // Recorded after the pose is copied and before any bone is released, as this is the placement
    // that must survive. Freeing the hips alone has to reach every other bone.
    std::vector<Node::WorldPose> before;
    for (Node* bone : ragdoll.Bones) before.push_back(bone->WorldPlacement());
    swap->FreeBone(*ragdoll.Bones[TestRig::Hips]);
    for (int b = 0; b < TestRig::Count; ++b) {
        SCOPED_TRACE(TestRig::Names[b]);
        Node* bone = ragdoll.Bones[b];
        EXPECT_EQ(bone->Parent(), ragdoll.Root);
        ExpectNear(bone->Position(), before[static_cast<size_t>(b)].position, 1e-4f, "world position kept");
        ExpectSameTurn(bone->Rotation(), before[static_cast<size_t>(b)].rotation, "world rotation kept");
        ASSERT_NE(bone->Find("Part"), nullptr) << "a drawn part without a body stays on its bone";
    }
}

// The throw starts from a point one unit below the hips and pushes upwards, so every shown body
// must gain upward speed. The hidden forearm must neither move now nor spring away later.
TEST_F(RagdollTest, ThrowPushesEveryShownBodyAndNoHiddenOne) {
    BuildRagdoll();
    swap->_force = 50;
    ragdoll.Root->SetActive(true);
    swap->FreeBone(*ragdoll.Bones[TestRig::Hips]);
    Node* hidden = ragdoll.Bones[TestRig::RightForeArm];
    hidden->SetActive(false);
    // Loose, so that nothing but a push of its own could move it once shown again.
    scene.Destroy(hidden->GetComponent<Engine::Joint3D>());
    // Lets the removal of the joint take effect before the hidden bone's position is noted.
    Step();
    const Vector3 hiddenAt = hidden->Position();
    swap->Throw(ragdoll.Bones[TestRig::Hips]->Position() + Vector3{0, -1, 0}, {0, 1, 0});
    Step();
    for (int b = 0; b < TestRig::Count; ++b) {
        if (ragdoll.Bones[b] == hidden) continue;
        auto* body = ragdoll.Bones[b]->GetComponent<Engine::Rigidbody3D>();
        EXPECT_GT(body->LinearVelocity().y, 0.1f) << TestRig::Names[b] << " is thrown upwards";
    }
    EXPECT_EQ(hidden->Position(), hiddenAt);
    // Shown again and stepped once, the body would reveal a push that had been stored while it was
    // hidden. Without gravity or a joint, its speed should stay near zero.
    hidden->SetActive(true);
    Step();
    EXPECT_LT(hidden->GetComponent<Engine::Rigidbody3D>()->LinearVelocity().Magnitude(), 0.05f)
        << "the hidden body kept no push for later";
}

// The sequence runs on the host because the ragdoll is still hidden while it waits. The delay of
// 0.5 s falls between the checks: 24 steps make 0.48 s, and two more make 0.52 s.
TEST_F(RagdollTest, ActivateWaitsItsDelayThenSwapsInTheCharactersPose) {
    swap->_delay = 0.5f;
    PoseCharacter();
    host->StartSequence(swap->Activate());
    for (int i = 0; i < 24; ++i) Step(); // 0.48 s
    EXPECT_FALSE(ragdoll.Root->ActiveSelf()) << "still waiting";
    EXPECT_TRUE(character.Root->ActiveSelf());
    Step(2);
    EXPECT_TRUE(ragdoll.Root->ActiveSelf());
    EXPECT_FALSE(character.Root->ActiveSelf());
    // No physics parts were built in this test, so nothing moves the bones after the swap and the
    // rotations can be compared exactly.
    for (int b = 0; b < TestRig::Count; ++b)
        EXPECT_EQ(ragdoll.Bones[b]->LocalRotation(), character.Bones[b]->LocalRotation()) << TestRig::Names[b];
    ExpectNear(ragdoll.Root->Position(), character.Root->Position(), 1e-5f, "in the character's place");
}

} // namespace
