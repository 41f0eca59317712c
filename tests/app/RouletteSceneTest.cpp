// The roulette on the assembled recap: it spins after a win only, the recap's buttons wait for
// it, and stopping it pays the level's coins again (multiplier - 1) times, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/render/PictureLibrary.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/RouletteManager.h"
#include "game/economy/RouletteReward.h"
#include "game/progress/RecapPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Scripts::GameData;

// Plays a level to its end in a freshly built session and checks the roulette on the recap: when
// it appears, what stopping it pays, how its needle moves and when its dial is painted. End does
// the playing for the first three tests and leaves the recap open with its XP counted; the dial
// test only builds sessions, one after another, to see what the picture library keeps between
// them. The session must exist before parts() or Spinning() is used. Coins are looked at twice, as
// the saved purse and as the level's own gain.
class RouletteSceneTest : public testing::Test {
protected:
    // Plays the first level until the board is up, gains coins, ends it and runs until the
    // recap's XP is in.
    void End(bool isWin, int coins) {
        // Set before the session is built, and again on each call, so that every ending starts
        // from a purse of 100 whatever the one before it paid.
        Engine::Settings::SetInt("Coins", 100);
        // The old session goes first; assigning the new one directly would have both alive at
        // once, sharing statics such as GameData::Instance.
        session.reset();
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), 540, 960, 3, false);
        AppTest::Tap(*session, *parts().StartOverlay, 30);
        std::vector<int>& targets = parts().Goals->_currentTarget;
        std::fill(targets.begin(), targets.end(), 0);
        parts().Data->AddCoins(coins);
        parts().Board->GameOver(isWin);
        for (int i = 0; i < 300 && !parts().Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
        // A failed assertion leaves only this helper, and GoogleTest allows it only in a function
        // returning void.
        ASSERT_TRUE(parts().Recap->GetNode().ActiveInHierarchy());
        AppTest::Frames(*session, 400); // the XP bar has long filled
    }
    const GameSceneParts& parts() const { return session->Parts(); }
    // Both parts are needed: once stopped, the manager is disabled while its dial can still be on
    // view, until the buttons take its place.
    bool Spinning() const { return parts().Roulette->GetNode().ActiveInHierarchy() && parts().Roulette->Enabled(); }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_F(RouletteSceneTest, AfterAWinTheButtonsWaitForTheRouletteAndStoppingPaysOnce) {
    End(true, 30);
    // Read back instead of taken as 30, since the level may hold more coins than the ones added
    // here.
    const int levelCoins = GameData::Instance->GameCoins;
    ASSERT_GE(levelCoins, 30);
    EXPECT_TRUE(Spinning());
    EXPECT_FALSE(parts().RecapButtons->ActiveInHierarchy()) << "the XP is in but the roulette spins";

    AppTest::Tap(*session, parts().RouletteStopButton->GetNode());
    const int multiplier = parts().Roulette->GetMultiplier();
    EXPECT_FALSE(parts().Roulette->Enabled());
    EXPECT_FALSE(parts().RouletteStopButton->IsInteractable());
    // Called directly, because the button no longer reacts and a second tap would not get this
    // far.
    parts().RouletteReward->Stop(); // a second stop pays nothing more
    for (int i = 0; i < 600 && !parts().RecapButtons->ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
    EXPECT_TRUE(parts().RecapButtons->ActiveInHierarchy());
    EXPECT_FALSE(parts().Roulette->GetNode().ActiveInHierarchy()) << "the buttons take its place";
    EXPECT_EQ(parts().Roulette->GetMultiplier(), multiplier) << "frozen";
    // Two more seconds at 60 frames a second, so that a late or repeated payment would show in the
    // sums below.
    AppTest::Frames(*session, 120);
    // The level's coins are already in the purse when the roulette adds its share. With 30 coins
    // and a multiplier of 3 that is 100 + 30 + 30 * 2 = 190, and the level's gain reads 90. The
    // 100 from before are not multiplied.
    EXPECT_EQ(GameData::Coins(), 100 + levelCoins * multiplier);
    EXPECT_EQ(GameData::Instance->GameCoins, levelCoins * multiplier) << "the extra coins are coins gained";
}

TEST_F(RouletteSceneTest, AfterALossOrAWinWithoutCoinsThereIsNoRouletteAndTheButtonsShowOnceTheXpIsIn) {
    // Each case lacks just one of the two conditions: the loss has coins to multiply, the win has
    // none.
    for (const auto& [isWin, coins] : {std::pair{false, 30}, std::pair{true, 0}}) {
        SCOPED_TRACE(testing::Message() << (isWin ? "win" : "loss") << " with " << coins << " coins");
        End(isWin, coins);
        EXPECT_FALSE(parts().Roulette->GetNode().ActiveInHierarchy());
        EXPECT_TRUE(parts().RecapButtons->ActiveInHierarchy());
        EXPECT_EQ(GameData::Coins(), 100 + coins);
    }
}

TEST_F(RouletteSceneTest, TheNeedleSwingsAsTheTuningFileSays) {
    End(true, 10);
    const GameTuning& tuning = *AppTest::ShippedConfig().Tuning;
    const Roulette::RouletteManager& r = *parts().Roulette;
    EXPECT_FLOAT_EQ(r._cursorSpeed, tuning.RouletteSpeed);
    EXPECT_EQ(r._multiplierValues, tuning.RouletteThresholds);
    EXPECT_EQ(r._cursorRotation, tuning.RouletteAngles);
    // Checked first because the next line reads the middle value, which the curve has to reach at
    // half its time.
    ASSERT_EQ(tuning.RouletteSwing.size(), 3u);
    EXPECT_FLOAT_EQ(r._cursorCurve.Evaluate(0.5f), tuning.RouletteSwing[1]);
    // Every multiplier of the dial is under the needle at some moment of a swing.
    std::vector<bool> seen(GameTuning::RouletteSegments + 1, false);
    for (int i = 0; i < 240; ++i) {
        AppTest::Frames(*session, 1);
        // The multiplier itself is the index, so the vector has one slot more than the dial has
        // segments. The clamp keeps the index inside it; slot 0 is not looked at afterwards.
        seen[static_cast<size_t>(std::clamp(parts().Roulette->GetMultiplier(), 0, GameTuning::RouletteSegments))] =
            true;
    }
    for (int m = 1; m <= GameTuning::RouletteSegments; ++m) EXPECT_TRUE(seen[static_cast<size_t>(m)]) << "x" << m;
}

TEST_F(RouletteSceneTest, TheDialIsPaintedWhenFirstLookedUpAndAnewForOtherAngles) {
    using Engine::PictureLibrary;
    const GameConfig shipped = AppTest::ShippedConfig();
    auto build = [&](const GameConfig& config) {
        session.reset();
        session = std::make_unique<GameSession>(config, 540, 960, 3, false);
    };
    build(shipped);
    ASSERT_TRUE(PictureLibrary::Has("RouletteDial"));
    // Has to be asked before Find, as the lookup is what paints the picture.
    EXPECT_FALSE(PictureLibrary::HoldsPixels("RouletteDial")) << "built, not yet drawn";
    const std::uint64_t version = PictureLibrary::Version("RouletteDial");
    const Engine::Picture* dial = PictureLibrary::Find("RouletteDial");
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->width, 380);
    EXPECT_EQ(dial->height, 190);
    // A copy, because the builds below can replace the picture behind the pointer.
    const std::vector<std::uint32_t> shippedPixels = dial->pixels;

    build(shipped);
    EXPECT_EQ(PictureLibrary::Version("RouletteDial"), version) << "the same tuning keeps the dial";

    GameConfig other = shipped;
    // Copying the config copies only the pointer to its tuning, so the tuning is cloned before it
    // is changed; shipped stays as it was for the last build.
    auto tuning = std::make_shared<GameTuning>(*shipped.Tuning);
    tuning->RouletteThresholds[0] *= 0.5f;
    other.Tuning = tuning;
    build(other);
    // The version changes with the build itself, before anyone looks the new dial up.
    EXPECT_NE(PictureLibrary::Version("RouletteDial"), version);
    ASSERT_NE(PictureLibrary::Find("RouletteDial"), nullptr);
    EXPECT_NE(PictureLibrary::Find("RouletteDial")->pixels, shippedPixels) << "a wider first segment";

    build(shipped);
    ASSERT_NE(PictureLibrary::Find("RouletteDial"), nullptr);
    // Going back to the first tuning gives the same pixels again, so the dial depends on the
    // tuning and not on what was painted before.
    EXPECT_EQ(PictureLibrary::Find("RouletteDial")->pixels, shippedPixels);
}

} // namespace
