// The gift panel of the assembled scene: shown at the start of the level after a marked one,
// opened once, its amount added to the balance once; its kinds come from the tuning file.
#include <gtest/gtest.h>

#include <memory>

#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/economy/GiftController.h"
#include "game/flow/GameManager.h"
#include "game/progress/LevelMap.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Scripts::GameData;

// Reaches the gift panel as play would: Load() stores a level, says whether the player has just
// moved on, and builds a new session that decides whether to show the panel. The tests then tap
// the open button and either wait for the panel to close or press its close button, and compare
// the balance with the gift's _value. Starting balances are written to the settings before Load(),
// so that the new session begins with them.
class GiftSceneTest : public testing::Test {
protected:
    // A session at stored level, arrived there by the next-level action or not.
    void Load(int level, bool newLevel) {
        // Ends the old session before the new one is made. Assignment alone would build the new
        // scene while the old one was still alive, and both would share the static Instance
        // pointers.
        session.reset();
        Engine::Settings::SetInt("Level", level);
        // The flag is static and outlasts a session, so it is set on each load, also to false.
        Vantorel::LevelMap::LevelMap::NewLevel = newLevel;
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), 540, 960, 5, false);
        AppTest::Frames(*session, 2);
    }
    const GameSceneParts& parts() const { return session->Parts(); }
    bool Shown() const { return parts().GiftPanel->ActiveInHierarchy(); }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_F(GiftSceneTest, ShownAfterTheMarkedRecordOnlyWhenThePlayerMovedOn) {
    // Record 2 of the shipped list is marked: its gift opens at stored level 3.
    Load(3, true);
    EXPECT_TRUE(Shown());
    Load(3, false);
    EXPECT_FALSE(Shown()) << "a fresh start or a restart";
    Load(4, true);
    EXPECT_FALSE(Shown()) << "record 3 is not marked";
    // The record looked at is the one before the stored level: 2 for level 3 and 3 for level 4.
    // Level 0 has none before it, so no gift may show even with the flag set.
    Load(0, true);
    EXPECT_FALSE(Shown());
}

TEST_F(GiftSceneTest, AGiftNotOpenedIsLostWhenTheLevelIsRestartedAndDoesNotShowAgain) {
    Engine::Settings::SetInt("Coins", 50);
    Load(3, true);
    ASSERT_TRUE(Shown());
    parts().Manager->Restart();
    AppTest::Frames(*session, 120);
    EXPECT_FALSE(Shown()) << "the level strip has cleared the move to a new level";
    EXPECT_EQ(GameData::Coins(), 50);
    EXPECT_EQ(GameData::Diamonds(), 0);
}

TEST_F(GiftSceneTest, OpeningTwiceCollectsOnceAndThePanelClosesOverTheStartScreen) {
    Engine::Settings::SetInt("Coins", 50);
    Engine::Settings::SetInt("Diamonds", 5);
    Load(3, true);
    ASSERT_TRUE(Shown());
    const auto* gifts = parts().Gifts;
    const int value = gifts->_value;
    ASSERT_GT(value, 0);
    // The gift may be of either kind, so the checks below follow the one drawn. A value of 20 must
    // end as 70 coins and 5 diamonds, or as 50 coins and 25 diamonds.
    const bool coins = gifts->_gift.Type() == Vantorel::Gift::GiftType::Coins;

    AppTest::Tap(*session, parts().GiftOpenButton->GetNode());
    EXPECT_FALSE(parts().GiftOpenButton->IsInteractable()) << "the gift opens once";
    AppTest::Tap(*session, parts().GiftOpenButton->GetNode());
    for (int i = 0; i < 600 && Shown(); ++i) AppTest::Frames(*session, 1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(parts().StartOverlay->ActiveInHierarchy()) << "the level still waits to be started";
    // Runs on after the panel has closed, so that a reward still on its way, or one paid twice,
    // shows up in the balance.
    AppTest::Frames(*session, 120);
    EXPECT_EQ(GameData::Coins(), coins ? 50 + value : 50);
    EXPECT_EQ(GameData::Diamonds(), coins ? 5 : 5 + value);
}

TEST_F(GiftSceneTest, ClosingBeforeTheRewardLandsKeepsIt) {
    Engine::Settings::SetInt("Coins", 0);
    Load(3, true);
    AppTest::Tap(*session, parts().GiftOpenButton->GetNode());
    // Waits for the close button to appear and presses it at once, while the reward may still be
    // in flight.
    for (int i = 0; i < 300 && !parts().GiftCloseButton->GetNode().ActiveInHierarchy(); ++i)
        AppTest::Frames(*session, 1);
    AppTest::Tap(*session, parts().GiftCloseButton->GetNode());
    EXPECT_FALSE(Shown());
    AppTest::Frames(*session, 120);
    // Both balances start at 0, so their sum must equal the value whichever kind was given.
    EXPECT_EQ(GameData::Coins() + GameData::Diamonds(), parts().Gifts->_value);
}

TEST_F(GiftSceneTest, TheKindsAndDelaysAreTheTuningFilesAndGrowWithTheLevel) {
    Load(3, true);
    const GameTuning& tuning = *AppTest::ShippedConfig().Tuning;
    const auto* gifts = parts().Gifts;
    ASSERT_EQ(gifts->_gifts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The position in the list is also the number of the gift's type, so the tuning's list
        // must keep the order of GiftType.
        EXPECT_EQ(static_cast<size_t>(gifts->_gifts[i].Type()), i);
        EXPECT_EQ(gifts->_gifts[i]._value, tuning.Gifts[i]._value);
        EXPECT_EQ(gifts->_gifts[i]._multiplier, tuning.Gifts[i]._multiplier);
        // Later levels give more, up to the limit: the bonus grows while it applies.
        const Vantorel::Gift::GiftItem& g = tuning.Gifts[i];
        EXPECT_GT(g._extraMinLevel, 0);
        EXPECT_GT(g._extraPerLevel.x, 0);
    }
    EXPECT_FLOAT_EQ(gifts->_openDelay, tuning.GiftOpenSeconds);
    EXPECT_FLOAT_EQ(gifts->_collectDelay, tuning.GiftCollectSeconds);
}

// While the lid pops nothing is shown as won; the amount counts up once it is collected.
TEST_F(GiftSceneTest, TheAmountShowsOnlyOnceCollected) {
    Load(3, true);
    ASSERT_TRUE(Shown());
    Engine::Node& amount = *parts().GiftPanel->Find("Card/Amount");
    Engine::Node& plus = *amount.Find("Plus");
    auto* value = amount.Find("Value")->GetComponent<Engine::Text>();
    AppTest::Tap(*session, parts().GiftOpenButton->GetNode());
    ASSERT_TRUE(amount.ActiveInHierarchy());
    EXPECT_FALSE(plus.ActiveInHierarchy());
    EXPECT_EQ(value->GetText(), "");
    for (int i = 0; i < 300 && !parts().GiftCloseButton->GetNode().ActiveInHierarchy(); ++i) {
        AppTest::Frames(*session, 1);
        // Checked on every frame of the wait, because the text must stay empty right up to the
        // frame in which the plus sign appears.
        if (!plus.ActiveInHierarchy()) {
            EXPECT_EQ(value->GetText(), "") << "frame " << i;
        }
    }
    EXPECT_TRUE(plus.ActiveInHierarchy());
    // Gives the count time to reach its end; read sooner, the text could show a number on the way
    // to the full value.
    AppTest::Frames(*session, 60);
    EXPECT_EQ(value->GetText(), std::to_string(parts().Gifts->_value));
}

} // namespace
