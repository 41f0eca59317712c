/*
 * Checks how the player data keeps three things in step: the numbers in the settings store, the
 * counter labels and the subscribed listeners. Level, coins and diamonds live in the store and
 * outlast a scene, while score, stars and the per-level gains live in the GameData component and
 * start again with it. Most tests store values first, then call Build, since creation reads the
 * store to set the labels, and then act on data and compare store, label and notices. The limit
 * cases cover sums that stop at the ends of int and stored levels outside their range. The last
 * test sends star loot through the scene from EconomyScene.h instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/RecordingSettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/GameData.h"
#include "tests/game/economy/EconomyScene.h"
#include "tests/support/GameTestEnvironment.h"

using Vantorel::Scripts::AnimatedText;
using Vantorel::Scripts::CurrencyType;
using Vantorel::Scripts::GameData;
using Vantorel::Scripts::IGameDataListener;

namespace {

// Writes down each notice together with what the store and the coins label said at that moment.
struct Listener : IGameDataListener {
    // A snapshot taken inside the callback. It shows the order of work: a notice sent before the
    // store or the label was updated would hold the old number.
    struct Notice {
        CurrencyType type;
        int storedCoins;
        int storedDiamonds;
        int coinsLabel;
    };
    std::vector<Notice> notices;
    // Set by Build. While it is null a notice records -1 as the label's value.
    AnimatedText* coinsLabel = nullptr;
    void OnCurrencyChanged(CurrencyType type) override {
        // Both balances are read whichever currency changed, through the same static getters other
        // code uses.
        notices.push_back({type, GameData::Coins(), GameData::Diamonds(), coinsLabel ? coinsLabel->_value : -1});
    }
};

// A scene with a GameData and its five counter labels (not animated: they show at once).
class GameDataTest : public testing::Test {
protected:
    // Values meant to be seen at creation must be in the store before this call. The lambda
    // assigns the label and data pointers each time the scene is assembled, so they stay valid
    // after a reload. The listener is subscribed once, after the scene is built, so it hears
    // nothing from creation and is not subscribed again by a reload.
    void Build() {
        _scene = std::make_unique<Engine::Scene>("Data", [this](Engine::Scene& s) {
            // The labels get no Text component, so the tests read the number in _value and not a
            // displayed string.
            auto label = [&](const char* name) { return s.CreateNode(name).AddComponent<AnimatedText>(); };
            level = label("Level");
            score = label("Score");
            coins = label("Coins");
            diamonds = label("Diamonds");
            stars = label("Stars");
            data = s.CreateNode("Game data").AddComponentWith<GameData>([this](GameData& d) {
                d._levelText = level;
                d._scoreText = score;
                d._coinsText = coins;
                d._diamondsText = diamonds;
                d._starsText = stars;
            });
        });
        _scene->Build();
        listener.coinsLabel = coins;
        data->Subscribe(&listener);
    }

    // Declared first, so it is constructed before the scene and destroyed after it.
    TestSupport::GameTestEnvironment _env;
    std::unique_ptr<Engine::Scene> _scene;
    AnimatedText* level = nullptr;
    AnimatedText* score = nullptr;
    AnimatedText* coins = nullptr;
    AnimatedText* diamonds = nullptr;
    AnimatedText* stars = nullptr;
    GameData* data = nullptr;
    Listener listener;
};

TEST_F(GameDataTest, FreshInstallShowsLevelOneAndEmptyBalances) {
    Build();
    EXPECT_EQ(GameData::Instance, data);
    // The stored level counts from 0 and the label from 1, so a missing key reads as level 0 and
    // shows 1.
    EXPECT_EQ(level->_value, 1);
    EXPECT_EQ(coins->_value, 0);
    EXPECT_EQ(diamonds->_value, 0);
    EXPECT_EQ(stars->_value, 0);
    EXPECT_EQ(GameData::Level(), 0);
    EXPECT_FALSE(Engine::Settings::HasKey("Level")) << "reading never writes";
}

TEST_F(GameDataTest, CreationShowsTheStoredValues) {
    Engine::Settings::SetInt("Level", 6);
    Engine::Settings::SetInt("Coins", 250);
    Engine::Settings::SetInt("Diamonds", 4);
    Build();
    EXPECT_EQ(level->_value, 7);
    EXPECT_EQ(coins->_value, 250);
    EXPECT_EQ(diamonds->_value, 4);
    // The balances come from the store, but the score and the coins gained in this level start at
    // zero whatever is stored.
    EXPECT_EQ(data->Score, 0);
    EXPECT_EQ(data->GameCoins, 0);
}

// One call of AddCoins. total is what both store and label must hold afterwards, gained is what
// the call adds to GameCoins, and name becomes the test's suffix, so it may hold only letters and
// digits.
struct AddCase {
    const char* name;
    int stored;
    int amount;
    int total;
    int gained;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AddCoinsTable : public GameDataTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddCoinsTable, StoresShowsThenNotifies) {
    const AddCase c = GetParam();
    Engine::Settings::SetInt("Coins", c.stored);
    Build();
    data->GameCoins = 5; // coins already gained earlier in the level
    data->AddCoins(c.amount);
    // The fallback -999 is a total no case expects, so a key that was never written cannot pass
    // for a balance.
    EXPECT_EQ(Engine::Settings::GetInt("Coins", -999), c.total);
    EXPECT_EQ(coins->_value, c.total);
    // Starting from 5 shows that the gain is added to what was there. Spending leaves GameCoins
    // alone: 120 - 50 stores 70 and the count stays 5.
    EXPECT_EQ(data->GameCoins, 5 + c.gained);
    ASSERT_EQ(listener.notices.size(), 1u) << "even a zero amount notifies";
    EXPECT_EQ(listener.notices[0].type, CurrencyType::Coins);
    // The listener sees the store and the label already updated.
    EXPECT_EQ(listener.notices[0].storedCoins, c.total);
    EXPECT_EQ(listener.notices[0].coinsLabel, c.total);
}

// pastTheTop adds INT_MAX to a stored 100 and stops at INT_MAX. GameCoins stops there too, so its
// gain is written as INT_MAX - 5 and the test's own 5 + gained does not overflow. In atTheTop the
// balance cannot move, yet the 1 still counts as gained. An overspend is not refused: 10 - 25
// gives -15.
INSTANTIATE_TEST_SUITE_P(Table, AddCoinsTable,
                         testing::Values(AddCase{"gain", 120, 30, 150, 30}, AddCase{"spend", 120, -50, 70, 0},
                                         AddCase{"zero", 120, 0, 120, 0}, AddCase{"overspend", 10, -25, -15, 0},
                                         // Sums on a stored number stop at the 32-bit limits.
                                         AddCase{"atTheTop", INT_MAX, 1, INT_MAX, 1},
                                         AddCase{"pastTheTop", 100, INT_MAX, INT_MAX, INT_MAX - 5},
                                         AddCase{"atTheBottom", INT_MIN, -1, INT_MIN, 0},
                                         AddCase{"pastTheBottom", -100, INT_MIN, INT_MIN, 0}),
                         [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// A zero amount is still a change like any other: the stored value is written again, the label
// is set from the store (even when something else had changed it) and the listeners are told.
TEST_F(GameDataTest, ZeroAmountStillWritesShowsAndNotifies) {
    auto recording = std::make_unique<Engine::RecordingSettingsStore>();
    // Taken before the unique_ptr is moved. The move passes on ownership but leaves the object at
    // its address, so the reference holds while the store is installed.
    Engine::RecordingSettingsStore& store = *recording;
    Engine::Settings::SetStore(std::move(recording));
    Engine::Settings::SetInt("Coins", 120);
    Engine::Settings::SetInt("Diamonds", 8);
    Build();
    // Puts the labels out of step with the store, so that only a label set again from the store
    // can return to 120 and 8.
    data->SetCoins(999);
    data->SetDiamonds(999);
    // Forgets the writes made while setting up, so the key lists below hold only what the zero
    // amounts wrote. The stored values remain.
    store.Clear();

    data->AddCoins(0);
    EXPECT_EQ(store.WrittenKeys(), std::vector<std::string>{"Coins"});
    EXPECT_EQ(coins->_value, 120);
    ASSERT_EQ(listener.notices.size(), 1u);
    EXPECT_EQ(listener.notices[0].type, CurrencyType::Coins);
    EXPECT_EQ(listener.notices[0].coinsLabel, 120) << "told after the label is set";

    data->AddDiamonds(0);
    // The record goes on from the earlier check, so Coins is still listed ahead of Diamonds.
    EXPECT_EQ(store.WrittenKeys(), (std::vector<std::string>{"Coins", "Diamonds"}));
    EXPECT_EQ(diamonds->_value, 8);
    ASSERT_EQ(listener.notices.size(), 2u);
    EXPECT_EQ(listener.notices[1].type, CurrencyType::Diamonds);
    EXPECT_EQ(data->GameCoins, 0);
    EXPECT_EQ(data->GameDiamonds, 0);
}

// The score label keeps whatever it shows until a score is added or set; only the level, stars,
// coins and diamonds labels are set when the player data is created.
TEST_F(GameDataTest, CreationLeavesTheScoreLabel) {
    Engine::Settings::SetInt("Coins", 30);
    AnimatedText* scoreLabel = nullptr;
    Engine::Text* scoreText = nullptr;
    // Builds its own scene, since the score label needs a real Text and a value set beforehand.
    // The level, diamonds and stars labels are not assigned, so creation has to manage without
    // them.
    _scene = std::make_unique<Engine::Scene>("Data", [&](Engine::Scene& s) {
        Engine::Node& node = s.CreateNode("Score");
        scoreText = node.AddComponent<Engine::Text>();
        scoreText->SetText("Score");
        scoreLabel = node.AddComponentWith<AnimatedText>([&](AnimatedText& a) {
            a._text = scoreText;
            a._value = 42;
        });
        coins = s.CreateNode("Coins").AddComponent<AnimatedText>();
        data = s.CreateNode("Game data").AddComponentWith<GameData>([&](GameData& d) {
            d._scoreText = scoreLabel;
            d._coinsText = coins;
        });
    });
    _scene->Build();
    // Gives the label a frame in which it could rewrite its text, so the check on "Score" covers
    // the update as well as creation.
    _scene->Tick(0.016f);
    EXPECT_EQ(coins->_value, 30) << "the other labels are set";
    EXPECT_EQ(scoreLabel->_value, 42);
    EXPECT_EQ(scoreText->GetText(), "Score");
    // The label shows the new score, 0 + 5, and does not add to the 42 it held.
    data->AddScore(5);
    EXPECT_EQ(scoreLabel->_value, 5);
}

TEST_F(GameDataTest, DiamondsWorkTheSameWay) {
    Engine::Settings::SetInt("Diamonds", 3);
    Build();
    // UseCurrency takes the cost as a positive number: 3 - 5 stores -2, and adding 7 then gives 5.
    // Only the 7 counts in GameDiamonds, so the gain differs from the change in balance.
    data->UseCurrency(CurrencyType::Diamonds, 5);
    EXPECT_EQ(GameData::Diamonds(), -2);
    EXPECT_EQ(diamonds->_value, -2);
    EXPECT_EQ(data->GameDiamonds, 0);
    data->AddCurrency(CurrencyType::Diamonds, 7);
    EXPECT_EQ(GameData::GetCurrency(CurrencyType::Diamonds), 5);
    EXPECT_EQ(data->GameDiamonds, 7);
    ASSERT_EQ(listener.notices.size(), 2u);
    EXPECT_EQ(listener.notices[1].type, CurrencyType::Diamonds);
    EXPECT_EQ(listener.notices[1].storedDiamonds, 5);
}

TEST_F(GameDataTest, CurrencyOutOfRangeNamesTheParameterAndChangesNothing) {
    Engine::Settings::SetInt("Coins", 40);
    Engine::Settings::SetInt("Diamonds", 2);
    Build();
    // A value outside the known currencies, made by a cast, as a bad number from data would be.
    const auto bad = static_cast<CurrencyType>(2);
    // Each pass tries one operation. ADD_FAILURE is reached only when nothing was thrown, and an
    // exception of another type leaves the handler and fails the test.
    for (int op = 0; op < 3; ++op) {
        try {
            if (op == 0) data->AddCurrency(bad, 10);
            if (op == 1) data->UseCurrency(bad, 10);
            if (op == 2) (void)GameData::GetCurrency(bad);
            ADD_FAILURE() << "no error from operation " << op;
        } catch (const std::out_of_range& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("currency"), std::string::npos) << what;
            EXPECT_NE(what.find('2'), std::string::npos) << "carries the value: " << what;
        }
    }
    // The range check has to come before any write: a balance, label, gain or notice that moved
    // would mean the call had done part of its work before throwing.
    EXPECT_EQ(GameData::Coins(), 40);
    EXPECT_EQ(GameData::Diamonds(), 2);
    EXPECT_EQ(coins->_value, 40);
    EXPECT_EQ(diamonds->_value, 2);
    EXPECT_EQ(data->GameCoins, 0);
    EXPECT_TRUE(listener.notices.empty());
}

TEST_F(GameDataTest, ListenersAreToldInSubscriptionOrder) {
    Build();
    std::vector<int> order;
    struct Tagged : IGameDataListener {
        // Keeps a reference to the shared list, so the order of the entries is the order of the
        // calls across both listeners.
        Tagged(std::vector<int>& o, int t) : order(o), tag(t) {}
        std::vector<int>& order;
        int tag;
        void OnCurrencyChanged(CurrencyType) override { order.push_back(tag); }
    } second(order, 2), third(order, 3);
    data->Subscribe(&second);
    data->Subscribe(&third);
    data->AddCoins(1);
    // The fixture's listener was subscribed first, in Build, but writes to its own list. That is
    // why it is counted separately below.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    EXPECT_EQ(listener.notices.size(), 1u);
}

TEST_F(GameDataTest, LabelSettersOnlyShow) {
    Engine::Settings::SetInt("Coins", 12);
    Build();
    data->SetCoins(999);
    EXPECT_EQ(coins->_value, 999);
    EXPECT_EQ(GameData::GetCurrency(CurrencyType::Coins), 12);
    // SetLevel takes a level counted from 0, so 4 shows as 5, and the stored level stays 0.
    data->SetLevel(4);
    EXPECT_EQ(level->_value, 5);
    EXPECT_EQ(GameData::Level(), 0);
    EXPECT_TRUE(listener.notices.empty());
}

TEST_F(GameDataTest, NextLevelStoresButLeavesTheLabel) {
    Engine::Settings::SetInt("Level", 2);
    Build();
    // The store goes from 2 to 3. The label also reads 3, but that is the old level 2 plus one:
    // had it followed the store, it would read 4.
    GameData::NextLevel();
    EXPECT_EQ(Engine::Settings::GetInt("Level", -1), 3);
    EXPECT_EQ(level->_value, 3) << "still the level shown at creation";
    GameData::PreviousLevel();
    GameData::PreviousLevel();
    EXPECT_EQ(GameData::Level(), 1);
    // Level numbers count from 0: going back stops there.
    GameData::PreviousLevel();
    GameData::PreviousLevel();
    EXPECT_EQ(Engine::Settings::GetInt("Level", -1), 0);
}

TEST_F(GameDataTest, ArithmeticOnStoredNumbersStopsAtTheLimits) {
    Engine::Settings::SetInt("Diamonds", 0);
    Engine::Settings::SetInt("Level", INT_MAX - 1);
    Build();
    // INT_MAX - 1 is the highest level whose label, one more, still fits an int.
    EXPECT_EQ(level->_value, INT_MAX);
    // Paying the lowest cost there is gains the most there is, rather than negating past it.
    data->UseCurrency(CurrencyType::Diamonds, INT_MIN);
    EXPECT_EQ(GameData::Diamonds(), INT_MAX);
    // The balance is already at the top, so neither it nor the running gain may wrap to a negative
    // number.
    data->AddDiamonds(INT_MAX);
    EXPECT_EQ(GameData::Diamonds(), INT_MAX);
    EXPECT_EQ(data->GameDiamonds, INT_MAX);
    // The highest level is the last one the label can count.
    GameData::NextLevel();
    EXPECT_EQ(GameData::Level(), INT_MAX - 1);
    // Showing one more than INT_MAX is impossible, so the label stops at the limit.
    data->SetLevel(INT_MAX);
    EXPECT_EQ(level->_value, INT_MAX);
    // The running values keep the same limits as the stored ones: the second call in each
    // direction would step past the end of int.
    data->AddScore(INT_MAX);
    data->AddScore(1);
    data->AddStars(INT_MIN);
    data->AddStars(-1);
    EXPECT_EQ(data->Score, INT_MAX);
    EXPECT_EQ(data->Stars, INT_MIN);
}

// A number found in the store under key, the value the getter must return for it, and the log line
// expected when the two differ.
struct StoredCase {
    const char* name;
    const char* key;
    int stored;
    int read;
    std::string line; // empty: read as stored, nothing logged
};

class StoredValueTable : public GameDataTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValueTable, ReadsAsAPlayerExpectsWithOneLine) {
    const StoredCase c = GetParam();
    Engine::Settings::SetInt(c.key, c.stored);
    // Capture starts before Build, since creation reads the stored values too and may already log
    // the one line allowed.
    Engine::LogCapture log;
    Build();
    const std::string key = c.key;
    // Picks the getter by key. Anything other than Level or Coins is read as diamonds, so a case
    // with a new key needs a branch here.
    auto read = [&] {
        return key == "Level" ? GameData::Level() : key == "Coins" ? GameData::Coins() : GameData::Diamonds();
    };
    EXPECT_EQ(read(), c.read);
    // The second read is deliberate: it must give the same value without logging again.
    EXPECT_EQ(read(), c.read);
    if (key == "Level") {
        // The label follows the corrected level, not the stored one: a stored -5 reads as 0 and
        // shows 1.
        EXPECT_EQ(level->_value, c.read + 1);
    }
    if (c.line.empty()) {
        EXPECT_TRUE(log.Lines().empty());
    } else {
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << "one line however often it is read";
    }
    // The number out of range stays in the store, so the correction is made at each read.
    EXPECT_EQ(Engine::Settings::GetInt(c.key, 0), c.stored) << "reading never rewrites";
}

// Levels are held to 0..INT_MAX - 1 so that the label's plus one fits. Balances have no such
// range: negative and extreme values are returned as stored and log nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValueTable,
    testing::Values(StoredCase{"level", "Level", 41, 41, ""},
                    StoredCase{"negativeLevel", "Level", -5, 0,
                               "Stored \"Level\" holds -5, outside 0..2147483646; reading it as 0"},
                    StoredCase{"lowestLevel", "Level", INT_MIN, 0,
                               "Stored \"Level\" holds -2147483648, outside 0..2147483646; reading it as 0"},
                    StoredCase{"levelAtTheLimit", "Level", INT_MAX, INT_MAX - 1,
                               "Stored \"Level\" holds 2147483647, outside 0..2147483646; reading it as 2147483646"},
                    // A balance overspent by a caller that did not check it is a balance like any other.
                    StoredCase{"overspentCoins", "Coins", -15, -15, ""},
                    StoredCase{"coinsAtTheLimit", "Coins", INT_MAX, INT_MAX, ""},
                    StoredCase{"diamondsAtTheBottom", "Diamonds", INT_MIN, INT_MIN, ""}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, RunningValuesAddAndShow) {
    Build();
    data->AddScore(40);
    data->AddScore(2);
    data->AddStars(3);
    EXPECT_EQ(data->Score, 42);
    EXPECT_EQ(score->_value, 42);
    EXPECT_EQ(data->Stars, 3);
    EXPECT_EQ(stars->_value, 3);
    // A replacement stars label shows the current count at once.
    AnimatedText* other = _scene->CreateNode("Other stars").AddComponent<AnimatedText>();
    // From here on the new label gets the updates. The old one keeps its last number, 3, while the
    // count goes on to 4.
    data->SetStarsText(other);
    EXPECT_EQ(other->_value, 3);
    data->AddStars(1);
    EXPECT_EQ(other->_value, 4);
    EXPECT_EQ(stars->_value, 3);
}

TEST_F(GameDataTest, RunningValuesStartAgainWithTheScene) {
    Build();
    data->AddCoins(10);
    data->AddScore(10);
    // The request is carried out by the tick that follows. It runs the builder again, which points
    // data and the labels at the new objects, so the checks below look at the new GameData.
    _scene->RequestReload();
    _scene->Tick(0.016f);
    ASSERT_NE(GameData::Instance, nullptr);
    EXPECT_EQ(GameData::Instance, data);
    EXPECT_EQ(data->Score, 0);
    EXPECT_EQ(data->GameCoins, 0);
    // The new component has no subscribers: whoever listens must subscribe again after a reload.
    EXPECT_TRUE(data->Listeners.empty());
    // The 10 coins were written to the store when they were added, so the new label shows them
    // although GameCoins is back at 0.
    EXPECT_EQ(coins->_value, 10);
}

TEST_F(GameDataTest, InstanceIsClearedWhenDestroyed) {
    Build();
    _scene->Destroy(&data->GetNode());
    // The instance is checked only after a tick, which gives the scene the frame in which to
    // finish the destruction.
    _scene->Tick(0.016f);
    EXPECT_EQ(GameData::Instance, nullptr);
}

// Star loot through the real loot manager: nothing is counted when it is sent, each star as it
// lands on the counter.
class GameDataStarsLoot : public EconomyTest::EconomyScene {};

TEST_F(GameDataStarsLoot, StarsAreCountedOnlyWhenTheLootArrives) {
    Build();
    Tick();
    Data().AddStarsLoot(3, {0, 0, 0}, true);
    EXPECT_EQ(Data().Stars, 0) << "sent, not yet arrived";
    ASSERT_FALSE(Flying().empty()) << "the stars fly to the counter";
    std::vector<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        // A value is kept only when it differs from the last one, so seen is the course of the
        // counter and not one entry for each frame. 40 frames of 0.125 make 5 seconds, ample for
        // three half-second flights launched 0.125 apart.
        Tick();
        if (seen.empty() || seen.back() != Data().Stars) seen.push_back(Data().Stars);
    }
    EXPECT_EQ(Data().Stars, 3);
    EXPECT_EQ(seen.front(), 0) << "a flight takes time";
    // Three stars are fewer than the limit of five images, and each one is expected to land by
    // itself with its own haptic.
    EXPECT_EQ(Arrivals(), 3);
}

} // namespace
