#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"

using namespace Engine;

// The searches by component type answer like dynamic_cast for every type, also for interfaces
// that sit at an offset inside the component and for types asked about again and again; and a
// node moved to another parent keeps its world placement to the bit.

namespace {

struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Plain : public Behaviour<Plain> {};
class WithInterface : public Behaviour<WithInterface>, public Tagged {};
class Derived : public WithInterface {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Derived>(*this); }
};

TEST(NodeSearchTest, ComponentSearchesAnswerAsDynamicCastEveryTime) {
    Scene scene("Test");
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B");
    Node& c = a.AddChild("C");
    Plain* plainA = a.AddComponent<Plain>();
    WithInterface* withB = b.AddComponent<WithInterface>();
    Derived* derivedC = c.AddComponent<Derived>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.GetComponent<Plain>(), plainA);
        EXPECT_EQ(a.GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(a.GetComponent<WithInterface>(), nullptr);
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(b.GetComponent<Tagged>(), static_cast<Tagged*>(withB));
        EXPECT_NE(static_cast<void*>(b.GetComponent<Tagged>()), static_cast<void*>(withB)) << "at an offset";
        EXPECT_EQ(b.GetComponent<Tagged>()->tag, 7);
        EXPECT_EQ(c.GetComponent<WithInterface>(), derivedC);
        EXPECT_EQ(c.GetComponent<Tagged>(), static_cast<Tagged*>(derivedC));
        EXPECT_EQ(c.GetComponent<Derived>(), derivedC);
        EXPECT_EQ(b.GetComponent<Derived>(), nullptr);
        EXPECT_EQ(a.GetComponentsInChildren<Tagged>().size(), 1u);
        EXPECT_EQ(scene.FindAll<WithInterface>().size(), 2u);
    }
}

TEST(NodeSearchTest, ReParentingKeepsTheWorldPlacementAsTheWalksComputeIt) {
    Scene scene("Test");
    Node& from = scene.CreateNode("From");
    from.SetLocalPosition({1.3f, -2.7f, 0.4f});
    from.SetLocalEulerAngles({0, 0, 33});
    from.SetLocalScale({1.7f, 0.6f, 1});
    Node& mid = from.AddChild("Mid");
    mid.SetLocalPosition({0.35f, 4.1f, 0});
    mid.SetLocalEulerAngles({10, 0, -71});
    Node& moved = mid.AddChild("Moved");
    moved.SetLocalPosition({-0.9f, 0.11f, 0.2f});
    moved.SetLocalEulerAngles({0, 5, 12});
    moved.SetLocalScale({0.8f, 1.25f, 1});
    Node& to = scene.CreateNode("To");
    to.SetLocalPosition({-3.3f, 0.7f, 0});
    to.SetLocalEulerAngles({0, 0, -140});
    to.SetLocalScale({0.45f, 2.2f, 1});
    Node& toChild = to.AddChild("ToChild");
    toChild.SetLocalPosition({0.5f, 0.25f, 0});
    toChild.SetLocalEulerAngles({0, 0, 17});

    // What the node-by-node arithmetic gives for the move.
    Vector3 worldPos = moved.Position();
    Quaternion worldRot = moved.Rotation();
    Vector3 worldScale = moved.LossyScale();
    Vector3 expectedLocal = toChild.InverseTransformPoint(worldPos);
    Quaternion expectedRot = Quaternion::Inverse(toChild.Rotation()) * worldRot;
    Vector3 ps = toChild.LossyScale();
    Vector3 expectedScale{worldScale.x / ps.x, worldScale.y / ps.y, worldScale.z / ps.z};

    moved.SetParent(&toChild, true);
    EXPECT_EQ(moved.Parent(), &toChild);
    EXPECT_EQ(moved.LocalPosition(), expectedLocal);
    EXPECT_EQ(moved.LocalRotation(), expectedRot);
    EXPECT_EQ(moved.LocalScale(), expectedScale);
    EXPECT_LT(Vector3::Distance(moved.Position(), worldPos), 1e-4f);

    // Without keeping the world placement, the local one stays.
    Vector3 local = moved.LocalPosition();
    moved.SetParent(&from, false);
    EXPECT_EQ(moved.LocalPosition(), local);
}

} // namespace
