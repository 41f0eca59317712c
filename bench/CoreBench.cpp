// The engine core's hot paths: a frame of a scene of 1,000 nodes, and resuming 1,000 sequences.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

// Does very little per call, so a frame's time is mostly the engine's own walk and dispatch.
class Mover : public Behaviour<Mover> {
public:
    void Update() override { GetNode().Translate({0.001f, 0, 0}); }
    void FixedUpdate() override { ++Steps; }
    int Steps = 0;
};

class Waiter : public Behaviour<Waiter> {
public:
    long Resumes = 0;
    Sequence Loop() {
        // Never finishes: each pass counts one resume and then waits, so every sequence stays
        // alive for the whole benchmark.
        for (;;) {
            ++Resumes;
            co_await NextFrame{};
        }
    }
};

void BM_FrameOf1000Nodes(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench", [](Scene& s) {
        // 100 groups with 9 children each make 100 + 900 = 1,000 nodes; only the children carry a
        // component.
        for (int i = 0; i < 100; ++i) {
            Node& group = s.CreateNode("Group");
            for (int j = 0; j < 9; ++j) group.AddChild("Child").AddComponent<Mover>();
        }
    });
    scene.Build();
    for (auto _ : state) scene.Tick(1.0f / 60.0f);
    state.SetLabel("900 updating components under 100 groups");
}
BENCHMARK(BM_FrameOf1000Nodes);

void BM_Resume1000Sequences(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench");
    scene.Build();
    auto* w = scene.CreateNode("Waiters").AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w->StartSequence(w->Loop());
    for (auto _ : state) scene.Tick(1.0f / 60.0f);
    // The added one allows for a pass beyond the timed ticks: 10,000 resumes after 9 ticks give
    // 10,000 / 10 = 1,000 a frame.
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(w->Resumes) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(BM_Resume1000Sequences);

// Times a copy's whole life: cloning five nodes with four components, destroying them and one
// tick.
void BM_InstantiateTemplate(benchmark::State& state) {
    Time::Reset();
    Scene scene("Bench");
    scene.Build();
    Node& tpl = scene.CreateTemplate("Shape");
    for (int i = 0; i < 4; ++i) tpl.AddChild("Cell").AddComponent<Mover>();
    for (auto _ : state) {
        Node& copy = Instantiate(tpl, nullptr);
        // Destroying the copy in its own iteration keeps the scene from growing, so later
        // iterations cost the same as early ones.
        scene.DestroyImmediate(&copy);
        scene.Tick(0); // runs the pending Starts, as every real frame does
    }
}
BENCHMARK(BM_InstantiateTemplate);

} // namespace
