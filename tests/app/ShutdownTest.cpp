// Closing the program in order: on the recap of a won level it keeps what the recap's
// next-level button keeps (the rank, then the level moved on), once; nothing otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Audio.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RecapPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

/// The stored progress the recap's buttons write.
struct Stored {
    int Level = 0;
    int Rank = 0;
    int Division = 0;
    int Xp = 0;
    bool operator==(const Stored&) const = default;
};

void PrintTo(const Stored& s, std::ostream* out) {
    *out << "level " << s.Level << ", rank " << s.Rank << ", division " << s.Division << ", XP " << s.Xp;
}

Stored ReadStored() {
    return {Engine::Settings::GetInt("Level", 0), Engine::Settings::GetInt("Rank", 0),
            Engine::Settings::GetInt("Division", 0), Engine::Settings::GetInt("XP", 0)};
}

class ShutdownTest : public testing::Test {
public:
    /// A session on a fresh save, playing the first level.
    void Begin() {
        session.reset();
        Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
        GameConfig config = AppTest::ShippedConfig();
        config.AutoPlay = true;
        session = std::make_unique<GameSession>(config, 540, 960, 7, false);
        AppTest::Frames(*session, 30);
    }

    /// Ends the level with a score to turn into XP and runs until its recap is open (and, with
    /// buttons, until the XP gain is over and the buttons show).
    void OpenRecap(bool isWin, bool buttons = true) {
        parts().Data->AddScore(4000);
        // A won level's recap turns stars into XP.
        parts().Data->AddStars(20);
        parts().Board->GameOver(isWin);
        for (int i = 0; i < 600 && !parts().Recap->GetNode().ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
        ASSERT_TRUE(parts().Recap->GetNode().ActiveInHierarchy());
        if (!buttons) return;
        // After a win the buttons wait for the roulette to be stopped.
        for (int i = 0; i < 1200 && !parts().RecapButtons->ActiveInHierarchy(); ++i) {
            if (parts().RouletteStopButton->IsInteractable())
                AppTest::Tap(*session, parts().RouletteStopButton->GetNode());
            AppTest::Frames(*session, 1);
        }
        ASSERT_TRUE(parts().RecapButtons->ActiveInHierarchy());
    }

    /// What the first level's win stores when the player waits for the buttons and presses Next.
    Stored StoredByNext() {
        Begin();
        OpenRecap(true);
        AppTest::Tap(*session, parts().NextButton->GetNode());
        const Stored byButton = ReadStored();
        EXPECT_EQ(byButton.Level, 1);
        EXPECT_GT(byButton.Xp + byButton.Division + byButton.Rank, 0) << "the win gained no XP to compare";
        return byButton;
    }

    const GameSceneParts& parts() const { return session->Parts(); }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_F(ShutdownTest, ClosingOnAWonLevelsRecapStoresWhatItsNextButtonStores) {
    const Stored byButton = StoredByNext();

    // The same level, the same seed: closed instead of pressing Next.
    Begin();
    OpenRecap(true);
    EXPECT_EQ(ReadStored(), Stored{}) << "the recap stored before it was left";
    session->Shutdown();
    EXPECT_EQ(ReadStored(), byButton);
}

struct CloseCase {
    const char* name;
    std::function<void(ShutdownTest&, GameSession&)> before; // what happens before the close
    int level;                                               // the stored level afterwards
    bool rankKept;                                           // the rank and XP stay as they were
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ShutdownCases : public ShutdownTest, public testing::WithParamInterface<CloseCase> {};

const CloseCase CloseCases[] = {
    {"DuringPlay", [](ShutdownTest&, GameSession&) {}, 0, true},
    {"OnALostLevelsRecap", [](ShutdownTest& t, GameSession&) { t.OpenRecap(false); }, 0, true},
    {"AfterNextWasPressed",
     [](ShutdownTest& t, GameSession& s) {
         t.OpenRecap(true);
         AppTest::Tap(s, s.Parts().NextButton->GetNode());
     },
     1, false},
    {"InTheFrameNextWasPressed",
     [](ShutdownTest& t, GameSession& s) {
         t.OpenRecap(true);
         s.Parts().Recap->NextLevel();
     },
     1, false},
    {"Twice",
     [](ShutdownTest& t, GameSession& s) {
         t.OpenRecap(true);
         s.Shutdown();
     },
     1, false},
};

TEST_P(ShutdownCases, StoresTheWinOnceAndNothingElse) {
    const CloseCase& c = GetParam();
    Begin();
    c.before(*this, *session);
    const Stored before = ReadStored();
    session->Shutdown();
    const Stored after = ReadStored();
    EXPECT_EQ(after.Level, c.level);
    if (c.rankKept) {
        EXPECT_EQ(after.Rank, before.Rank);
        EXPECT_EQ(after.Division, before.Division);
        EXPECT_EQ(after.Xp, before.Xp);
    } else {
        EXPECT_EQ(after, before) << "stored again on closing";
    }
}

INSTANTIATE_TEST_SUITE_P(Close, ShutdownCases, testing::ValuesIn(CloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Closed before the XP count-up has ended: the XP it is counting is stored with the level move,
// as though the player had waited for the buttons.
struct CountUpCase {
    const char* name;
    int frames;  // frames run after the recap opens
    bool paused; // the window lost its focus first
};
void PrintTo(const CountUpCase& c, std::ostream* out) { *out << c.name; }

class ShutdownCountUp : public ShutdownTest, public testing::WithParamInterface<CountUpCase> {};

const CountUpCase CountUpCases[] = {
    {"AsTheRecapOpens", 0, false},    {"BeforeTheBarMoves", 15, false}, {"DuringTheFirstFill", 50, false},
    {"DuringTheNextFill", 90, false}, {"WhilePaused", 50, true},
};

TEST_P(ShutdownCountUp, StoresTheXpWithTheLevelMove) {
    const CountUpCase& c = GetParam();
    const Stored byButton = StoredByNext();

    Begin();
    OpenRecap(true, false);
    AppTest::Frames(*session, c.frames);
    if (c.paused) parts().Manager->Pause();
    ASSERT_FALSE(parts().Ranks->IsDirty()) << "the count-up had ended already";
    ASSERT_EQ(ReadStored(), Stored{});
    const size_t sounds = env.Sound().OneShots.size();
    const std::uint64_t frame = Engine::Time::FrameCount();
    session->Shutdown();
    EXPECT_EQ(ReadStored(), byButton);
    EXPECT_EQ(Engine::Time::FrameCount(), frame) << "closing ran the scene on to settle the count-up";
    // The level move clicks as the button does; the rest of the count-up is not heard.
    std::vector<std::string> heard;
    for (size_t i = sounds; i < env.Sound().OneShots.size(); ++i) heard.push_back(env.Sound().OneShots[i].ClipName);
    EXPECT_EQ(heard, std::vector<std::string>{"button"}) << "the count-up went on aloud after the close";
    EXPECT_NE(Master::Audio::Instance, nullptr) << "the sounds stay off after the close";
    EXPECT_EQ(Engine::Time::TimeScale(), c.paused ? 0.0f : 1.0f) << "closing changed the pause";
}

INSTANTIATE_TEST_SUITE_P(Close, ShutdownCountUp, testing::ValuesIn(CountUpCases),
                         [](const testing::TestParamInfo<CountUpCase>& info) { return std::string(info.param.name); });

} // namespace
