// Priced boosters: a button is pressable only while the coins cover its price and the launcher
// would start it; a press pays and then starts it; a refused booster never costs a coin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/bot/BotRun.h"
#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BlockShape.h"
#include "game/economy/GameData.h"
#include "game/economy/QuickShopItem.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterBooster.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Scripts::GameData;

// The moment of the press.
enum class Moment {
    BeforePlay,    // no piece loaded: the launcher refuses every shape booster
    Ready,         // a piece waits in the launcher
    DuringBooster, // another booster is running
    DuringFlight,  // a shot is flying
};

// The flag starts is the expected answer to three questions: whether the button is pressable,
// whether the price is taken and whether the booster runs.
struct PressCase {
    const char* name;
    ShooterBooster booster;
    Moment moment;
    int coins;
    bool starts;
};

class BoosterPrice : public testing::TestWithParam<PressCase> {
protected:
    // As a fixture member the environment is ready before the test body stores any setting, and it
    // outlives the session, which is local to the body.
    TestSupport::GameTestEnvironment env;
};

TEST_P(BoosterPrice, PaysOnlyForABoosterThatStarts) {
    const PressCase& c = GetParam();
    // Stored before the session is built, so that the game starts with this balance.
    Engine::Settings::SetInt("Coins", c.coins);
    GameSession session(AppTest::ShippedConfig(), 540, 960, 3, false);
    const GameSceneParts& parts = session.Parts();
    AppTest::Frames(session, 2);
    const int price = AppTest::ShippedConfig().Tuning->BoosterPrices[static_cast<size_t>(c.booster)];
    // Without the tap on the start overlay no piece is loaded, which is the state that BeforePlay
    // needs. The other moments get half a second after the tap for a piece to reach the launcher.
    if (c.moment != Moment::BeforePlay) {
        AppTest::Tap(session, *parts.StartOverlay);
        AppTest::Frames(session, 30);
    }
    Shooter& launcher = *parts.Launcher;
    int coins = c.coins;
    if (c.moment == Moment::DuringBooster) {
        // The rotation sequence turns the launcher's enabled flag off in its first step, so
        // CanUseShapeBooster refuses at once, with no frame in between.
        launcher.RotateLeft();
        ASSERT_FALSE(launcher.CanUseShapeBooster());
        // A press in the same frame, before the button has seen the launcher refuse.
        parts.Boosters[static_cast<size_t>(c.booster)]->Use();
        EXPECT_EQ(GameData::Coins(), coins);
        // One frame lets the button take up the launcher's refusal before its pressable state is
        // read below.
        AppTest::Frames(session, 1);
    }
    if (c.moment == Moment::DuringFlight) {
        launcher.Shoot();
        AppTest::Frames(session, 2);
        ASSERT_FALSE(launcher.CanUseShapeBooster());
    }
    BoosterButton& button = *parts.Boosters[static_cast<size_t>(c.booster)];
    const bool pressable = button.GetNode().GetComponent<Engine::Button>()->IsInteractable();
    EXPECT_EQ(pressable, c.starts);
    BlockShape* shape = launcher.CurrentShape();
    // The angle is read before the press, to compare with the one after it. Before play there is
    // no shape, and the comparison is skipped.
    const float before = shape ? shape->GetNode().EulerAngles().z : 0;
    // Use is called even when the button is not pressable, so the refusal is tested in Use itself
    // and not only in the button's state.
    button.Use();
    AppTest::Frames(session, 20);
    // At a price of 40, a balance of 100 drops to 60 when the booster starts; a balance of 39
    // stays at 39.
    EXPECT_EQ(GameData::Coins(), c.starts ? coins - price : coins);
    // The cases that start are all RotateRight, so a changed z angle shows that the paid booster
    // really ran.
    if (c.starts && shape) {
        EXPECT_NE(shape->GetNode().EulerAngles().z, before);
    }
}

// The balances 40 and 39 lie on either side of the price limit: the first is spent down to 0, the
// second is refused. RefusedBeforePlay has the booster and the coins of ReadyAndCovered, so only
// the moment can make the difference.
INSTANTIATE_TEST_SUITE_P(
    Presses, BoosterPrice,
    testing::Values(PressCase{"ReadyAndCovered", ShooterBooster::RotateRight, Moment::Ready, 100, true},
                    PressCase{"ExactlyThePrice", ShooterBooster::RotateRight, Moment::Ready, 40, true},
                    PressCase{"ShortByOne", ShooterBooster::RotateRight, Moment::Ready, 39, false},
                    PressCase{"RefusedBeforePlay", ShooterBooster::RotateRight, Moment::BeforePlay, 100, false},
                    PressCase{"RefusedWhileAnotherRuns", ShooterBooster::SwapBubbles, Moment::DuringBooster, 100,
                              false},
                    PressCase{"RefusedDuringAShot", ShooterBooster::Randomize, Moment::DuringFlight, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoosterPrices, EveryButtonShowsItsPriceAndFollowsTheCoins) {
    TestSupport::GameTestEnvironment env;
    Engine::Settings::SetInt("Coins", 60);
    GameSession session(AppTest::ShippedConfig(), 540, 960, 3, false);
    AppTest::Frames(session, 2);
    AppTest::Tap(session, *session.Parts().StartOverlay);
    AppTest::Frames(session, 30);
    const GameTuning& tuning = *AppTest::ShippedConfig().Tuning;
    for (const BoosterDefinition& d : ShooterBoosters()) {
        // Names the booster in the output of a failed check, since all of them share this loop.
        SCOPED_TRACE(d.TuningKey);
        BoosterButton& button = *session.Parts().Boosters[static_cast<size_t>(d.Id)];
        ASSERT_NE(button._quickBuy, nullptr);
        const int price = tuning.BoosterPrices[static_cast<size_t>(d.Id)];
        EXPECT_GT(price, 0);
        // The cost that the shop item holds and the text it shows are checked separately, because
        // either could differ from the tuning.
        EXPECT_EQ(button._quickBuy->_cost, price);
        EXPECT_EQ(button._quickBuy->_costText->GetText(), std::to_string(price));
        // A price equal to the balance still counts as affordable.
        EXPECT_EQ(button.IsAffordable(), price <= 60);
    }
    // The balance goes from 60 to 160, which must cover every price, and then to 0, which covers
    // none because each price is above zero. No frame runs in between, so the buttons must follow
    // the coins at once.
    GameData::Instance->AddCoins(100);
    for (BoosterButton* button : session.Parts().Boosters) EXPECT_TRUE(button->IsAffordable());
    GameData::Instance->AddCoins(-160);
    for (BoosterButton* button : session.Parts().Boosters) EXPECT_FALSE(button->IsAffordable());
}

} // namespace

namespace {

// The bot pays for every booster it taps and never runs the balance below zero.
TEST(BotBoosterPurchases, EveryTapIsPaidAndTheBalanceStaysCovered) {
    TestSupport::GameTestEnvironment env;
    Engine::Settings::SetInt("Coins", 300);
    GameSession session(AppTest::ShippedConfig(), 540, 960, 11, true);
    BotRunOptions options;
    options.Levels = 6;
    int lowest = 300;
    // Samples the balance each time a level is reported, not at each purchase; the comparison of
    // taps with purchases below covers the single taps.
    options.OnLevel = [&](const LevelResult&) { lowest = std::min(lowest, GameData::Coins()); };
    const BotRunResult result = RunBot(session, options);
    ASSERT_FALSE(result.Failed) << result.Failure;
    int bought = 0;
    for (const LevelResult& level : result.Levels) {
        EXPECT_EQ(level.Boosters, level.BoostersBought) << "a tap the coins did not pay for";
        // Uses 40 as the least a booster can cost: three bought in a level must have taken at
        // least 120 coins.
        EXPECT_GE(level.CoinsSpent, 40 * level.BoostersBought);
        bought += level.BoostersBought;
    }
    // Without a purchase the checks in the loop would pass with nothing to compare.
    EXPECT_GT(bought, 0) << "with coins to spend the bot uses boosters";
    EXPECT_GE(lowest, 0);
}

} // namespace
