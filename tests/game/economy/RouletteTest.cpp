// The roulette's needle and multiplier, and the extra coins it pays when stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "game/economy/RouletteManager.h"
#include "game/economy/RouletteReward.h"
#include "tests/game/economy/EconomyScene.h"

namespace EconomyTest {
namespace {

using Roulette::RouletteManager;
using Roulette::RouletteReward;

// Each test sets speed, curve and thresholds first and then calls Build, because the dial is
// assembled from those fields. Tick and Run then move the needle, and the tests read the result
// through roulette, reward and stops.
class RouletteTest : public EconomyScene {
protected:
    void SetUp() override {
        EconomyScene::SetUp();
        // Only stored here; the lambda reads the fields through this when it runs, so values a
        // test assigns after SetUp still reach the roulette.
        assembleMore = [this](Engine::Scene& s) {
            Engine::Node& canvas = *s.Root().Find("Canvas");
            Engine::Node& dial = canvas.AddChild("Dial");
            dial.AddComponent<Engine::RectTransform>();
            Engine::Node& needle = dial.AddChild("Needle");
            auto* label = dial.AddChild("Multiplier").AddComponent<Engine::Text>();
            roulette = dial.AddComponentWith<RouletteManager>([&](RouletteManager& r) {
                r._cursor = &needle;
                r._cursorSpeed = speed;
                r._cursorCurve = curve;
                r._cursorRotation = {80, -80};
                r._multiplierValues = thresholds;
                r._multiplierText = label;
            });
            reward = dial.AddComponentWith<RouletteReward>([&](RouletteReward& r) { r._roulette = roulette; });
            reward->_onStop.AddListener([this](int m) { stops.push_back(m); });
        };
    }

    float Angle() const {
        // Euler angles are read as 0 to 360, so a needle at -64 comes back as 296, and 296 - 360
        // gives -64 again.
        float z = roulette->_cursor->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    std::string Shown() const { return roulette->_multiplierText->GetText(); }

    // At 0 the phase does not advance, so a test with a constant curve fixes the needle in one
    // place.
    float speed = 0;
    std::vector<float> thresholds{0.2f, 0.5f, 0.8f};
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    RouletteManager* roulette = nullptr;
    RouletteReward* reward = nullptr;
    std::vector<int> stops;
};

// A travel of 0 would give 1, so the 2 is the starting value, shown before the needle has been
// read.
TEST_F(RouletteTest, ShowsItsMultiplierAtCreation) {
    Build();
    EXPECT_EQ(roulette->GetMultiplier(), 2);
    EXPECT_EQ(Shown(), "x2");
}

struct TravelCase {
    float travel;
    int multiplier; // 0: the one shown before
    float angle;
};

TEST_F(RouletteTest, TheFirstThresholdAboveTheTravelNamesTheMultiplier) {
    // Angles run from 80 to -80 over the travel: 0.3 gives 80 - 160 * 0.3 = 32. It lies under 0.5,
    // the second threshold, hence x2; 0.9 lies above all three and changes nothing.
    const TravelCase cases[] = {{0.1f, 1, 64},
                                {0.3f, 2, 32},
                                {0.6f, 3, -16},
                                {0.9f, 0, -64},
                                // An overshooting curve: the needle stops at its ends, the
                                // thresholds see the travel before it is limited.
                                {-0.3f, 1, 80},
                                {1.4f, 0, -80}};
    for (const TravelCase& c : cases) {
        SCOPED_TRACE(c.travel);
        curve = Engine::AnimationCurve::Constant(c.travel);
        Build();
        // Thresholds can name only 1 to 3 here, so a 7 that remains proves the multiplier was left
        // alone.
        roulette->SetMultiplier(7);
        Tick();
        EXPECT_EQ(roulette->GetMultiplier(), c.multiplier ? c.multiplier : 7);
        EXPECT_EQ(Shown(), "x" + std::to_string(c.multiplier ? c.multiplier : 7));
        EXPECT_NEAR(Angle(), c.angle, 0.01f);
    }
}

TEST_F(RouletteTest, ThresholdsAboveOneSeeTheTravelBeforeItIsLimited) {
    thresholds = {0.5f, 1.1f, 1.5f};
    curve = Engine::AnimationCurve::Constant(1.2f);
    Build();
    Tick();
    EXPECT_EQ(roulette->GetMultiplier(), 3) << "1.2 limited to 1 would be under the second threshold";
    EXPECT_NEAR(Angle(), -80, 0.01f);
}

TEST_F(RouletteTest, WithoutThresholdsTheMultiplierNeverChanges) {
    thresholds.clear();
    speed = 0.7f;
    Build();
    // Three seconds at 0.7 cycles per second carry the needle through the whole swing, so a change
    // would have had its chance.
    Run(3);
    EXPECT_EQ(roulette->GetMultiplier(), 2);
}

TEST_F(RouletteTest, AtHalfACyclePerSecondOneSwingTakesTwoSecondsThenThePhaseStartsAgainAtZero) {
    speed = 0.5f;
    Build();
    Run(1);
    EXPECT_FLOAT_EQ(roulette->_value, 0.5f);
    EXPECT_NEAR(Angle(), 0, 0.01f);
    Run(1);
    EXPECT_FLOAT_EQ(roulette->_value, 1.0f) << "1 is still inside the cycle";
    Tick();
    EXPECT_FLOAT_EQ(roulette->_value, 0.0f) << "past 1 the phase is 0, not what went past";
    EXPECT_EQ(roulette->GetMultiplier(), 1);
}

TEST_F(RouletteTest, FinishFreezesTheNeedleAndTheMultiplier) {
    speed = 0.5f;
    Build();
    Run(1);
    roulette->Finish(false);
    // Read after Finish, so the second of running that follows is compared with the frozen state.
    const float phase = roulette->_value;
    const int shown = roulette->GetMultiplier();
    Run(1);
    EXPECT_EQ(roulette->_value, phase);
    EXPECT_EQ(roulette->GetMultiplier(), shown);
    roulette->Finish(true);
    EXPECT_FALSE(roulette->Enabled());
}

TEST_F(RouletteTest, StoppingPaysTheExtraCoinsOfTheLevelOnce) {
    speed = 0;
    curve = Engine::AnimationCurve::Constant(0.6f); // x3
    Engine::Settings::SetInt("Coins", 100);
    Build();
    Tick();
    Data().AddCoins(30); // the level's coins
    ASSERT_EQ(roulette->GetMultiplier(), 3);
    reward->Stop();
    reward->Stop();
    roulette->SetEnabled(true); // even a roulette turned on again pays no second time
    reward->Stop();
    Run(3);
    // The level's 30 coins are in the balance already, so x3 adds the other two shares: 30 * (3 -
    // 1) = 60.
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 100 + 30 + 60);
    EXPECT_EQ(reward->ExtraCoins(), 60);
    EXPECT_EQ(reward->PaidMultiplier(), 3);
    EXPECT_EQ(stops, std::vector<int>{3});
}

TEST_F(RouletteTest, TimesOneOrNoCoinsPayNothing) {
    // Two ways to get zero: 0.1 gives x1, and 30 * (1 - 1) = 0; 0.6 gives x3, but the level earned
    // no coins and the 10 stored ones do not count.
    for (float travel : {0.1f, 0.6f}) {
        SCOPED_TRACE(travel);
        curve = Engine::AnimationCurve::Constant(travel);
        Engine::Settings::SetInt("Coins", 10);
        Build();
        Tick();
        if (travel < 0.2f) Data().AddCoins(30);
        // Taken after the level's coins are added, so only a payment by Stop could make a
        // difference.
        const int before = Vantorel::Scripts::GameData::Coins();
        reward->Stop();
        Run(2);
        EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), before);
        EXPECT_TRUE(reward->Stopped());
    }
}

} // namespace
} // namespace EconomyTest
