// The assembled game scene: every manager there and wired, and the controls doing what a
// player expects when pressed.
#include <gtest/gtest.h>

#include <cmath>

#include "app/session/GameSession.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BlockShape.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/economy/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"
#include "game/presentation/SettingButton.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/progress/RecapPanel.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

// Plays the assembled scene through its controls, with the bot switched off. Tests advance the
// session with AppTest::Frames, press with AppTest::Tap, and read the outcome from parts(), the
// managers' Instance pointers, the time scale and the stored settings. Tests that need a loaded
// piece or a running level call StartPlay() first, and those that use the pause panel's buttons
// pause the game before tapping them. Time scale, settings and Instance pointers live outside the
// session object, so the environment member has to surround it.
class GameSceneTest : public testing::Test {
protected:
    // Must stay above session: members are constructed in the order they are declared, and the
    // session builds its scene in its constructor, so the environment has to be in place by then.
    TestSupport::GameTestEnvironment env;
    GameSession session{AppTest::ShippedConfig(), 540, 960, 3, false};
    const GameSceneParts& parts() const { return session.Parts(); }

    void StartPlay() {
        AppTest::Tap(session, *parts().StartOverlay);
        // The first piece slides into the launcher.
        AppTest::Frames(session, 30);
    }
};

TEST_F(GameSceneTest, EveryManagerIsThereAndWired) {
    AppTest::Frames(session, 1);
    EXPECT_EQ(Master::GameManager::Instance, parts().Manager);
    EXPECT_EQ(BubbleManager::Instance, parts().Board);
    EXPECT_EQ(Vantorel::Scripts::GameData::Instance, parts().Data);
    ASSERT_NE(Master::LootManager::Instance, nullptr);
    ASSERT_NE(Master::TextManager::Instance, nullptr);
    ASSERT_NE(Master::Audio::Instance, nullptr);
    ASSERT_NE(Helper::GameUtils::Instance, nullptr);

    EXPECT_EQ(parts().Board->_shooter, parts().Launcher);
    EXPECT_EQ(parts().Board->_challenge, parts().Goals);
    EXPECT_EQ(parts().Manager->_challenge, parts().Goals);
    EXPECT_EQ(parts().Manager->_bubbleManager, parts().Board);
    ASSERT_NE(parts().Manager->_levelLayout, nullptr) << "the first level's layout was not copied";

    // Every kind of loot has its look and a counter to fly to; every text style a label.
    for (Master::LootType type : {Master::LootType::Coins, Master::LootType::Diamonds, Master::LootType::Stars}) {
        // The record is found by loot type and then checked for the three things used by a flight:
        // where it goes, what it looks like and its particles.
        const Master::LootAnimator* record = Master::LootManager::Instance->FindAnimator(type);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->_target, nullptr);
        EXPECT_FALSE(record->_sprite.empty());
        EXPECT_NE(record->_particles, nullptr);
    }
    for (const Master::TextAnimator& style : Master::TextManager::Instance->_textAnimators)
        EXPECT_NE(style._template, nullptr);

    // The goals cover every colour slot and every difficulty.
    EXPECT_EQ(parts().Goals->_challengeRanges.size(), 7u);
    EXPECT_EQ(parts().Goals->_challengeSprites.size(), 7u);
    EXPECT_EQ(parts().Goals->_challengeColors.size(), 7u);
    EXPECT_EQ(parts().Goals->_difficultyMultiplier.size(), 3u);
    EXPECT_EQ(parts().Goals->_difficultyChallenges.size(), 3u);

    // The three switches drive the sound.
    EXPECT_NE(Master::Audio::Instance->_musicButton, nullptr);
    EXPECT_NE(Master::Audio::Instance->_soundButton, nullptr);
    EXPECT_NE(Master::Audio::Instance->_hapticsButton, nullptr);

    // One booster button per booster, each bound to the launcher.
    ASSERT_EQ(parts().Boosters.size(), 6u);
    for (BoosterButton* button : parts().Boosters) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->_shooter, parts().Launcher);
    }

    // Seven rank displays, the last without divisions, each with the five marks by name.
    ASSERT_NE(parts().Ranks, nullptr);
    Engine::Node* ranks = parts().Ranks->_ranks;
    ASSERT_NE(ranks, nullptr);
    ASSERT_EQ(ranks->ChildCount(), 7);
    for (int r = 0; r < 7; ++r) {
        auto* manager = ranks->Child(r)->GetComponent<Vantorel::Ranks::RankManager>();
        ASSERT_NE(manager, nullptr);
        // True for ranks 0 to 5 and false for rank 6, in line with the tuning file, where the last
        // rank has no division numbers.
        EXPECT_EQ(manager->HasDivisions(), r < 6);
        // The marks are looked up by node name, so renaming one in the scene breaks the lookup.
        // The last rank must have them too, although it reports no divisions.
        for (const char* mark : {"V", "IV", "III", "II", "I"})
            EXPECT_NE(manager->_divisions->Find(mark), nullptr) << mark;
    }
}

TEST_F(GameSceneTest, TheStartControlBeginsPlay) {
    AppTest::Frames(session, 5);
    ASSERT_TRUE(parts().StartOverlay->ActiveInHierarchy());
    // Checked before the tap so that the later CanShoot check proves the tap made the difference.
    EXPECT_FALSE(parts().Launcher->CanShoot);

    StartPlay();
    EXPECT_FALSE(parts().StartOverlay->ActiveInHierarchy());
    EXPECT_TRUE(parts().Launcher->CanShoot);
    EXPECT_NE(parts().Launcher->CurrentShape(), nullptr);
    EXPECT_NE(parts().Launcher->NextShape(), nullptr);
    EXPECT_FALSE(parts().Goals->_currentTypes.empty()) << "no goals were set";
    EXPECT_GT(static_cast<int>(parts().Board->GetAllBubbles().size()), 0);
}

TEST_F(GameSceneTest, PauseStopsTimeAndResumeStartsItAgain) {
    StartPlay();
    AppTest::Tap(session, parts().PauseButton->GetNode());
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(parts().PausePanel->ActiveInHierarchy());

    // Presses on the panel never aim the launcher behind it.
    EXPECT_FALSE(parts().Launcher->IsAiming());
    // This tap is handled while the time scale is 0, so the resume button must not depend on
    // scaled time. If it did, a paused game could not be left.
    AppTest::Tap(session, parts().ResumeButton->GetNode());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(parts().PausePanel->ActiveInHierarchy());
    EXPECT_FALSE(parts().Launcher->IsAiming());
}

TEST_F(GameSceneTest, APauseOverTheRecapCanBeResumed) {
    StartPlay();
    parts().Board->GameOver(false);
    // Polls frame by frame because the recap opens some time after the game is over. The loop
    // gives up after 600 frames, and the assertion below then stops the test.
    for (int i = 0; i < 600 && !parts().Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(session, 1);
    ASSERT_TRUE(parts().Recap->GetNode().ActiveInHierarchy());
    // The window loses the focus while the recap is open.
    parts().Manager->Pause();
    AppTest::Frames(session, 1);
    // The pause panel has to lie above the open recap for this press to reach the button.
    // Otherwise the time scale would stay at 0 and the player would be stuck.
    AppTest::Tap(session, parts().ResumeButton->GetNode());
    EXPECT_EQ(Engine::Time::TimeScale(), 1) << "the resume button is hidden under the recap";
    EXPECT_FALSE(parts().PausePanel->ActiveInHierarchy());
}

TEST_F(GameSceneTest, TheMusicSwitchIsStoredAndStopsTheMusic) {
    StartPlay();
    AppTest::Tap(session, parts().PauseButton->GetNode());
    auto* music = session.Scene().FindFirst<Engine::MusicSource>();
    ASSERT_NE(music, nullptr);
    // A new player hears music: the switch is on until pressed.
    EXPECT_TRUE(music->Enabled());
    // The music plays although nothing is stored yet, which shows that a missing key is read as
    // on.
    EXPECT_FALSE(Engine::Settings::HasKey("Music"));

    Engine::Node& musicSwitch = Master::Audio::Instance->_musicButton->GetNode();
    AppTest::Tap(session, musicSwitch);
    // The default of -1 tells a missing key from a stored 0, so this passes only if the press
    // really wrote the setting.
    EXPECT_EQ(Engine::Settings::GetInt("Music", -1), 0);
    EXPECT_FALSE(music->Enabled());
    AppTest::Tap(session, musicSwitch);
    EXPECT_EQ(Engine::Settings::GetInt("Music", -1), 1);
    EXPECT_TRUE(music->Enabled());

    // The sound switch is separate.
    AppTest::Tap(session, Master::Audio::Instance->_soundButton->GetNode());
    EXPECT_EQ(Engine::Settings::GetInt("Sound", -1), 0);
    EXPECT_EQ(Engine::Settings::GetInt("Music", -1), 1);
}

TEST_F(GameSceneTest, ARestartFromThePausePanelPlaysOnUnfrozen) {
    StartPlay();
    AppTest::Tap(session, parts().PauseButton->GetNode());
    // Read just before the press, so that the count below shows exactly one rebuild: a restart
    // that built the scene twice would give builds + 2.
    const int builds = session.Scene().BuildCount();
    Engine::Node* restart = parts().PausePanel->Find("Card/Restart");
    ASSERT_NE(restart, nullptr);
    AppTest::Tap(session, *restart);
    EXPECT_EQ(session.Scene().BuildCount(), builds + 1);
    // The press came while time stood still. The time scale is static and would outlast the old
    // scene, so the restart has to set it back to 1 or the new level would start frozen.
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_TRUE(parts().StartOverlay->ActiveInHierarchy());
}

TEST_F(GameSceneTest, ABoosterButtonWorksOnlyWhileTheLauncherAllowsIt) {
    AppTest::Frames(session, 2);
    // The enum value is used as the index, so the buttons must be kept in the order of
    // ShooterBooster.
    BoosterButton* rotate = parts().Boosters[static_cast<size_t>(ShooterBooster::RotateRight)];
    auto* button = rotate->GetNode().GetComponent<Engine::Button>();
    // Coins enough for the turn's price.
    parts().Data->AddCoins(500);
    // With the coins already added, the price cannot be what holds the button back. That leaves
    // the launcher, which has no piece to turn yet.
    EXPECT_FALSE(button->IsInteractable()) << "no piece is loaded before play";

    StartPlay();
    ASSERT_TRUE(button->IsInteractable());
    Engine::Node& piece = parts().Launcher->CurrentShape()->GetNode();
    const float before = piece.EulerAngles().z;
    AppTest::Tap(session, rotate->GetNode(), 20);
    // A turn to the right lowers z, and the angle may wrap round. From 30 to 300 gives 30 - 300 +
    // 720 = 450, and 450 modulo 360 is 90. Adding 720 keeps the value positive, because fmod takes
    // the sign of its first argument.
    const float turned = std::fmod(before - piece.EulerAngles().z + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 90.0f, 0.5f);
    EXPECT_FALSE(parts().Launcher->IsAiming()) << "a press on a booster must not aim";
}

TEST_F(GameSceneTest, RewardsFlyToTheirCountersAtAnyWindowShape) {
    // The spot a flight aims at (the counter's world position through the canvas helper) must be
    // the counter's own place on the canvas, also after the window changes shape.
    for (Engine::Vector2Int size :
         {Engine::Vector2Int{540, 960}, Engine::Vector2Int{900, 960}, Engine::Vector2Int{540, 1300}}) {
        // The same session is resized rather than made anew. Width over height goes from 0.56 to
        // 0.94 and then to 0.42, so both a wider and a taller window than the first are tried.
        session.SetFrameSize(size.x, size.y);
        // The layout gets two frames to follow the new size before positions are read; measuring
        // at once could compare places from the old shape.
        AppTest::Frames(session, 2);
        for (Master::LootType type : {Master::LootType::Coins, Master::LootType::Stars}) {
            const Engine::RectTransform* counter = Master::LootManager::Instance->FindAnimator(type)->_target;
            const Engine::Vector3 aimed =
                Helper::GameUtils::Instance->WorldToCanvasPosition(counter->GetNode().Position());
            const Engine::Vector2 actual = counter->CanvasPosition();
            EXPECT_NEAR(aimed.x, actual.x, 2) << size.x << "x" << size.y;
            EXPECT_NEAR(aimed.y, actual.y, 2) << size.x << "x" << size.y;
        }
    }
}

} // namespace
