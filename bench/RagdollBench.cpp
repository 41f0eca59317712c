// One 3D physics step of the character's ragdoll in flight: eleven bodies held by ten joints,
// thrown from below, with the nodes placed from the bodies after the step.
#include <benchmark/benchmark.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/RagdollBuilder.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "tests/support/TestRig.h"

using namespace Engine;

namespace {

void BM_RagdollStep(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench");
    scene.Build();
    PhysicsWorld3D& world = scene.System<PhysicsWorld3D>();
    world.SetGravity({0, -16, 0});
    TestRig::Rig rig = TestRig::Make(scene, "Ragdoll");
    RagdollBuilder* builder = &TestRig::AddBuilder(rig);
    builder->Create();
    const auto bodies = rig.Root->GetComponentsInChildren<Rigidbody3D>();
    auto toss = [&] {
        for (Rigidbody3D* body : bodies) {
            body->SetLinearVelocity({0, 0, 0});
            body->AddForceAtPosition({300, 1100, -150},
                                     rig.Bones[TestRig::Hips]->Position() + Vector3{-0.25f, -1.2f, 0});
        }
    };
    world.FixedStep(scene, Time::FixedDelta());
    toss();
    int steps = 0;
    for (auto _ : state) {
        world.FixedStep(scene, Time::FixedDelta());
        // A new throw every second and a half of flight, so it is always tumbling in the air.
        if (++steps % 75 == 0) {
            state.PauseTiming();
            toss();
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    state.counters["joints"] = static_cast<double>(world.JointCount());
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMicrosecond);

} // namespace
