// Generated player names: the alternation of consonants and vowels, the capital first letter
// and the bounds of their length.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/progress/RandomName.h"

namespace {

using NameGenerator::RandomName;

// The unit value that draws entry index of a table of size entries.
double Pick(int index, int size) { return (index + 0.5) / size; }

class RandomNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::ClearScript();
        Engine::Random::InitState(777);
    }
    void TearDown() override { Engine::Random::ClearScript(); }
};

TEST_F(RandomNameTest, TablesHoldTheDoubledLAndTheTwoLetterGroupsAsSingleEntries) {
    ASSERT_EQ(RandomName::Consonants.size(), 22u);
    EXPECT_EQ(RandomName::Consonants[8], "l");
    EXPECT_EQ(RandomName::Consonants[10], "l");
    EXPECT_EQ(RandomName::Consonants[16], "sh");
    EXPECT_EQ(RandomName::Consonants[17], "zh");
    EXPECT_EQ(RandomName::Consonants[21], "x");
    ASSERT_EQ(RandomName::Vowels.size(), 6u);
    EXPECT_EQ(RandomName::Vowels[5], "y");
    EXPECT_FLOAT_EQ(RandomName::ConstantStep, 0.3f);
    EXPECT_FLOAT_EQ(RandomName::VowelStep, 0.5f);
}

TEST_F(RandomNameTest, ASourceThatAlwaysDrawsZeroAlternatesEveryOtherStep) {
    // Every draw 0: consonant and vowel on step 1, nothing on step 2 (both chances 0), both
    // again on step 3 (0.3 and 0.5 beat 0), and so on; index 0 of each table.
    struct Case {
        int length;
        const char* name;
    };
    const Case cases[] = {{1, "Ba"}, {2, "Ba"}, {3, "Baba"}, {4, "Baba"}, {5, "Bababa"}, {6, "Bababa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        for (int i = 0; i < 64; ++i) Engine::Random::Script({0.0});
        EXPECT_EQ(RandomName::GenerateName(c.length), c.name);
        Engine::Random::ClearScript();
    }
}

TEST_F(RandomNameTest, AChanceLeftOutRisesByItsStepUntilItBeatsTheDraw) {
    // Every draw the same value, so the picks too: 0.95 picks "w" and "y", 0.5 "n" and "o".
    struct Case {
        double draw;
        int length;
        const char* name;
        int draws;
    };
    const Case cases[] = {
        // The consonant chance climbs 0.3, 0.6, 0.9, 1.2 before it beats 0.95; the vowel 0.5, 1.0.
        {0.95, 5, "Wyywy", 19},
        // 0.6 beats 0.5, yet a vowel chance of exactly 0.5 does not.
        {0.5, 4, "Nono", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.draws; ++i) Engine::Random::Script({c.draw});
        EXPECT_EQ(RandomName::GenerateName(c.length), c.name);
        EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
        Engine::Random::ClearScript();
    }
}

TEST_F(RandomNameTest, OnlyTheFirstLetterOfATwoLetterGroupIsUpperCase) {
    struct Case {
        int consonant;      // index of the first consonant drawn
        int laterConsonant; // index of the second one
        const char* name;
    };
    const Case cases[] = {{16, 16, "Shasha"}, {17, 16, "Zhasha"}, {16, 17, "Shazha"}, {0, 16, "Basha"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Step 1: consonant (draw, pick), vowel (draw, pick "a"); step 2: two misses (chances
        // 0); step 3: consonant and vowel again.
        Engine::Random::Script(
            {0, Pick(c.consonant, 22), 0, Pick(0, 6), 0, 0, 0, Pick(c.laterConsonant, 22), 0, Pick(0, 6)});
        EXPECT_EQ(RandomName::GenerateName(4), c.name);
        EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
        Engine::Random::ClearScript();
    }
}

TEST_F(RandomNameTest, ManyNamesHaveFourToTenLettersAndOneCapitalFirst) {
    std::vector<int> lengths(11, 0);
    for (int i = 0; i < 20000; ++i) {
        const std::string name = RandomName::GetName();
        ASSERT_GE(name.size(), 4u) << name;
        ASSERT_LE(name.size(), 10u) << name;
        ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        for (size_t k = 1; k < name.size(); ++k) ASSERT_TRUE(std::islower(static_cast<unsigned char>(name[k]))) << name;
        ++lengths[name.size()];
    }
    // Both ends of the range are reached, not only allowed.
    EXPECT_GT(lengths[4], 0);
    EXPECT_GT(lengths[10], 0);
}

TEST_F(RandomNameTest, EveryTargetLengthGivesBetweenItAndTwoMore) {
    for (int length = 1; length <= 12; ++length) {
        for (int i = 0; i < 2000; ++i) {
            const std::string name = RandomName::GenerateName(length);
            ASSERT_GE(static_cast<int>(name.size()), length) << name;
            ASSERT_LE(static_cast<int>(name.size()), length + 2) << name;
        }
    }
}

} // namespace
