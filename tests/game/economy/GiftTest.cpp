// The level gift: its amount for a level, the opening sequence, and what is lost with the scene.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "game/economy/GiftController.h"
#include "game/economy/GiftItem.h"
#include "tests/game/economy/EconomyScene.h"

namespace EconomyTest {
namespace {

using Vantorel::Gift::GiftController;
using Vantorel::Gift::GiftItem;
using Vantorel::Gift::GiftType;

TEST(GiftItem, AmountsOfTenToTwentyInFivesStayMultiplesOfFiveFromFiftyToAHundred) {
    Engine::Random::InitState(7);
    // A draw of 10 gives 50 and a draw of 20 gives 100. The limit of 100 does not cut in, because
    // it bounds the drawn number before the multiplier is applied.
    const GiftItem gift{._type = GiftType::Coins, ._multiplier = 5, ._value = {10, 20}, ._limit = {0, 100}};
    bool low = false, high = false;
    for (int i = 0; i < 500; ++i) {
        const int v = gift.GetValue(0);
        ASSERT_EQ(v % 5, 0) << v;
        ASSERT_GE(v, 50);
        ASSERT_LE(v, 100);
        // A result under 70 needs a draw under 14 and one over 80 a draw over 16, so a generator
        // stuck at one end or in the middle fails. The fixed seed keeps the 500 draws the same on
        // each run.
        low = low || v < 70;
        high = high || v > 80;
    }
    EXPECT_TRUE(low && high) << "the draws do not spread over the range";
}

// One row of the table. The name also becomes the suffix of the generated test's name, so it must
// be unique and made of letters, digits and underscores.
struct ValueCase {
    const char* name;
    GiftItem gift;
    int level;
    int value;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failure output
// instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class GiftValue : public testing::TestWithParam<ValueCase> {};

TEST_P(GiftValue, ForTheLevel) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(c.gift.GetValue(c.level), c.value);
}

// A base of exactly 100 (a range of one value), ones, limits far away, a bonus of 3 a level up
// to 30 below level 20.
constexpr GiftItem Bonus{
    ._multiplier = 1, ._value = {100, 100}, ._limit = {0, 1000}, ._extraMinLevel = 20, ._extraPerLevel = {3, 30}};
// The fraction tells the order of the steps apart: 7.9 is cut to 7 and then multiplied to 70,
// while multiplying first would give 79.
constexpr GiftItem Tens{._multiplier = 10, ._value = {7.9f, 7.9f}, ._limit = {0, 100}};

// At level 4 the bonus is 4 * 3 = 12. At 15 it would be 45 and is capped at 30, and level 20
// itself already gets none. The limit bounds the number before the multiplier, so 3 is raised to
// 10 and doubled to 20, and 50 is cut to 20 and doubled to 40. In the last row 10 + 10 = 20 is cut
// to 15.
INSTANTIATE_TEST_SUITE_P(
    Table, GiftValue,
    testing::Values(
        ValueCase{"level_4_adds_12", Bonus, 4, 112}, ValueCase{"level_15_adds_the_cap", Bonus, 15, 130},
        ValueCase{"level_19_still_adds", Bonus, 19, 130}, ValueCase{"level_20_adds_nothing", Bonus, 20, 100},
        ValueCase{"level_40_adds_nothing", Bonus, 40, 100}, ValueCase{"rounded_down_before_the_multiple", Tens, 0, 70},
        ValueCase{"below_the_limit", GiftItem{._multiplier = 2, ._value = {3, 3}, ._limit = {10, 20}}, 0, 20},
        ValueCase{"above_the_limit", GiftItem{._multiplier = 2, ._value = {50, 50}, ._limit = {10, 20}}, 0, 40},
        // The bonus is added before the limit.
        ValueCase{"bonus_limited",
                  GiftItem{._multiplier = 1,
                           ._value = {10, 10},
                           ._limit = {0, 15},
                           ._extraMinLevel = 20,
                           ._extraPerLevel = {1, 100}},
                  10, 15}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// Haptics mark the three sounds on the recorder.
constexpr Engine::HapticPreset GiftHaptic = Engine::HapticPreset::Selection;
constexpr Engine::HapticPreset OpenHaptic = Engine::HapticPreset::MediumImpact;
constexpr Engine::HapticPreset CollectHaptic = Engine::HapticPreset::HeavyImpact;

// Adds a gift panel, an amount label and a controller to the economy scene, and records the
// controller's events with their times. Tests must call Build() before they reach for the
// controller.
class GiftControllerTest : public EconomyScene {
protected:
    void SetUp() override {
        EconomyScene::SetUp();
        assembleMore = [this](Engine::Scene& s) {
            Engine::Node& canvas = *s.Root().Find("Canvas");
            Engine::Node& panel = canvas.AddChild("GiftPanel");
            // Placed away from the origin, so a reward that wrongly left from (0, 0) would not
            // pass the flight check.
            panel.AddComponent<Engine::RectTransform>()->SetAnchoredPosition({100, -200});
            // The order of the icons matters: coins must be child 0 and diamonds child 1, because
            // the icon is looked up by the number of the gift's type.
            panel.AddChild("CoinsIcon");
            panel.AddChild("DiamondsIcon");
            Engine::Node& amount = canvas.AddChild("Amount");
            amount.AddComponent<Engine::RectTransform>();
            auto* label = amount.AddComponent<Engine::Text>();
            auto* counter = amount.AddComponentWith<Vantorel::Scripts::AnimatedText>(
                [label](Vantorel::Scripts::AnimatedText& c) { c._text = label; });
            s.CreateNode("Gift").AddComponentWith<GiftController>([&](GiftController& g) {
                g._gifts = gifts;
                g._giftText = counter;
                g._giftPanel = &panel;
                // Both delays are whole numbers of 0.125 s frames, 4 and 8, and exact in binary,
                // so the tests can compare the event times without a tolerance.
                g._openDelay = 0.5f;
                g._collectDelay = 1.0f;
                g._giftSound.Haptic = GiftHaptic;
                g._openSound.Haptic = OpenHaptic;
                g._collectSound.Haptic = CollectHaptic;
                // Each event notes itself with the moment it came.
                auto note = [this](const char* what) {
                    // The closure keeps the bare pointer, which stays valid because the names
                    // passed in are string literals.
                    return [this, what] { log.push_back({what, Engine::Time::Now()}); };
                };
                g._onGiftShown.AddListener(note("shown"));
                g._onGiftOpen.AddListener(note("open"));
                g._onGiftCollect.AddListener(note("collect"));
                g._onGiftClose.AddListener(note("close"));
            });
        };
    }

    // Looks the instance up on each call, so after a reload it yields the new scene's controller.
    // There is no null check: a controller must exist.
    static GiftController& Gift() { return *GiftController::Instance; }
    // What happened, in order: the events and the three sounds, as their haptics arrive.
    std::vector<std::string> Heard() const {
        std::vector<std::string> heard;
        // Haptics with other presets are skipped. The three presets differ, so one haptic adds at
        // most one name.
        for (Engine::HapticPreset h : sounds->Haptics) {
            if (h == GiftHaptic) heard.push_back("gift sound");
            if (h == OpenHaptic) heard.push_back("open sound");
            if (h == CollectHaptic) heard.push_back("collect sound");
        }
        return heard;
    }

    struct Entry {
        std::string what;
        double at;
    };
    std::vector<Entry> log;
    // Ranges of a single value make the amounts certain: 4 * 10 = 40 coins or 3 * 1 = 3 diamonds.
    // The position in this list matches the number of the type, which the tests rely on.
    std::vector<GiftItem> gifts{
        {._type = GiftType::Coins, ._multiplier = 10, ._value = {4, 4}, ._limit = {0, 100}},
        {._type = GiftType::Diamonds, ._multiplier = 1, ._value = {3, 3}, ._limit = {0, 100}},
    };
};

TEST_F(GiftControllerTest, AGiftShowsTheIconOfItsKindAndFixesItsAmountWithoutShowingIt) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        Build();
        Tick();
        // Building and the first frame may leave entries of their own, and the log carries over
        // from the previous round of the loop, so both records start empty here.
        sounds->Clear();
        log.clear();
        // The scripted number picks the gift: 0.2 falls in the lower half and takes the first of
        // the two, 0.7 in the upper half and takes the second.
        Engine::Random::Script({kind == 0 ? 0.2 : 0.7});
        Gift().Gift(3);
        EXPECT_EQ(Gift()._value, kind == 0 ? 40 : 3);
        EXPECT_EQ(Gift()._gift.Type(), static_cast<GiftType>(kind));
        EXPECT_EQ(Gift()._giftPanel->Child(kind)->ActiveSelf(), true);
        EXPECT_EQ(Gift()._giftPanel->Child(1 - kind)->ActiveSelf(), false);
        EXPECT_EQ(Heard(), std::vector<std::string>{"gift sound"});
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].what, "shown");
        EXPECT_EQ(Gift()._giftText->_value, 0) << "the amount shows only when collected";
    }
}

TEST_F(GiftControllerTest, OpeningPlaysItsSoundsThenCountsTheAmountAndSendsItThenCloses) {
    // A starting balance other than zero shows that the gift is added to it: 5 + 40 = 45 at the
    // end.
    Engine::Settings::SetInt("Coins", 5);
    Build();
    Tick();
    Engine::Random::Script({0.2});
    Gift().Gift(1);
    // Drops the gift sound and the "shown" event, so the counts below cover the opening alone.
    sounds->Clear();
    log.clear();
    const double opened = Engine::Time::Now();
    Gift().OpenGift();
    EXPECT_EQ(Heard(), std::vector<std::string>{"open sound"});
    EXPECT_EQ(Gift()._giftText->_value, 0);
    EXPECT_TRUE(Flying().empty());

    std::vector<Engine::Vector2> firstFlight;
    while (log.empty() || log.back().what != "close") {
        // Ends the test if the close event never comes. The expected sequence takes 1.5 s.
        ASSERT_LT(Engine::Time::Now() - opened, 5.0);
        Tick();
        // Kept once, in the first frame that has an image in flight, because the position check
        // below holds for that frame alone.
        if (firstFlight.empty() && !Flying().empty())
            firstFlight.push_back(
                Flying().front()->GetNode().GetComponent<Engine::RectTransform>()->AnchoredPosition());
    }
    EXPECT_EQ(Heard(), (std::vector<std::string>{"open sound", "collect sound"}));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].what, "open");
    EXPECT_EQ(log[1].what, "collect");
    EXPECT_DOUBLE_EQ(log[1].at - opened, 0.5);
    EXPECT_DOUBLE_EQ(log[2].at - log[1].at, 1.0);
    EXPECT_EQ(Gift()._giftText->_value, 40);
    // The reward leaves from the panel, on the canvas (the test's spread is 0): after its first
    // frame a flight has gone a quarter of the way (an eighth of a second of half a second).
    ASSERT_FALSE(firstFlight.empty());
    const Engine::Vector3 panel = CanvasOf(Gift()._giftPanel->Position());
    const Engine::Vector3 target = TargetOf(Master::LootType::Coins);
    EXPECT_NEAR(firstFlight[0].x, panel.x + (target.x - panel.x) * 0.25f, 1.0f);
    EXPECT_NEAR(firstFlight[0].y, panel.y + (target.y - panel.y) * 0.25f, 1.0f);
    // Coins are credited as the images land, so any still in the air get time to arrive before the
    // balance is read.
    Run(2);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 45);
    EXPECT_EQ(Vantorel::Scripts::GameData::Diamonds(), 0);
}

TEST_F(GiftControllerTest, DiamondsGoToTheDiamondBalance) {
    Build();
    Tick();
    Engine::Random::Script({0.9});
    Gift().Gift(1);
    Gift().OpenGift();
    // Long enough for the 0.5 s before collecting, the flights and the 1 s before closing.
    Run(4);
    EXPECT_EQ(Vantorel::Scripts::GameData::Diamonds(), 3);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 0);
}

TEST_F(GiftControllerTest, AKindOutsideTheCurrenciesFailsNamingTypeAfterTheLabelWasSet) {
    Build();
    Tick();
    try {
        // Called directly, without a gift shown or opened, since the configured gifts hold just
        // the types 0 and 1.
        Gift().CollectGift(static_cast<GiftType>(2), 25);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("type"), std::string::npos) << e.what();
    }
    // Pins the order inside the call: the label is set before the type is rejected, so it keeps 25
    // although nothing is paid.
    EXPECT_EQ(Gift()._giftText->_value, 25);
    // Longer than the collect delay, so a close event still waiting to fire would turn up in the
    // log as well.
    Run(2);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), 0);
    EXPECT_EQ(Vantorel::Scripts::GameData::Diamonds(), 0);
    EXPECT_TRUE(log.empty()) << "collected";
}

TEST_F(GiftControllerTest, ClosingWithoutOpeningCollectsNothing) {
    Build();
    Tick();
    Gift().Gift(1);
    Gift().CloseGift();
    Run(3);
    // The two entries are the showing and the closing. An "open" or "collect" in the 3 s after
    // closing would raise the count.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].what, "close");
    // The kind of gift is not scripted here, so the sum of both balances covers either one.
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins() + Vantorel::Scripts::GameData::Diamonds(), 0);
}

TEST_F(GiftControllerTest, AGiftShownAndNotOpenedIsLostWhenTheSceneReloads) {
    Build();
    Tick();
    Gift().Gift(4);
    // Without an amount to lose, the zero found after the reload would prove nothing.
    ASSERT_GT(Gift()._value, 0);
    // The request takes effect at the end of a frame, hence the tick before the new controller is
    // looked at.
    scene->RequestReload();
    Tick();
    Run(3);
    ASSERT_NE(GiftController::Instance, nullptr);
    EXPECT_EQ(Gift()._value, 0) << "the new scene's controller knows no gift";
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins() + Vantorel::Scripts::GameData::Diamonds(), 0);
}

} // namespace
} // namespace EconomyTest
