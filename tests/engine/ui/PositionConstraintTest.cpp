// A node follows the weighted position of its sources.
#include "engine/ui/PositionConstraint.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class PositionConstraintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        scene.Build();
        a = &scene.CreateNode("A");
        b = &scene.CreateNode("B");
        a->SetPosition({0, 0, 0});
        b->SetPosition({10, 4, 0});
        follower = &scene.CreateNode("Follower");
        constraint = follower->AddComponent<PositionConstraint>();
    }
    Vector3 After() {
        scene.Tick(1.0f / 60);
        return follower->Position();
    }
    Scene scene{"Constraint"};
    Node* a = nullptr;
    Node* b = nullptr;
    Node* follower = nullptr;
    PositionConstraint* constraint = nullptr;
};

TEST_F(PositionConstraintTest, FollowsTheWeightedAverageOfItsSources) {
    struct Case {
        float wa, wb;
        Vector3 offset;
        float weight;
        Vector3 expected;
    };
    const Case cases[] = {
        {1, 0, {}, 1, {0, 0, 0}},
        {1, 1, {}, 1, {5, 2, 0}},
        {1, 3, {}, 1, {7.5f, 3, 0}},
        {0, 2, {0, 1, 0}, 1, {10, 5, 0}},
        // Half way between the rest position (the origin) and the constrained one.
        {1, 1, {}, 0.5f, {2.5f, 1, 0}},
        // No weight at all: the rest position.
        {0, 0, {3, 3, 3}, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wa << " " << c.wb << " weight " << c.weight);
        constraint->SetSources({{a, c.wa}, {b, c.wb}});
        constraint->SetTranslationOffset(c.offset);
        constraint->SetWeight(c.weight);
        Vector3 p = After();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST_F(PositionConstraintTest, FollowsAMovingTargetOnlyWhileActive) {
    // As a focus mask does: the first source becomes the target with weight 1.
    constraint->SetSource(0, {b, 1});
    EXPECT_EQ(After(), (Vector3{10, 4, 0}));
    b->SetPosition({-3, 1, 0});
    EXPECT_EQ(After(), (Vector3{-3, 1, 0}));
    constraint->SetConstraintActive(false);
    b->SetPosition({6, 6, 0});
    EXPECT_EQ(After(), (Vector3{-3, 1, 0}));
    constraint->SetConstraintActive(true);
    constraint->SetSource(0, {a, 1}); // replaces the first source
    EXPECT_EQ(constraint->SourceCount(), 1);
    EXPECT_EQ(After(), (Vector3{0, 0, 0}));
}

TEST_F(PositionConstraintTest, SourcesThatAreGoneAreLeftOut) {
    constraint->SetSources({{a, 1}, {b, 1}});
    scene.Destroy(a);
    scene.Tick(1.0f / 60); // a goes at the end of this frame
    EXPECT_EQ(After(), (Vector3{10, 4, 0}));
}

} // namespace
