// The rank display, the XP gain with its fills, promotions, events and sounds, and the
// pending rank, driven through the recap as the game does.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/RecordingSettingsStore.h"
#include "engine/storage/Settings.h"
#include "tests/game/progress/ProgressScene.h"

namespace ProgressTest {
namespace {

struct GainCase;

class RankAnimatorTest : public ProgressScene {
protected:
    /// A fresh store holding the case's rank, division and XP, and the scene built on it.
    void StandAt(const GainCase& c);
};

TEST_F(RankAnimatorTest, FreshStoreShowsTheFirstRankAtTheLowestDivisionWithAnEmptyBar) {
    Build();
    Tick();
    EXPECT_EQ(VisibleRanks(), std::vector<std::string>{"Bronze"});
    EXPECT_EQ(Display(0)._rankText->GetText(), "Bronze");
    EXPECT_EQ(Display(0)._divisionText->GetText(), "V");
    EXPECT_EQ(MarksShown(0), 1);

    OpenRecap(true, 0);
    EXPECT_EQ(barLabel->GetText(), "0/100");
    EXPECT_EQ(bar->MaxValue(), 100);
    EXPECT_EQ(rankText->GetText(), "Bronze V");
    // The rank display moved into the recap's layout.
    EXPECT_EQ(Ranks().GetNode().Parent(), rankParent);
}

TEST_F(RankAnimatorTest, StoredRankIsShownClampedToTheTables) {
    struct Case {
        int rank, division, xp;
        const char* visible;
        const char* division_;
        int marks;
        const char* label;
    };
    const Case cases[] = {
        {2, 3, 40, "Gold", "II", 4, "40/100"},
        {0, 4, 500, "Bronze", "I", 5, "180/180"}, // the bar clamps stored XP above the threshold
        {1, 9, 50, "Silver", "I", 5, "50/200"},   // a division past the table reads as I
        {9, 0, 50, "Legend", "V", 1, "0/0"},      // a rank past the table reads as the top rank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.rank << "/" << c.division << "/" << c.xp);
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        Store(c.rank, c.division, c.xp);
        Build();
        Tick();
        EXPECT_EQ(VisibleRanks(), std::vector<std::string>{c.visible});
        const int shown = c.rank > 6 ? 6 : c.rank;
        EXPECT_EQ(Display(shown)._divisionText->GetText(), c.division_);
        EXPECT_EQ(MarksShown(shown), c.marks);
        Ranks().LoadRank(bar);
        EXPECT_EQ(barLabel->GetText(), c.label);
        // Reads never rewrite the stored values.
        EXPECT_EQ(RankAnimator::Rank(), c.rank);
        EXPECT_EQ(RankAnimator::Division(), c.division);
    }
}

struct GainCase {
    const char* name;
    int rank, division, xp, gain;
    // The pending rank after the gain (xp -1: not checked).
    int wantRank, wantDivision, wantXp;
    /// Recap and rank events in order: W win, D division up, R rank up, F finished.
    const char* events;
    /// Rank sounds in order: f bar fill, d division, r rank.
    const char* sounds;
    /// The bar's label at the end; nullptr: the bar is hidden.
    const char* label;
    std::vector<int> topTable = {};
};

const GainCase GainCases[] = {
        {"a gain of 0", 0, 0, 40, 0, 0, 0, 40, "WF", "", "40/100"},
        {"a gain inside the division", 0, 2, 10, 100, 0, 2, 110, "WF", "f", "110/140"},
        {"a gain that spills into the next division", 0, 0, 90, 35, 0, 1, 25, "WDF", "fdf", "25/120"},
        {"a gain that ends on the threshold", 0, 0, 50, 50, 0, 1, 0, "WDF", "fd", "0/120"},
        {"a gain that promotes a rank", 2, 4, 50, 50, 3, 0, 0, "WRF", "fr", "0/300"},
        {"stored XP above the threshold", 0, 0, 150, 20, 0, 1, 70, "WDF", "fdf", "70/120"},
        {"a gain over four divisions and a rank", 0, 0, 0, 1000, 1, 1, 100, "WDDDDRDF", "fdfdfdfdfrfdf", "100/200"},
        {"a promotion into the top rank without divisions", 5, 4, 90, 30, 6, 0, -1, "WRF", "fr", nullptr},
        {"the top rank with a table stops with a full bar",
         5,
         4,
         0,
         200,
         6,
         4,
         10,
         "WRDDDDF",
         "frfdfdfdfdf",
         "10/10",
         {10, 10, 10, 10, 10}},
};

void RankAnimatorTest::StandAt(const GainCase& c) {
    Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
    tables[6] = c.topTable;
    Store(c.rank, c.division, c.xp);
    Build();
    Tick();
}

TEST_F(RankAnimatorTest, GainFillsTheBarAndPromotesAsTheTablesSay) {
    for (const GainCase& c : GainCases) {
        SCOPED_TRACE(c.name);
        StandAt(c);
        env.Sound().Clear();
        OpenRecap(true, c.gain);
        ASSERT_TRUE(RunUntilButtons());

        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"+" + std::to_string(c.gain)});
        ASSERT_TRUE(Ranks().IsDirty());
        EXPECT_EQ(Ranks().PendingRank(), c.wantRank);
        EXPECT_EQ(Ranks().PendingDivision(), c.wantDivision);
        if (c.wantXp >= 0) {
            EXPECT_EQ(Ranks().PendingXp(), c.wantXp);
        }
        EXPECT_EQ(bar->GetNode().ActiveSelf(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(barLabel->GetText(), c.label);
        }
        EXPECT_EQ(VisibleRanks(), std::vector<std::string>{RankNames[c.wantRank]});
        EXPECT_EQ(Display(c.wantRank)._divisionText->GetText(), DivisionNames[c.wantDivision]);
        // Nothing is stored before the player leaves the recap.
        EXPECT_EQ(RankAnimator::Rank(), c.rank);
        EXPECT_EQ(RankAnimator::Division(), c.division);
        EXPECT_EQ(RankAnimator::XP(), c.xp);
    }
}

// A gain settled part-way (the program closing) leaves at once the rank its whole climb
// would have left, and nothing of the climb goes on afterwards.
TEST_F(RankAnimatorTest, SettlingAGainUnderWayLeavesTheEndOfItsClimbAtOnce) {
    // Ticks after the recap opens: none, inside the start delay, in the first fill, later.
    const int moments[] = {0, 1, 3, 6, 9};
    for (const GainCase& c : GainCases) {
        for (int ticks : moments) {
            SCOPED_TRACE(testing::Message() << c.name << ", settled after " << ticks << " ticks");
            StandAt(c);
            OpenRecap(true, c.gain);
            for (int i = 0; i < ticks && Ranks().IsGainUnderWay(); ++i) Tick();
            if (!Ranks().IsGainUnderWay()) continue; // this climb was over by then
            EXPECT_FALSE(Ranks().IsDirty());
            const std::string eventsBefore = events;
            env.Sound().Clear();
            EXPECT_TRUE(Ranks().SettleGain());
            EXPECT_FALSE(Ranks().IsGainUnderWay());
            EXPECT_FALSE(Ranks().SettleGain()) << "settled twice";
            ASSERT_TRUE(Ranks().IsDirty());
            EXPECT_EQ(Ranks().PendingRank(), c.wantRank);
            EXPECT_EQ(Ranks().PendingDivision(), c.wantDivision);
            if (c.wantXp >= 0) {
                EXPECT_EQ(Ranks().PendingXp(), c.wantXp);
            }
            Run(5);
            EXPECT_EQ(events, eventsBefore) << "the climb went on after it was settled";
            EXPECT_EQ(Sounds(), "");
            Ranks().SaveRank();
            EXPECT_EQ(RankAnimator::Rank(), c.wantRank);
            EXPECT_EQ(RankAnimator::Division(), c.wantDivision);
        }
    }
}

// The worked-out climb is the one the bar then shows, fill by fill.
TEST_F(RankAnimatorTest, PlannedClimbMatchesTheShownOne) {
    for (const GainCase& c : GainCases) {
        SCOPED_TRACE(c.name);
        StandAt(c);
        Ranks().LoadRank(bar);
        const RankAnimator::Climb climb = Ranks().PlanClimb(c.gain, *bar);
        EXPECT_EQ(climb.Rank, c.wantRank);
        EXPECT_EQ(climb.Division, c.wantDivision);
        if (c.wantXp >= 0) {
            EXPECT_EQ(climb.Xp, c.wantXp);
        }
        int fills = 0;
        std::string promotions;
        for (const RankAnimator::ClimbStep& step : climb.Steps) {
            fills += step.Look == RankAnimator::ClimbStep::Bar::Filled;
            if (step.Then == RankAnimator::ClimbStep::Promotion::Division) promotions += 'D';
            if (step.Then == RankAnimator::ClimbStep::Promotion::Rank) promotions += 'R';
        }
        std::string shownPromotions;
        for (char e : std::string(c.events))
            if (e == 'D' || e == 'R') shownPromotions += e;
        EXPECT_EQ(promotions, shownPromotions);
        int shownFills = 0;
        for (char s : std::string(c.sounds)) shownFills += s == 'f';
        EXPECT_EQ(fills, shownFills);
    }
}

TEST_F(RankAnimatorTest, GainsThatOnlyFinish) {
    struct Case {
        const char* name;
        int rank, division, xp;
        bool topHasTable;
        bool rank4HasTable;
        bool finishedAtCreation;
    };
    const Case cases[] = {
        // LoadXp ends at once: no text and no pending rank; the bar keeps its look.
        {"the stored top rank with a table", 6, 0, 0, true, true, false},
        {"a stored rank past the table", 8, 2, 30, true, true, false},
        // The rank shown at creation has no divisions: the bar is hidden.
        {"the stored top rank without a table", 6, 0, 0, false, true, true},
        {"a stored rank without divisions", 3, 2, 30, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        tables[6] = c.topHasTable ? std::vector<int>{10, 10, 10, 10, 10} : std::vector<int>{};
        tables[3] = c.rank4HasTable ? std::vector<int>{300, 300, 300, 300, 300} : std::vector<int>{};
        Store(c.rank, c.division, c.xp);
        Build();
        Tick();
        EXPECT_EQ(Ranks().IsFinished(), c.finishedAtCreation);
        env.Sound().Clear();
        OpenRecap(true, 50);
        ASSERT_TRUE(RunUntilButtons());
        EXPECT_EQ(events, "WF");
        EXPECT_EQ(Sounds(), "");
        EXPECT_TRUE(FloatingTexts().empty());
        EXPECT_FALSE(Ranks().IsDirty());
        EXPECT_EQ(bar->GetNode().ActiveSelf(), !c.finishedAtCreation);

        Ranks().SaveRank();
        EXPECT_EQ(RankAnimator::Rank(), c.rank);
        EXPECT_EQ(RankAnimator::Division(), c.division);
        EXPECT_EQ(RankAnimator::XP(), c.xp);
    }
}

TEST_F(RankAnimatorTest, BarFillsOverTheDurationAfterTheStartDelayAndButtonsWaitForTheFinishDelay) {
    Store(0, 0, 90);
    Build();
    Tick();
    OpenRecap(true, 35);
    // Start delay 0.25 s, two fills of 0.5 s, finish delay 0.25 s.
    std::vector<float> values;
    float elapsed = 0;
    while (!buttons->ActiveSelf() && elapsed < 5) {
        Tick();
        elapsed += Frame;
        values.push_back(bar->Value());
    }
    EXPECT_GE(elapsed, 1.5f);
    EXPECT_LE(elapsed, 1.5f + 2 * Frame);
    // The first fill climbs from 90 to the full 100 in steps; the second starts again from
    // the empty bar and climbs to 25.
    size_t drop = 1;
    while (drop < values.size() && values[drop] >= values[drop - 1]) ++drop;
    ASSERT_LT(drop, values.size());
    EXPECT_EQ(values[drop - 1], 100);
    EXPECT_EQ(values.front(), 90);
    bool between = false;
    for (size_t i = 0; i < drop; ++i) between = between || (values[i] > 90 && values[i] < 100);
    EXPECT_TRUE(between);
    for (size_t i = drop + 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
    EXPECT_LT(values[drop], 25);
    EXPECT_EQ(values.back(), 25);
    EXPECT_EQ(events, "WDF");
}

TEST_F(RankAnimatorTest, SaveRankStoresOnlyAPendingRank) {
    Build();
    Tick();
    Ranks().SaveRank();
    EXPECT_FALSE(Engine::Settings::HasKey("XP"));
    EXPECT_FALSE(Engine::Settings::HasKey("Rank"));
    EXPECT_FALSE(Engine::Settings::HasKey("Division"));

    OpenRecap(true, 130);
    ASSERT_TRUE(RunUntilButtons());
    Ranks().SaveRank();
    EXPECT_EQ(RankAnimator::Rank(), 0);
    EXPECT_EQ(RankAnimator::Division(), 1);
    EXPECT_EQ(RankAnimator::XP(), 30);
}

// The three stored values are written XP first, then Rank, then Division, both directly and
// when a pending rank is saved.
TEST_F(RankAnimatorTest, RankIsWrittenAsXpThenRankThenDivision) {
    auto recording = std::make_unique<Engine::RecordingSettingsStore>();
    Engine::RecordingSettingsStore& store = *recording;
    Engine::Settings::SetStore(std::move(recording));
    const std::vector<std::string> order{"XP", "Rank", "Division"};
    Store(0, 0, 90);
    EXPECT_EQ(store.WrittenKeys(), order);
    Build();
    Tick();
    OpenRecap(true, 35);
    ASSERT_TRUE(RunUntilButtons());
    store.Clear();
    Ranks().SaveRank();
    EXPECT_EQ(store.WrittenKeys(), order);
    EXPECT_EQ(RankAnimator::XP(), 25);
    EXPECT_EQ(RankAnimator::Division(), 1);
}

// Each promotion raises its event before its sound plays.
TEST_F(RankAnimatorTest, PromotionSoundsFollowTheirEvents) {
    Store(0, 3, 150);
    Build();
    Tick();
    auto played = [this](Engine::HapticPreset haptic) {
        int n = 0;
        for (Engine::HapticPreset h : env.Sound().Haptics) n += h == haptic;
        return n;
    };
    std::vector<int> divisionSoundsAtEvent;
    std::vector<int> rankSoundsAtEvent;
    Ranks()._onDivisionUp.AddListener([&] { divisionSoundsAtEvent.push_back(played(DivisionHaptic)); });
    Ranks()._onRankUp.AddListener([&] { rankSoundsAtEvent.push_back(played(RankHaptic)); });
    env.Sound().Clear();
    // Division II of Bronze at 150 of 160: up to I, then up to Silver.
    OpenRecap(true, 200);
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_EQ(events, "WDRF");
    EXPECT_EQ(divisionSoundsAtEvent, std::vector<int>{0});
    EXPECT_EQ(rankSoundsAtEvent, std::vector<int>{0});
    EXPECT_EQ(played(DivisionHaptic), 1);
    EXPECT_EQ(played(RankHaptic), 1);
}

TEST_F(RankAnimatorTest, StoredRankOutsideItsRangeReadsAsTheNearestWithOneLine) {
    // The default tables hold 6200 XP from the first division to the top rank.
    struct Case {
        const char* name;
        int rank, division, xp;
        const char* visible;
        const char* label;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"in range", 1, 2, 150, "Silver", "150/200", {}},
        {"negative rank", -3, 0, 10, "Bronze", "10/100", {"Stored \"Rank\" holds -3, outside 0..6; reading it as 0"}},
        {"division past the table",
         0,
         9,
         10,
         "Bronze",
         "10/180",
         {"Stored \"Division\" holds 9, outside 0..4; reading it as 4"}},
        {"negative XP", 0, 0, -30, "Bronze", "0/100", {"Stored \"XP\" holds -30, outside 0..6200; reading it as 0"}},
        {"XP at the 32-bit limit",
         0,
         0,
         INT_MAX,
         "Bronze",
         "100/100",
         {"Stored \"XP\" holds 2147483647, outside 0..6200; reading it as 6200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        Store(c.rank, c.division, c.xp);
        Engine::LogCapture log;
        Build();
        Tick();
        OpenRecap(true, 0);
        ASSERT_TRUE(RunUntilButtons());
        EXPECT_EQ(VisibleRanks(), std::vector<std::string>{c.visible});
        EXPECT_EQ(barLabel->GetText(), c.label);
        // Read at creation, on the recap and by the gain: told once.
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(RankAnimator::XP(), c.xp) << "reading never rewrites";
    }
}

TEST_F(RankAnimatorTest, AbsurdStoredXpClimbsNoHigherThanTheTopRank) {
    Store(0, 0, INT_MAX);
    Build();
    Tick();
    OpenRecap(true, 10);
    ASSERT_TRUE(RunUntilButtons(120));
    ASSERT_TRUE(Ranks().IsDirty());
    EXPECT_EQ(Ranks().PendingRank(), 6);
    EXPECT_EQ(VisibleRanks(), std::vector<std::string>{"Legend"});
}

TEST_F(RankAnimatorTest, GainsAtThe32BitLimitStayInsideIt) {
    tables[0] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    Store(0, 0, INT_MAX - 10);
    Build();
    Tick();
    OpenRecap(true, INT_MAX);
    ASSERT_TRUE(RunUntilButtons(120));
    ASSERT_TRUE(Ranks().IsDirty());
    EXPECT_EQ(Ranks().PendingRank(), 0);
    EXPECT_GE(Ranks().PendingDivision(), 1) << "the first division was full";
    EXPECT_GE(Ranks().PendingXp(), 0);
    recap->RestartLevel();
    EXPECT_GE(RankAnimator::XP(), 0);
}

TEST_F(RankAnimatorTest, AnimatorsRunOnlyOnDisplaysShownDuringAClimb) {
    Store(2, 4, 50);
    Build();
    Tick();
    auto glow = [this](int rank) { return ranksParent->Child(rank)->GetComponentInChildren<Engine::Animator>(true); };
    // `_animated` is off: the display shown at creation stands still.
    EXPECT_FALSE(glow(2)->Enabled());
    OpenRecap(true, 50);
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_FALSE(glow(2)->Enabled());
    EXPECT_TRUE(glow(3)->Enabled());
}

TEST_F(RankAnimatorTest, NiceWordIsDrawnFromTheWords) {
    niceWords = {"Nice!", "Great!", "Wow!"};
    Build();
    Tick();
    Engine::Random::Script({0.5});
    Ranks().SayNiceWord({0, 0, 0});
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"Great!"});
    Engine::Random::Script({1.0});
    Ranks().SayNiceWord({0, 0, 0});
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"Great!", "Wow!"}));

    Ranks()._niceWords.clear();
    Ranks().SayNiceWord({0, 0, 0});
    EXPECT_EQ(FloatingTexts().size(), 2u);
}

} // namespace
} // namespace ProgressTest
