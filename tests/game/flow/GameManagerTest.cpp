/*
 * Runs the game manager through a level's life in a real board scene: picking a record, starting
 * play, finishing into the recap, pausing, and reloading for the next level. `Make` stores the
 * options and creates the fixture, which calls `Customize` on each scene build, so a reload
 * replaces the components and the fixture's pointers to them. Tests write the settings before
 * `Make`, because the manager picks its record while the scene is created. Events and delays then
 * move on only as `Tick` runs frames. The manager's events, the recap's results, the recorded
 * sounds and the analytics reports are what the tests compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/BoardAssembly.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ISoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/ui/PointerEventData.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/UpgradePanel.h"
#include "game/flow/EventsCallback.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStarter.h"
#include "game/flow/LevelLoader.h"
#include "game/presentation/Audio.h"
#include "game/progress/LevelMap.h"
#include "game/progress/RecapPanel.h"
#include "tests/support/GameTestEnvironment.h"
#include "tests/support/SceneFixture.h"

using Master::GameManager;
using Vantorel::LevelMap::LevelDifficulty;
using Vantorel::LevelMap::LevelList;
using Vantorel::LevelMap::LevelPopup;
using Vantorel::LevelMap::LevelType;
using Vantorel::Scripts::GameData;

namespace {

// What the recap was told: each result, when it first opened and whether it was shown then.
struct RecapLog {
    std::vector<bool> Results;
    // Game time of the first recap event, with -1 for none yet.
    double OpenedAt = -1;
    bool ActiveWhenFinished = false;
};

// A level list of `count` records; record i has difficulty i mod 3 and (when withLayouts) a
// one-row layout of 3 + i mod 4 anchors named "Layout i".
std::shared_ptr<LevelList> MakeList(int count, int skip, int start, const BoardTemplates& templates, bool withLayouts) {
    auto list = std::make_shared<LevelList>();
    // Once the stored level passes the last record, the list repeats from this index, so the first
    // `skip` records are played only once.
    list->_skipLevels = skip;
    list->_startLevel = start;
    for (int i = 0; i < count; ++i) {
        Vantorel::LevelMap::LevelData record;
        record.Difficulty = static_cast<LevelDifficulty>(i % 3);
        if (withLayouts) {
            Vantorel::LevelMap::LevelLayout layout{.Columns = 8, .Rows = 1};
            for (int c = 0; c < 3 + i % 4; ++c)
                layout.Cells.push_back({.Column = c, .Row = 0, .Color = BubbleColor::Blue, .Sticky = true});
            record.Template = CreateLayoutTemplate(layout, templates);
            // The name carries the record's index, so a test can tell from the copied node which
            // record was picked.
            record.Template->SetName("Layout " + std::to_string(i));
        }
        list->_levels.push_back(record);
    }
    return list;
}

// The game manager in the real board scene, with game data, goals, audio, a recap under
// `_recapPanel` and every event written down in order.
class FlowTest : public testing::Test {
protected:
    struct Options {
        int records = 10;
        int skip = 3;
        // -1 leaves the choice to the stored level, while an index from 0 up forces that record.
        int start = -1;
        bool layouts = true;
        bool autoPlay = false;
        // In both delay pairs the first number is the wait in seconds after a win and the second
        // after a loss. `pre` runs from the finish to the win or loss event, and `post` from there
        // to the recap.
        Engine::Vector2 pre{0, 0};
        Engine::Vector2 post{0, 0};
        /// Fills the upgrades node (before the game manager wakes).
        std::function<void(Engine::Scene&, Engine::Node&)> upgrades;
    };

    // The options are stored before the fixture is created, because `Customize` reads them while
    // the scene is being built.
    void Make(Options options) {
        _options = options;
        SceneFixtureOptions fixtureOptions;
        fixtureOptions.Customize = [this](SceneFixture& f) { Customize(f); };
        _fixture = std::make_unique<SceneFixture>(fixtureOptions);
    }

    // Works through `f` and not `_fixture`, which is still unassigned during the first build. The
    // manager comes last because its fields point at the challenge, the recap and the upgrades
    // made before it.
    void Customize(SceneFixture& f) {
        Engine::Scene& scene = f.GetScene();
        // Made once, from the first build's templates, and kept across reloads as the game does.
        if (!list) list = MakeList(_options.records, _options.skip, _options.start, f.Templates(), _options.layouts);
        data = scene.CreateNode("GameData").AddComponent<GameData>();
        audio = scene.CreateNode("Audio").AddComponentWith<Master::Audio>([](Master::Audio& a) {
            // Pressing a button, pausing and starting play are heard through this clip, and the
            // tests count those one-shots.
            a._buttonSound.Clip = Engine::AudioClip::Create("button", 8000, 1, std::vector<float>(8, 0.1f));
            a._buttonSound.Volume = 1;
        });
        Engine::Node& goals = scene.CreateNode("Goals");
        Engine::Node& grid = scene.CreateNode("Grid", &goals);
        scene.CreateNode("Row 0", &grid);
        scene.CreateNode("Row 1", &grid);
        challenge = goals.AddComponentWith<Challenge>([&](Challenge& c) {
            // Target = stored level x difficulty factor, so a test reads both back.
            c._challengeRanges.assign(
                BubbleColorCount,
                {.ExtraStartingLevel = 100000, .ExtraPerLevel = {1, 100000}, .MaxLimit = {100000, 0}});
            // Indexed by difficulty, so the second one, Hard, doubles the target.
            c._difficultyMultiplier = {1, 2, 3};
            c._difficultyChallenges = {1, 1, 1};
            c._challengeGrid = &grid;
        });
        Engine::Node& recapRoot = scene.CreateNode("RecapRoot");
        Engine::Node& recapNode = scene.CreateNode("Recap", &recapRoot);
        // Starts hidden, so a test can see that finishing shows the panel before telling it the
        // result.
        recapNode.SetActive(false);
        recap = recapNode.AddComponent<Vantorel::Recaps::RecapPanel>();
        // A reload starts with an empty log, so a result found afterwards belongs to the new
        // scene.
        recapLog = RecapLog{};
        // Whichever of the recap's events comes first marks the moment it was told.
        auto opened = [this] {
            if (recapLog.OpenedAt < 0) recapLog.OpenedAt = Engine::Time::Now();
            // Looks at the whole chain of parents, so both the recap and the root handed to the
            // manager must be active.
            recapLog.ActiveWhenFinished = recap->GetNode().ActiveInHierarchy();
        };
        recap->_onFinish.AddListener(opened);
        // `opened` is captured by value because the local is gone when `Customize` returns, long
        // before the event is raised.
        recap->_onWin.AddListener([this, opened] {
            opened();
            recapLog.Results.push_back(true);
        });
        recap->_onLose.AddListener([this, opened] {
            opened();
            recapLog.Results.push_back(false);
        });
        levels = &scene.CreateNode("Levels");
        Engine::Node& upgrades = scene.CreateNode("Upgrades");
        if (_options.upgrades) _options.upgrades(scene, upgrades);
        manager = scene.CreateNode("GameManager").AddComponentWith<GameManager>([&](GameManager& m) {
            m._autoPlay = _options.autoPlay;
            m._challenge = challenge;
            m._bubbleManager = &f.Board();
            m._levels = levels;
            // The same list object goes to the manager of each rebuilt scene, so record indices
            // and templates stay comparable after a reload.
            m._levelList = list;
            m._recapPanel = &recapRoot;
            m._upgrades = &upgrades;
            m._preFinishDelay = _options.pre;
            m._postFinishDelay = _options.post;
            // Builds a listener that appends its event's name. `events` is not cleared on a
            // reload, so counts run on unless a test clears them.
            auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
            m._onLevelStart.AddListener(note("start"));
            m._onLevelPlay.AddListener(note("play"));
            m._onLevelFinish.AddListener(note("finish"));
            m._onLevelComplete.AddListener(note("complete"));
            m._onLevelFail.AddListener(note("fail"));
            m._onLevelLateFinish.AddListener(note("late"));
            m._onPause.AddListener(note("pause"));
            m._onResume.AddListener(note("resume"));
        });
    }

    Engine::Scene& Scene() { return _fixture->GetScene(); }
    // Runs `frames` frames of `seconds` each, so `Tick(0.1f, 10)` is ten frames and one second of
    // real time, or no game time while paused.
    void Tick(float seconds = 0.1f, int frames = 1) {
        for (int i = 0; i < frames; ++i) Scene().Tick(seconds);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name;
        return n;
    }

    TestSupport::GameTestEnvironment env;
    Options _options;
    std::shared_ptr<LevelList> list;
    // Declared after the environment and the list, so the scene is torn down while both still
    // exist.
    std::unique_ptr<SceneFixture> _fixture;
    // These pointers refer to components of the current scene. `Customize` sets them again on a
    // reload, so a copy taken earlier would dangle.
    GameData* data = nullptr;
    Master::Audio* audio = nullptr;
    Challenge* challenge = nullptr;
    Vantorel::Recaps::RecapPanel* recap = nullptr;
    RecapLog recapLog;
    Engine::Node* levels = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::string> events;
};

struct SelectionCase {
    // `stored` is the saved level, `start` the override or -1, and `record` the index expected to
    // be played.
    int stored;
    int start;
    int record;
};

class LevelSelection : public FlowTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(LevelSelection, CopiesTheRecordLayoutUnderLevels) {
    const SelectionCase c = GetParam();
    Engine::Settings::SetInt("Level", c.stored);
    Make({.records = 10, .skip = 3, .start = c.start});
    EXPECT_EQ(GameManager::Instance, manager);
    ASSERT_NE(manager->_levelLayout, nullptr);
    EXPECT_EQ(manager->_levelLayout->Name(), "Layout " + std::to_string(c.record));
    // The copy waits under the levels node until `Play` hands it to the board.
    EXPECT_EQ(manager->_levelLayout->Parent(), levels);
    EXPECT_EQ(manager->_levelData.Template, list->_levels[static_cast<size_t>(c.record)].Template);
    ASSERT_NE(manager->_levelLayout->GetComponent<BubbleArea>(), nullptr);
    // The copy is live; the record's template stays outside the scene.
    EXPECT_EQ(manager->_levelLayout->GetScene(), &Scene());
    EXPECT_EQ(list->_levels[static_cast<size_t>(c.record)].Template->GetScene(), nullptr);
}

// Ten records with three skipped leave a loop over records 3 to 9, seven long. Level 10 is the
// first past the end and plays 3, level 16 plays 9, and level 17 is back at 3.
INSTANTIATE_TEST_SUITE_P(Table, LevelSelection,
                         testing::Values(SelectionCase{0, -1, 0}, SelectionCase{9, -1, 9}, SelectionCase{10, -1, 3},
                                         SelectionCase{16, -1, 9}, SelectionCase{17, -1, 3},
                                         // The override wins whatever the stored level.
                                         SelectionCase{0, 4, 4}, SelectionCase{17, 4, 4},
                                         // A broken store's negative level plays the first record.
                                         SelectionCase{-1, -1, 0}));

TEST_F(FlowTest, PlayGivesTheChallengeTheStoredLevelNotTheOverride) {
    Engine::Settings::SetInt("Level", 12);
    Make({.records = 10, .skip = 3, .start = 4});
    // Record 4 has difficulty 4 mod 3 = 1, which is Hard, so the difficulty follows the override
    // even though the stored level is 12.
    EXPECT_EQ(manager->_levelData.Difficulty, LevelDifficulty::Hard);
    Tick();
    manager->Play();
    // Target = stored level (12, not the override 4) x the factor of record 4's difficulty (Hard: 2).
    ASSERT_EQ(challenge->_currentTypes.size(), 2u);
    EXPECT_EQ(challenge->_currentTarget[static_cast<size_t>(challenge->_currentTypes[0])], 24);
    // The board took the layout over: record 4 has 3 + 4 % 4 = 3 bubbles.
    EXPECT_EQ(_fixture->BubbleCount(), 3);
    // The node itself moves from the levels node to the board's bubble area; the manager's pointer
    // still refers to it.
    EXPECT_EQ(manager->_levelLayout->Parent(), _fixture->Parts().BubblesArea);
    EXPECT_EQ(Count("play"), 1);
}

TEST_F(FlowTest, PlayWithoutALayoutOnlyRaisesItsEventAndSounds) {
    Make({.records = 3, .skip = 0, .layouts = false});
    Tick();
    EXPECT_EQ(manager->_levelLayout, nullptr);
    // Sounds from creation and the first frame are dropped, so the count below belongs to `Play`
    // alone.
    env.Sound().Clear();
    manager->Play();
    EXPECT_EQ(Count("play"), 1);
    EXPECT_EQ(env.Sound().OneShots.size(), 1u);
    EXPECT_EQ(_fixture->BubbleCount(), 0);
    EXPECT_TRUE(challenge->_currentTypes.empty());
}

TEST_F(FlowTest, FirstRunRaisesLevelStartAndAutoPlayStartsPlay) {
    for (bool autoPlay : {false, true}) {
        events.clear();
        // Dropping the list makes the next build create a new one from its own fixture's
        // templates.
        list.reset();
        Make({.autoPlay = autoPlay});
        EXPECT_TRUE(events.empty()) << "nothing is raised at creation";
        // The start event waits for the first frames, and three are enough for automatic play to
        // follow it.
        Tick(0.1f, 3);
        EXPECT_EQ(Count("start"), 1);
        EXPECT_EQ(Count("play"), autoPlay ? 1 : 0);
        // Record 0 has 3 + 0 mod 4 = 3 bubbles, and they reach the board only when play has begun.
        EXPECT_EQ(_fixture->BubbleCount(), autoPlay ? 3 : 0);
    }
}

TEST_F(FlowTest, TwoFinishCallsOpenTheRecapOnceWithTheFirstResult) {
    // The waits add up to 0.4 seconds, so the second call comes during them and the third, a full
    // second later, after the recap has opened.
    Make({.pre = {0.2f, 0.2f}, .post = {0.2f, 0.2f}});
    Tick();
    manager->Finish(false);
    manager->Finish(true);
    Tick(0.1f, 10);
    manager->Finish(true);
    Tick(0.1f, 10);
    EXPECT_EQ(recapLog.Results, std::vector<bool>{false});
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_EQ(Count("fail"), 1);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("late"), 1);
    // Finishing disables the manager, and it stays so until a reload creates a new one.
    EXPECT_FALSE(manager->Enabled());
}

TEST_F(FlowTest, AFinishListenerThatFinishesAgainIsIgnored) {
    Make({});
    // The listener runs inside the first `Finish`, so the manager has to mark itself finished
    // before it raises the event. Otherwise this call would start a second finish with the
    // opposite result.
    manager->_onLevelFinish.AddListener([this] { manager->Finish(true); });
    Tick();
    manager->Finish(false);
    Tick(0.1f, 3);
    EXPECT_EQ(recapLog.Results, std::vector<bool>{false});
    EXPECT_EQ(Count("finish"), 1);
}

struct DelayCase {
    // Both times are counted in game seconds from the call to `Finish`; `recapAfter` includes the
    // first wait.
    bool win;
    double firstWait;
    double recapAfter;
};

class FinishDelays : public FlowTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(FinishDelays, CountInGameTimeAndHoldDuringAPause) {
    const DelayCase c = GetParam();
    Make({.pre = {1, 2}, .post = {0.5f, 3}});
    Tick();
    const double finishedAt = Engine::Time::Now();
    manager->Finish(c.win);
    // The finish event is raised within the call itself, while the recap stays hidden until both
    // waits are over.
    EXPECT_EQ(events.back(), "finish");
    EXPECT_FALSE(recap->GetNode().ActiveSelf());

    // Half a second in, the game pauses for two seconds of real time.
    Tick(0.1f, 5);
    manager->Pause();
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    // Twenty frames of 0.1 are two real seconds, yet at a time scale of 0 the game clock stays at
    // 0.5 and neither wait moves on.
    Tick(0.1f, 20);
    EXPECT_NEAR(Engine::Time::Now() - finishedAt, 0.5, 1e-4);
    EXPECT_EQ(Count(c.win ? "complete" : "fail"), 0);
    EXPECT_TRUE(recapLog.Results.empty());
    manager->Resume();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);

    double eventAt = -1;
    // The limit of 100 frames, ten seconds, is beyond the longest case of 5, so a recap that never
    // opens ends the loop and fails the assertion below.
    for (int i = 0; i < 100 && recapLog.Results.empty(); ++i) {
        Tick();
        // Notes the clock only in the first frame that shows the event; the guard keeps later
        // frames from overwriting it.
        if (eventAt < 0 && Count(c.win ? "complete" : "fail") == 1) eventAt = Engine::Time::Now();
    }
    ASSERT_EQ(recapLog.Results, std::vector<bool>{c.win});
    EXPECT_NEAR(eventAt - finishedAt, c.firstWait, 1e-4);
    EXPECT_NEAR(recapLog.OpenedAt - finishedAt, c.recapAfter, 1e-4);
    EXPECT_TRUE(recapLog.ActiveWhenFinished) << "the panel is shown before it is told";
    EXPECT_EQ(Count(c.win ? "fail" : "complete"), 0);
    // The late-finish event comes right after the win or loss event.
    const std::vector<std::string> tail(events.end() - 3, events.end());
    // With "resume" directly ahead of them, the last two entries also show that nothing was raised
    // between the pause and the result.
    EXPECT_EQ(tail, (std::vector<std::string>{"resume", c.win ? "complete" : "fail", "late"}));
}

// A win waits 1 and then 0.5, so its recap comes at 1.5. A loss waits 2 and then 3, so its recap
// comes at 5.
INSTANTIATE_TEST_SUITE_P(Table, FinishDelays, testing::Values(DelayCase{true, 1.0, 1.5}, DelayCase{false, 2.0, 5.0}));

TEST_F(FlowTest, PauseAndResumeSetTheTimeScaleRaiseEventsAndSound) {
    Make({});
    Tick();
    env.Sound().Clear();
    manager->Pause();
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    manager->Resume();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_EQ(Count("pause"), 1);
    EXPECT_EQ(Count("resume"), 1);
    // One button sound for the pause and one for the resume.
    EXPECT_EQ(env.Sound().OneShots.size(), 2u);
}

// A sound backend that notes the game's time scale at each one-shot.
class TimeScaleAtSound final : public Engine::ISoundBackend {
public:
    explicit TimeScaleAtSound(std::vector<float>& scales) : _scales(scales) {}
    void PlayOneShot(const Engine::AudioClipPtr&, const Engine::Vector3&, float) override {
        _scales.push_back(Engine::Time::TimeScale());
    }
    void SetMusic(Engine::AudioClipPtr clip) override { _music = std::move(clip); }
    const Engine::AudioClipPtr& Music() const override { return _music; }
    void SetMusicPlaying(bool) override {}
    bool IsMusicPlaying() const override { return false; }
    void SetMusicVolume(float) override {}
    void Haptic(Engine::HapticPreset) override {}
    void Vibrate() override {}

private:
    std::vector<float>& _scales;
    Engine::AudioClipPtr _music;
};

// Pausing raises its event and plays the button sound before time stops; resuming starts time
// again before the sound.
TEST_F(FlowTest, PauseSoundsBeforeTimeStopsAndResumeAfterItRuns) {
    Make({});
    Tick();
    std::vector<float> scales;
    // Replaces the environment's backend, so this test reads `scales` and not `env.Sound()`.
    Engine::Sound::SetBackend(std::make_unique<TimeScaleAtSound>(scales));
    std::vector<size_t> soundsAtEvent;
    // The number of sounds played so far stands in for a timestamp: 0 at the pause event and 1 at
    // the resume event mean that each event came before its own sound.
    manager->_onPause.AddListener([&] { soundsAtEvent.push_back(scales.size()); });
    manager->_onResume.AddListener([&] { soundsAtEvent.push_back(scales.size()); });
    manager->Pause();
    // A scale of 1 shows that time was still running when the pause sound played. Had the scale
    // been set first, this would read 0.
    EXPECT_EQ(scales, std::vector<float>{1});
    manager->Resume();
    // The second 1 shows that resuming had restored the scale by the time its sound played.
    EXPECT_EQ(scales, (std::vector<float>{1, 1}));
    EXPECT_EQ(soundsAtEvent, (std::vector<size_t>{0, 1})) << "each event before its sound";
}

TEST_F(FlowTest, NextLevelStoresTheLevelMarksItNewAndReloads) {
    Engine::Settings::SetInt("Level", 5);
    Make({});
    Tick();
    env.Sound().Clear();
    manager->NextLevel();
    EXPECT_TRUE(Vantorel::LevelMap::LevelMap::NewLevel);
    EXPECT_EQ(GameData::Level(), 6);
    EXPECT_EQ(env.Sound().OneShots.size(), 1u);
    // The old scene is still whole here, so the manager can return from its own call before it is
    // destroyed.
    EXPECT_EQ(Scene().BuildCount(), 1) << "the reload waits for the end of the frame";
    Tick();
    EXPECT_EQ(Scene().BuildCount(), 2);
    // `Customize` has pointed `manager` at the new component, so this also shows that the old
    // one's departure did not clear the new instance.
    EXPECT_EQ(GameManager::Instance, manager);
    EXPECT_EQ(manager->_levelLayout->Name(), "Layout 6");
    EXPECT_TRUE(manager->Enabled()) << "a fresh manager can finish again";
}

TEST_F(FlowTest, RestartReloadsTheSameLevel) {
    Engine::Settings::SetInt("Level", 2);
    Make({});
    Tick();
    // A finish is left pending when the restart is asked for, to show that it does not reach the
    // rebuilt scene.
    manager->Finish(true);
    manager->Restart();
    Tick();
    EXPECT_EQ(Scene().BuildCount(), 2);
    // Unlike `NextLevel`, a restart keeps the stored level and does not mark it as new.
    EXPECT_EQ(GameData::Level(), 2);
    EXPECT_FALSE(Vantorel::LevelMap::LevelMap::NewLevel);
    EXPECT_EQ(manager->_levelLayout->Name(), "Layout 2");
    EXPECT_TRUE(recapLog.Results.empty()) << "the old level's finish went with its scene";
}

TEST_F(FlowTest, ShopSelectionsAreStoredPerKind) {
    Make({});
    using Master::ItemType;
    for (ItemType type : {ItemType::Outfit, ItemType::Hat, ItemType::Color, ItemType::Rocket})
        EXPECT_EQ(GameManager::GetItem(type), 0) << "never selected";
    // The method is static, so calling it through the manager or the class stores the same value.
    // The key is the name of the kind.
    manager->SelectShopItem(ItemType::Hat, 3);
    GameManager::SelectShopItem(ItemType::Rocket, 1);
    EXPECT_EQ(Engine::Settings::GetInt("Hat", -1), 3);
    EXPECT_EQ(manager->GetItem(ItemType::Hat), 3);
    EXPECT_EQ(GameManager::GetItem(ItemType::Rocket), 1);
    EXPECT_EQ(GameManager::GetItem(ItemType::Outfit), 0);
    // Reading an item that was never chosen returns 0 without writing its key.
    EXPECT_FALSE(Engine::Settings::HasKey("Outfit"));
}

TEST_F(FlowTest, IsCompletedFollowsTheChallenge) {
    Make({});
    challenge->IsCompleted = false;
    EXPECT_FALSE(manager->IsCompleted());
    challenge->IsCompleted = true;
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(FlowTest, LevelSecondsCountGameTimeFromPlayToFinish) {
    Make({});
    // One second passes before `Play` and must not be counted.
    Tick(0.25f, 4);
    EXPECT_EQ(manager->LevelSeconds(), 0) << "not played yet";
    manager->Play();
    // Steps of 0.25 are exact in binary, so the sums land on true halves and the rounding can be
    // checked: 2.5 gives 2 and 3.5 gives 4.
    Tick(0.25f, 10); // 2.5 s
    EXPECT_EQ(manager->LevelSeconds(), 2) << "halves round to even";
    manager->Pause();
    // Ten real seconds pass while paused and add nothing to the play time.
    Tick(0.25f, 40);
    manager->Resume();
    Tick(0.25f, 4); // 3.5 s of play
    manager->Finish(true);
    EXPECT_EQ(manager->LevelSeconds(), 4);
    Tick(0.25f, 20);
    EXPECT_EQ(manager->LevelSeconds(), 4) << "the clock stops at the finish";
}

TEST_F(FlowTest, InstanceIsClearedWhenTheManagerGoes) {
    Make({});
    Scene().Destroy(&manager->GetNode());
    Tick();
    // Code that looks the manager up after its node has gone finds null and not a dangling
    // pointer.
    EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(FlowTest, AnalyticsReportsLevelStartAndEnd) {
    Engine::Settings::SetInt("Level", 7);
    Make({});
    // Added after `Make` but before the first `Tick`, so its start listener is in place when the
    // level start is raised.
    auto* reporter = Scene().CreateNode("Analytics").AddComponent<Master::EventsCallback>();
    manager->_onLevelStart.AddListener(reporter, &Master::EventsCallback::OnLevelStart);
    manager->_onLevelComplete.AddListener(reporter, &Master::EventsCallback::OnLevelComplete);
    manager->_onLevelFail.AddListener(reporter, &Master::EventsCallback::OnLevelFail);
    Tick();
    data->AddCoins(12);
    // The balance ends at 7, but the reported score is the 12 earned; spending does not lower it.
    data->AddCoins(-5);
    manager->Finish(true);
    Tick(0.1f, 3);
    using Kind = Engine::AnalyticsReport::Kind;
    const auto& reports = env.Analytics().Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (Engine::AnalyticsReport{.Type = Kind::LevelStart, .LevelText = "7"}));
    EXPECT_EQ(reports[1],
              (Engine::AnalyticsReport{.Type = Kind::LevelFinish, .Completed = true, .Score = 12, .LevelText = "7"}));
    // Called directly, since the manager has already finished and would ignore a second result.
    reporter->OnLevelFail();
    EXPECT_FALSE(env.Analytics().Reports().back().Completed);
}

TEST_F(FlowTest, StartControlBeginsPlay) {
    Make({});
    auto* starter = Scene().CreateNode("Start").AddComponent<Master::GameStarter>();
    starter->_onStart.AddListener(manager, &GameManager::Play);
    Tick();
    starter->OnPointerDown(Engine::PointerEventData{});
    EXPECT_EQ(Count("play"), 1);
    // A second start raises the event again, as neither the starter nor `Play` limits it to once.
    starter->StartGame();
    EXPECT_EQ(Count("play"), 2);
}

// The gift check on its own: the record before the one played decides.
struct GiftCase {
    const char* name;
    int level;
    bool newLevel;
    // Whether the scene has something to open the gift; without it the check answers no.
    bool controller;
    // The override in the same form as in the level list, with -1 for none.
    int start;
    bool due;
};

class GiftCheck : public testing::TestWithParam<GiftCase> {};

// `IsGiftDue` is static and takes all it needs as arguments, so a bare list is enough and no scene
// is built.
TEST_P(GiftCheck, Conditions) {
    const GiftCase c = GetParam();
    LevelList list;
    list._levels.resize(10);
    list._skipLevels = 3;
    list._startLevel = c.start;
    // Only records 5 and 9 hold a gift. One lies inside the list and the other at its end, where
    // the loop turns back to record 3.
    list._levels[5].Popup = LevelPopup::Gift;
    list._levels[9].Popup = LevelPopup::Gift;
    EXPECT_EQ(GameManager::IsGiftDue(list, c.level, c.newLevel, c.controller), c.due);
}

// The record is looked up for the level before the current one. Level 6 looks at record 5 and is
// due, while level 11 looks at level 10, which plays record 3 and has no gift. With an override of
// 6 it is record 5 again, whatever the stored level, and an override of 0 has no record before it.
INSTANTIATE_TEST_SUITE_P(Table, GiftCheck,
                         testing::Values(GiftCase{"after_a_gift_record", 6, true, true, -1, true},
                                         GiftCase{"restart_does_not_open_it", 6, false, true, -1, false},
                                         GiftCase{"no_gift_controller", 6, true, false, -1, false},
                                         GiftCase{"record_without_gift", 7, true, true, -1, false},
                                         GiftCase{"level_zero_never", 0, true, true, -1, false},
                                         // Level 10 follows level 9 (record 9, a gift).
                                         GiftCase{"past_the_end", 10, true, true, -1, true},
                                         // Level 17 follows level 16, which plays record 9 again.
                                         GiftCase{"in_the_loop", 17, true, true, -1, true},
                                         GiftCase{"loop_without_gift", 11, true, true, -1, false},
                                         // With an override the record before the forced one decides.
                                         GiftCase{"override", 2, true, true, 6, true},
                                         GiftCase{"override_first_record", 3, true, true, 0, false}),
                         [](const testing::TestParamInfo<GiftCase>& info) { return std::string(info.param.name); });

// Every panel under the upgrades node applies its level when the level starts, hidden ones too;
// a locked one and one never bought do not.
TEST_F(FlowTest, TheLevelStartAppliesEveryUpgradePanelUnderTheUpgradesNode) {
    // The keys are the names of the panel nodes below, each holding the index of the level bought.
    // "NeverBought" has no key and so counts as -1.
    Engine::Settings::SetInt("Level", 4);
    Engine::Settings::SetInt("Shown", 0);
    Engine::Settings::SetInt("Hidden", 1);
    Engine::Settings::SetInt("Locked", 2);
    using Vantorel::Scripts::UpgradePanel;
    using Vantorel::Scripts::UpgradeType;
    Make({.upgrades = [](Engine::Scene& scene, Engine::Node& upgrades) {
        auto panel = [&](const char* name, int lock, Engine::Node& parent) {
            scene.CreateNode(name, &parent).AddComponentWith<UpgradePanel>([lock](UpgradePanel& p) {
                p._upgradeType = UpgradeType::CoinChance;
                p._upgrades = {5, 10, 15};
                p._costs = {100, 200, 400};
                p._locklevel = lock;
            });
        };
        panel("Shown", 0, upgrades);
        Engine::Node& page = scene.CreateNode("Page", &upgrades);
        // An inactive page keeps its panels hidden, so their values can reach the board only if
        // the manager searches inactive nodes too.
        page.SetActive(false);
        // The stored level of 4 is past this lock of 2 but below the 9 of the next panel, so this
        // one counts and the next does not.
        panel("Hidden", 2, page);
        panel("Locked", 9, page);
        panel("NeverBought", 0, page);
    }});
    // Read before the first frame, because the upgrades are applied only when the level starts.
    const float before = _fixture->Board()._dropChance;
    Tick();
    // 5 from the shown panel, 10 from the hidden one.
    EXPECT_NEAR(_fixture->Board()._dropChance - before, 0.15f, 1e-5f);
    EXPECT_EQ(Count("start"), 1);
}

} // namespace
