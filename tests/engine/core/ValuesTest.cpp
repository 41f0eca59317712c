/*
 * Pins down the results of the value helpers: random ranges, float maths and composite formatting.
 * Random is static state shared by the whole program, so each random test first seeds it or
 * scripts its draws. The maths and format tests are mostly tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(RandomTest, IntegerRangeExcludesUpperAndReturnsLowerWhenEqual) {
    Random::InitState(42);
    std::map<int, int> seen;
    // The fixed seed makes the run repeatable, and 2000 draws over three values leave practically
    // no chance of missing one.
    for (int i = 0; i < 2000; ++i) seen[Random::Range(2, 5)]++;
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 2);
    EXPECT_EQ(seen.rbegin()->first, 4);
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(7, 3), 7);
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndScriptedValuesMapOntoRanges) {
    // Each draw takes one value in order. For integers 1.0 on 0 to 10 would give 10 and is held at
    // 9, 0.999 gives 9.99 and so 9, and 0.25 on 0 to 4 gives 1.
    Random::Script({0.0, 1.0, 0.5, 1.0, 0.999, 0.25});
    EXPECT_EQ(Random::Range(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(Random::Range(2.0f, 4.0f), 4.0f);
    EXPECT_EQ(Random::Value(), 0.5f);
    EXPECT_EQ(Random::Range(0, 10), 9); // a scripted 1 still stays below the upper bound
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(Random::Range(0, 4), 1);
    EXPECT_EQ(Random::ScriptedRemaining(), 0);
}

TEST(RandomTest, SameSeedSameSequenceAndPointsInsideTheBall) {
    Random::InitState(7);
    float a = Random::Value();
    Vector3 p = Random::InsideUnitSphere();
    Random::InitState(7);
    EXPECT_EQ(Random::Value(), a);
    // Exact equality is right here: the same seed and the same order of calls repeat the same
    // arithmetic.
    EXPECT_EQ(Random::InsideUnitSphere(), p);
    for (int i = 0; i < 100; ++i) EXPECT_LE(Random::InsideUnitSphere().Magnitude(), 1.0001f);
}

TEST(MathTest, RoundingIsHalfToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, EulerAnglesRoundTripAndUpFollowsRotation) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 0, 90}}, {{0, 0, 270}}, {{30, 40, 50}}, {{0, 180, 0}}};
    for (auto c : cases) {
        Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        Quaternion q1 = Quaternion::Euler(c.euler), q2 = Quaternion::Euler(back);
        // Compares rotations and not angles, since different angles can describe one rotation: (0,
        // 180, 0) equals (180, 0, 180).
        EXPECT_LT(Quaternion::Angle(q1, q2), 0.01f);
    }
    Vector3 up = Quaternion::Euler(0, 0, 90) * Vector3::Up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
    // A negative angle comes back as its positive equivalent, -90 + 360 = 270.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).EulerAngles().z, 270, 1e-3);
}

TEST(MathTest, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // Equal ends leave a range of zero to divide by; the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 4, 1), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
}

TEST(FormatTest, CompositeFormatsOfTheGame) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("{0}", 42), "42"},
        {Format("DestroyBubbles x{0}", 3), "DestroyBubbles x3"},
        {Format("{0:F0}", 12.6), "13"},
        {Format("{0:F0}/{1:F0}", 250.4f, 1000), "250/1000"},
        {Format("{0:F0}", -0.4), "0"},
        {Format("{0:F2}", 1.0 / 3), "0.33"},
        {Format("{0:00}:{1:00}", 1, 35), "01:35"},
        {Format("{0:00}:{1:00}", 60, 0), "60:00"},
        {Format("{0:00}", 7.0), "07"},
        {Format("{0}|{1}|{2}|{3}", "Ana", 12, 3, 1), "Ana|12|3|1"},
        {Format("{0}d {1}h", 2, 5), "2d 5h"},
        {Format("Levels: {0} -> {1}", 3, 4), "Levels: 3 -> 4"},
        {Format("{1} before {0}", "b", "a"), "a before b"},
        {Format("{0}", 2.5), "2.5"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("+{0}", -5), "+-5"},
    };
    // Rows worth keeping: -0.4 rounds to "0" without a minus sign, doubled braces print as single
    // ones, and a literal plus stays in front of a negative number.
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, MissingArgumentIsKeptAndDoesNotThrow) { EXPECT_EQ(Format("a {1} b", 5), "a {1} b"); }

TEST(FormatTest, AFormatTheGameDoesNotUseIsKeptAsWritten) {
    for (const char* format : {"{0:N0}", "{0,4}", "{0:D3}", "{x}", "{-1}", "{0:F}x"})
        EXPECT_EQ(Format(format, 5), format);
    // F0 needs a number, so with a text argument the placeholder stays as written.
    EXPECT_EQ(Format("{0:F0}", "text"), "{0:F0}");
}

} // namespace
