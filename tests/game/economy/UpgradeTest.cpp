/*
 * Exercises the upgrade panel from a purchase through to what the player is paid. The panel cases
 * write coins and levels to the settings first and then call `Build`, because the panel reads them
 * and runs its first check while the scene comes up. After that they compare the labels, the
 * recorded events and the remaining balance. The effect cases skip the panel and call the static
 * `AddUpgrade` against a board from `SceneFixture`, checking either the board's numbers or the
 * coins and diamonds of a real landing. The last groups join both halves, with a panel in one
 * scene raising the numbers of a board in another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/economy/UpgradePanel.h"
#include "game/presentation/Audio.h"
#include "tests/support/GameTestEnvironment.h"
#include "tests/support/SceneFixture.h"

using Engine::Settings;
using Vantorel::Scripts::CurrencyType;
using Vantorel::Scripts::GameData;
using Vantorel::Scripts::UpgradePanel;
using Vantorel::Scripts::UpgradeType;

namespace {

// The two presets differ so that the recorded haptics tell the purchase sound from the one for
// reaching the last level.
constexpr Engine::HapticPreset UpgradeHaptic = Engine::HapticPreset::Success;
constexpr Engine::HapticPreset MaxHaptic = Engine::HapticPreset::HeavyImpact;

// One panel of three levels (5, 10, 15 percent at 100, 200, 400 coins) with its four labels and
// every event written down, in a scene with the player data and the audio.
class UpgradeTest : public testing::Test {
protected:
    // The node's name is also the settings key of the bought level, so a test that stores a level
    // must use the same name here. `lockLevel` is compared with the stored game level, which
    // counts from zero.
    void Build(std::string nodeName = "CoinPanel", int lockLevel = 0) {
        scene = std::make_unique<Engine::Scene>("Upgrades", [=, this](Engine::Scene& s) {
            data = s.CreateNode("Data").AddComponent<GameData>();
            s.CreateNode("Audio").AddComponent<Master::Audio>();
            Engine::Node& node = s.CreateNode(nodeName);
            auto label = [&](const char* name) { return s.CreateNode(name, &node).AddComponent<Engine::Text>(); };
            cost = label("Cost");
            level = label("Level");
            description = label("Description");
            lock = label("Lock");
            // The fields and listeners are set inside this callback because the panel checks
            // itself as it is enabled. Listeners added after `Build` would miss that first event.
            panel = node.AddComponentWith<UpgradePanel>([&](UpgradePanel& p) {
                // `None` lets the purchase tests run without a board. Tests that need an effect
                // set another type once the panel is built.
                p._upgradeType = UpgradeType::None;
                p._description = "coin drops";
                p._isPercent = true;
                p._upgrades = {5, 10, 15};
                p._costs = {100, 200, 400};
                p._locklevel = lockLevel;
                p._costText = cost;
                p._levelText = level;
                p._descriptionText = description;
                p._lockText = lock;
                p._upgradeSound = {.Haptic = UpgradeHaptic, .Volume = 1};
                p._maxSound = {.Haptic = MaxHaptic, .Volume = 1};
                auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
                p._onCheck.AddListener(note("check"));
                p._onDisable.AddListener(note("disable"));
                p._onMaxLevel.AddListener(note("max"));
                p._onUpgrade.AddListener(note("upgrade"));
                p._onLock.AddListener(note("lock"));
            });
        });
        scene->Build();
    }

    // Declared ahead of the scene, so it is constructed first and outlives the scene at teardown,
    // when members go in reverse order.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    // The scene owns the components behind these pointers, which are valid only after `Build`.
    GameData* data = nullptr;
    UpgradePanel* panel = nullptr;
    Engine::Text* cost = nullptr;
    Engine::Text* level = nullptr;
    Engine::Text* description = nullptr;
    Engine::Text* lock = nullptr;
    std::vector<std::string> events;
};

// After each purchase from none to the last: what the panel shows, what is left and what played.
struct Step {
    // Index of the last level bought, so -1 is none and 2 is the last of the three.
    int bought;
    const char* description;
    const char* level;
    const char* cost;
    int coins;
    // Events cover one step only, as the test clears them, while `sounds` grows over the whole
    // run.
    std::vector<std::string> events;
    std::vector<Engine::HapticPreset> sounds;
};

TEST_F(UpgradeTest, ProgressesFiveTenFifteenAtOneTwoFourHundredToTheMax) {
    Settings::SetInt("Coins", 750);
    Build();
    // The balance falls by each price in turn: 750 - 100 = 650, 650 - 200 = 450, 450 - 400 = 50.
    // The level label names the next level to buy counted from one, so index 0 bought shows "2",
    // and it is empty once nothing is left.
    const std::vector<Step> steps{
        {-1, "+0% coin drops", "1", "100", 750, {"check"}, {}},
        {0, "+5% coin drops", "2", "200", 650, {"upgrade", "check"}, {UpgradeHaptic}},
        {1, "+10% coin drops", "3", "400", 450, {"upgrade", "check"}, {UpgradeHaptic, UpgradeHaptic}},
        {2, "+15% coin drops", "", "400", 50, {"upgrade", "check", "max"}, {UpgradeHaptic, UpgradeHaptic, MaxHaptic}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("after " + std::to_string(i) + " purchases");
        if (i > 0) panel->Upgrade();
        panel->Check();
        EXPECT_EQ(panel->UpgradeLevel(), step.bought);
        // The fallback of -1 equals "none bought", so the first step holds whether the key is
        // missing or stores -1.
        EXPECT_EQ(Settings::GetInt("CoinPanel", -1), step.bought);
        EXPECT_EQ(description->GetText(), step.description);
        EXPECT_EQ(level->GetText(), step.level);
        EXPECT_EQ(cost->GetText(), step.cost) << "the price label keeps the last price at the max";
        EXPECT_EQ(GameData::Coins(), step.coins);
        EXPECT_EQ(env.Sound().Haptics, step.sounds);
        // The first check ran when the panel was enabled; each later one is the test's.
        std::vector<std::string> expected = step.events;
        // Step 0 therefore expects two checks, one from `Build` and one from the loop.
        if (i == 0) expected.insert(expected.begin(), "check");
        EXPECT_EQ(events, expected);
        events.clear();
    }
}

TEST_F(UpgradeTest, AShortBalanceDisablesTheBuy) {
    Settings::SetInt("Coins", 150);
    // Index 0 is already owned, so the next price is 200 and a balance of 150 falls short by 50.
    Settings::SetInt("CoinPanel", 0);
    Build();
    EXPECT_EQ(events, (std::vector<std::string>{"check", "disable"}));
    EXPECT_FALSE(panel->CanBuy());
    EXPECT_EQ(cost->GetText(), "200");
    // This brings the balance to exactly 200, which is enough. `CanBuy` gives the new answer
    // without another `Check`.
    data->AddCoins(50);
    EXPECT_TRUE(panel->CanBuy());
}

TEST_F(UpgradeTest, LockedBelowItsLevelShowsTheLevelCountedFromOne) {
    Settings::SetInt("Level", 3);
    Settings::SetInt("CoinPanel", 1);
    Build("CoinPanel", 5);
    // The lock is stored as 5 and shown as 5 + 1 = 6, while the stored game level of 3 is still
    // below it.
    EXPECT_EQ(lock->GetText(), "6");
    EXPECT_FALSE(panel->Enabled());
    EXPECT_TRUE(panel->IsLocked());
    EXPECT_EQ(events, (std::vector<std::string>{"lock"}));
    // A direct call on the locked panel must raise nothing and leave the labels unfilled, so the
    // description stays empty.
    panel->Check();
    EXPECT_EQ(events.size(), 1u) << "no check while locked";
    EXPECT_EQ(description->GetText(), "");
}

TEST_F(UpgradeTest, ARenamedPanelStartsAgainFromItsDefault) {
    Settings::SetInt("CoinPanel", 2);
    // Level 2 is saved under the old name. The new name finds no key, and the panel falls back to
    // -1 without taking over the old purchase.
    Build("CoinPanelNew");
    EXPECT_EQ(panel->UpgradeLevel(), -1);
    EXPECT_EQ(description->GetText(), "+0% coin drops");
    EXPECT_EQ(level->GetText(), "1");
}

TEST_F(UpgradeTest, AStoredLevelBeyondTheLastReadsAsTheLast) {
    Settings::SetInt("CoinPanel", 9);
    Build();
    EXPECT_EQ(description->GetText(), "+15% coin drops");
    // Index 9 is read as 2, the last one, so the panel reports the maximum and does not look for a
    // fourth price.
    EXPECT_EQ(events, (std::vector<std::string>{"check", "max"}));
}

// Levels a damaged save may hold: the panel reads them as none or the last, never past it.
struct StoredLevel {
    int stored;
    const char* description;
    const char* level;
    std::vector<std::string> events;
};

// Deriving from both the fixture and the parameter interface lets the cases reuse `Build` and the
// event log.
class UpgradeStoredLevel : public UpgradeTest, public testing::WithParamInterface<StoredLevel> {};

TEST_P(UpgradeStoredLevel, ReadsWithinItsLevels) {
    const StoredLevel& c = GetParam();
    // Enough for the first price of 100, so the cases read as "none bought" raise no "disable"
    // beside their check.
    Settings::SetInt("Coins", 1000);
    Settings::SetInt("CoinPanel", c.stored);
    Build();
    EXPECT_EQ(description->GetText(), c.description);
    EXPECT_EQ(level->GetText(), c.level);
    EXPECT_EQ(events, c.events);
}

// The largest int would overflow if the panel added one before clamping. The smallest is written
// as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Damaged, UpgradeStoredLevel,
                         testing::Values(StoredLevel{2147483647, "+15% coin drops", "", {"check", "max"}},
                                         StoredLevel{-2147483647 - 1, "+0% coin drops", "1", {"check"}},
                                         StoredLevel{-7, "+0% coin drops", "1", {"check"}}));

// No board exists here, so `None` has to return without needing one, while the values 4 and -1
// have to throw.
TEST(UpgradeTypes, AnUnknownTypeIsOutOfRangeNoneDoesNothing) {
    EXPECT_NO_THROW(UpgradePanel::AddUpgrade(UpgradeType::None, 10));
    EXPECT_THROW(UpgradePanel::AddUpgrade(static_cast<UpgradeType>(4), 10), std::out_of_range);
    EXPECT_THROW(UpgradePanel::AddUpgrade(static_cast<UpgradeType>(-1), 10), std::out_of_range);
}

// The board's numbers an upgrade of each type and value leaves for the level.
struct Effect {
    UpgradeType type;
    int value;
    float dropChance, coinBonus, diamondChance;
};

class UpgradeEffect : public testing::TestWithParam<Effect> {};

TEST_P(UpgradeEffect, RaisesTheBoardsNumbersByItsValue) {
    const Effect& c = GetParam();
    TestSupport::GameTestEnvironment env;
    SceneFixture f;
    // A known start makes the sums readable: an upgrade of 10 is ten percent, so 0.35 + 0.10 =
    // 0.45.
    f.Board()._dropChance = 0.35f;
    UpgradePanel::AddUpgrade(c.type, c.value);
    EXPECT_NEAR(f.Board()._dropChance, c.dropChance, 1e-5f);
    EXPECT_NEAR(f.Board()._coinBonus, c.coinBonus, 1e-5f);
    EXPECT_NEAR(f.Board()._diamondChance, c.diamondChance, 1e-5f);
}

// The chance is capped at 1: 0.35 + 0.90 would be 1.25. The coin amount and diamond chance start
// from 0, so 15 leaves 0.15 and 5 leaves 0.05.
INSTANTIATE_TEST_SUITE_P(Types, UpgradeEffect,
                         testing::Values(Effect{UpgradeType::None, 10, 0.35f, 0, 0},
                                         Effect{UpgradeType::CoinChance, 10, 0.45f, 0, 0},
                                         Effect{UpgradeType::CoinChance, 90, 1.0f, 0, 0},
                                         Effect{UpgradeType::CoinAmount, 15, 0.35f, 0.15f, 0},
                                         Effect{UpgradeType::DiamondChance, 5, 0.35f, 0, 0.05f}));

// Buying during a level hands on what the new level adds, not the whole value again.
TEST_F(UpgradeTest, ApplyAfterABuyCountsTheEarlierLevelsOnce) {
    Settings::SetInt("Coins", 1000);
    // The board lives in this fixture's scene and the panel in the one `Build` makes, so both
    // exist side by side.
    SceneFixture f;
    f.Board()._dropChance = 0.2f;
    Build();
    panel->_upgradeType = UpgradeType::CoinChance;
    panel->Upgrade();
    panel->Upgrade();
    // The first buy adds 5 and the second only the difference 10 - 5, so 0.2 + 0.05 + 0.05 = 0.3.
    // Adding the full values would give 0.35.
    EXPECT_NEAR(f.Board()._dropChance, 0.3f, 1e-5f);
    // The panel has already handed on its 10 percent, so applying it again must leave 0.3 and not
    // reach 0.4.
    panel->Apply();
    EXPECT_NEAR(f.Board()._dropChance, 0.3f, 1e-5f);
}

// Coins and diamonds a landing of three reds pays with an upgrade (two coins a drop).
struct Paid {
    const char* name;
    UpgradeType type;
    int value;
    float dropChance;
    int coins, diamonds;
};

class UpgradedDrops : public testing::TestWithParam<Paid> {};

TEST_P(UpgradedDrops, PayWhatTheUpgradeAdds) {
    const Paid& c = GetParam();
    TestSupport::GameTestEnvironment env;
    SceneFixture f({.WithRewards = true});
    // Without delays the drops are paid well within the one second simulated below.
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    // The upper end is excluded, so the amount is fixed at two coins and the totals do not depend
    // on chance.
    f.Board()._dropLoot = {2, 3};
    f.Board()._dropChance = c.dropChance;
    UpgradePanel::AddUpgrade(c.type, c.value);
    // Two reds wait in the second row, and the red landing beside them at column 2 completes the
    // group of three.
    f.SetupLayout({"bbbbbbbb", "RR......"});
    f.Land({{2, 1, BubbleColor::Red}});
    f.Seconds(1);
    EXPECT_EQ(GameData::Instance->GameCoins, c.coins);
    EXPECT_EQ(GameData::Instance->GameDiamonds, c.diamonds);
}

// Three drops of two coins make 6. Half more makes 9, but ten percent adds only 0.6 in total, less
// than one whole coin, so 6 are paid. A sure diamond chance gives one for each of the three
// bubbles on top of the coins.
INSTANTIATE_TEST_SUITE_P(Types, UpgradedDrops,
                         testing::Values(Paid{"Plain", UpgradeType::None, 0, 1, 6, 0},
                                         Paid{"HalfMoreCoins", UpgradeType::CoinAmount, 50, 1, 9, 0},
                                         Paid{"TenPercentCarriesOver", UpgradeType::CoinAmount, 10, 1, 6, 0},
                                         Paid{"SureDiamonds", UpgradeType::DiamondChance, 100, 1, 6, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// What `Apply` hands on to the board (its coin chance starts at 0.2): nothing while the panel is
// locked or before the first purchase, else the value of the level bought (the last one for a
// stored level past it).
struct Applied {
    const char* name;
    // `stored` is the saved index of the level bought, with -1 for none.
    int gameLevel, lockLevel, stored;
    float dropChance;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const Applied& c, std::ostream* out) { *out << c.name; }

class UpgradeApply : public UpgradeTest, public testing::WithParamInterface<Applied> {};

TEST_P(UpgradeApply, HandsOnTheValueOfTheLevelBought) {
    const Applied& c = GetParam();
    Settings::SetInt("Level", c.gameLevel);
    Settings::SetInt("CoinPanel", c.stored);
    SceneFixture f;
    f.Board()._dropChance = 0.2f;
    Build("CoinPanel", c.lockLevel);
    panel->_upgradeType = UpgradeType::CoinChance;
    panel->Apply();
    EXPECT_NEAR(f.Board()._dropChance, c.dropChance, 1e-5f);
}

// A game level equal to the lock level counts as open, so index 0 adds 5 percent: 0.2 + 0.05 =
// 0.25. Stored 9 is read as the last index and adds 15, giving 0.35.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeApply,
                         testing::Values(Applied{"Locked", 3, 5, 1, 0.2f}, Applied{"NothingBought", 0, 0, -1, 0.2f},
                                         Applied{"SecondLevel", 0, 0, 1, 0.3f},
                                         Applied{"AtItsLockLevel", 5, 5, 0, 0.25f},
                                         Applied{"PastTheLast", 0, 0, 9, 0.35f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
