/*
 * Builds small scenes around particle emitters, ticks them by hand and reads the live particles
 * back. A test adds an emitter from a def, calls Build and then ticks; the burst comes in the
 * first tick and not in Build, so settings changed between the two still count. Time and the
 * scripted random values are global, so the fixture resets them. The scene owns the emitters, and
 * the pointers that tests keep are good only while the node exists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::ClearScript();
    }
    // One test leaves a scripted value unused, so the script is dropped here as well and cannot
    // feed a later test.
    void TearDown() override { Random::ClearScript(); }

    // Ticks the scene for seconds in frames of 1/50 s.
    static void Run(Scene& scene, float seconds) {
        // Rounding keeps a float quotient just below a whole number from losing a frame: 0.38 s
        // gives 19 frames. Half a frame rounds up, so 0.25 s gives 13 frames, or 0.26 s.
        for (long frame = std::lround(seconds / 0.02f); frame > 0; --frame) scene.Tick(0.02f);
    }
};

TEST_F(ParticleSystemTest, BurstComesInTheFirstUpdateAndFallsUnderGravity) {
    ParticleSystem* ps = nullptr;
    Scene scene("Burst", [&](Scene& s) {
        Node& node = s.CreateNode("Pop");
        node.SetPosition({2, 3, 0});
        ps = node.AddComponent<ParticleSystem>(ParticleSystemDef{
            .BurstCount = 6, .StartSpeed = {1, 1}, .StartLifetime = {10, 10}, .Gravity = 9.8f, .Seed = 3});
    });
    scene.Build();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0) << "nothing before the first update, so a copy can still be changed";

    scene.Tick(0.02f);
    ASSERT_EQ(ps->ParticleCount(), 6);
    for (const Particle& p : ps->Particles()) {
        // Speed 1 in some direction, then one frame of gravity.
        float dx = p.position.x - 2, dy = p.position.y - 3;
        // Gravity changes the velocity before the position moves, so the first frame already drops
        // by 9.8 * 0.02 * 0.02 = 0.00392. Adding that back leaves the start velocity times 0.02 s,
        // which has length 0.02 in any direction.
        EXPECT_NEAR(std::sqrt(dx * dx + (dy + 9.8f * 0.02f * 0.02f) * (dy + 9.8f * 0.02f * 0.02f)), 0.02f, 1e-4f);
        EXPECT_NEAR(p.age, 0.02f, 1e-6f);
    }
    float vy = ps->Particles()[0].velocity.y;
    scene.Tick(0.02f);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, vy - 9.8f * 0.02f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmittersWithTheSameSeedMoveAlikeAndLeaveTheGameRandomAlone) {
    ParticleSystemDef def{.BurstCount = 20, .Gravity = 3, .ShapeRadius = 0.5f, .Seed = 42};
    ParticleSystem* a = nullptr;
    ParticleSystem* b = nullptr;
    // One value waits in the game's generator; an emitter that drew from it would bring the count
    // checked at the end down to 0.
    Random::Script({0.25});
    Scene scene("Seeds", [&](Scene& s) {
        a = s.CreateNode("A").AddComponent<ParticleSystem>(def);
        b = s.CreateNode("B").AddComponent<ParticleSystem>(def);
    });
    scene.Build();
    Run(scene, 0.2f);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    // Without this, two empty emitters would pass with nothing compared.
    ASSERT_GT(a->ParticleCount(), 0);
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].lifetime, b->Particles()[i].lifetime);
    }
    EXPECT_EQ(Random::ScriptedRemaining(), 1) << "effects never draw from the game's generator";
}

TEST_F(ParticleSystemTest, LivesForItsDurationAndItsParticlesThenRemovesItself) {
    Scene scene("Lifetime", [&](Scene& s) {
        s.CreateNode("Pop").AddComponent<ParticleSystem>(ParticleSystemDef{.Duration = 0.3f,
                                                                           .BurstCount = 8,
                                                                           .StartLifetime = {0.4f, 0.5f},
                                                                           .StopAction = ParticleStopAction::Destroy});
        s.CreateNode("Stays").AddComponent<ParticleSystem>(
            ParticleSystemDef{.Duration = 0.3f, .BurstCount = 8, .StartLifetime = {0.4f, 0.5f}});
    });
    scene.Build();
    auto* pop = scene.Root().Find("Pop")->GetComponent<ParticleSystem>();
    auto* stays = scene.Root().Find("Stays")->GetComponent<ParticleSystem>();

    // At 0.38 s the duration of 0.3 s is over, but the shortest possible life of 0.4 s is not, so
    // all eight particles are still there.
    Run(scene, 0.38f);
    EXPECT_FALSE(pop->IsPlaying()) << "emission ends with the duration";
    EXPECT_TRUE(pop->IsAlive()) << "particles outlive the emission";
    EXPECT_EQ(pop->ParticleCount(), 8);

    Run(scene, 0.14f); // 0.52 s: every life is over
    // The search goes by name because pop belongs to the removed node and must not be used from
    // here on.
    EXPECT_EQ(scene.Root().Find("Pop"), nullptr) << "removed at the end of the frame it went quiet";
    ASSERT_NE(scene.Root().Find("Stays"), nullptr);
    EXPECT_FALSE(stays->IsAlive());

    stays->Play();
    scene.Tick(0.02f);
    EXPECT_EQ(stays->ParticleCount(), 8) << "an emitter without a stop action plays again";
}

TEST_F(ParticleSystemTest, ACopyTakesChangesMadeBeforeItsFirstFrame) {
    MaterialPtr blue = Material::Create("Blue", Color::Hex(0x2060FF));
    Node* tmpl = nullptr;
    Scene scene("Copies", [&](Scene& s) {
        tmpl = &s.CreateTemplate("Pop template");
        tmpl->AddComponent<ParticleSystem>(ParticleSystemDef{.BurstCount = 20, .StartLifetime = {5, 5}, .Seed = 9});
    });
    scene.Build();
    // As a coin drop does: copy the template, then cap its burst; the board gives it a colour material.
    Node& copy = Instantiate(*tmpl, nullptr, Vector3{1, 1, 0});
    auto* ps = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // The burst size is used in the first update, so it has to be set before the tick below.
    ps->SetBurstCount(5);
    ps->SetSharedMaterial(blue);
    scene.Tick(0.02f);
    ASSERT_EQ(ps->ParticleCount(), 5);
    EXPECT_EQ(ps->DrawColor(ps->Particles()[0]).WithAlpha(1), Color::Hex(0x2060FF));
    EXPECT_EQ(tmpl->GetComponent<ParticleSystem>()->ParticleCount(), 0) << "the template itself never plays";
    EXPECT_EQ(tmpl->GetComponent<ParticleSystem>()->BurstCount(), 20);
}

TEST_F(ParticleSystemTest, LoopingEmittersBurstEveryCycleUntilStopped) {
    ParticleSystem* ps = nullptr;
    Scene scene("Loop", [&](Scene& s) {
        ps = s.CreateNode("Fountain")
                 .AddComponent<ParticleSystem>(
                     ParticleSystemDef{.Duration = 0.1f, .Loop = true, .BurstCount = 4, .StartLifetime = {1, 1}});
    });
    scene.Build();
    Run(scene, 0.25f); // bursts at 0, 0.1 and 0.2 s
    // Three bursts of 4. With lives of 1 s none has died by 0.26 s, and a fourth burst is not due
    // before 0.3 s.
    EXPECT_EQ(ps->ParticleCount(), 12);
    ps->Stop();
    // Bursts would have been due at 0.3 and 0.4 s, and at 0.46 s no life is over yet, so the count
    // can stay at 12 only if emission alone has ended.
    Run(scene, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 12) << "stopping ends emission, not the living particles";
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, DrawColourIsTheStartColourTimesTheMaterialFadingOut) {
    ParticleSystem* ps = nullptr;
    Scene scene("Colour", [&](Scene& s) {
        ps = s.CreateNode("Pop").AddComponent<ParticleSystem>(ParticleSystemDef{
            .BurstCount = 1, .StartColor = Color{1, 0.5f, 1, 1}, .StartLifetime = {1, 1}, .EndAlpha = 0});
    });
    scene.Build();
    ps->SetSharedMaterial(Material::Create("Green", Color{0.5f, 1, 0, 1}));
    Run(scene, 0.5f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Channel by channel the product is 1 * 0.5, 0.5 * 1 and 1 * 0. Alpha runs from 1 to EndAlpha
    // 0 over the life, so 0.5 s of 1 s gives 0.5; its tolerance is wider because the age is summed
    // over 25 frames.
    Color c = ps->DrawColor(ps->Particles()[0]);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.0f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f) << "halfway through its life, halfway faded";
}

} // namespace
