// The start screen over the board: drawn inside the screen at every shape, the tabs switching
// pages, the locked tabs, the first level's hint, the strip after a win, the colour-blind
// symbols and the bot's finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/scene/ColorSymbols.h"
#include "app/scene/GameSounds.h"
#include "app/scene/PainterLimits.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStarter.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Cursor.h"
#include "game/presentation/MultiPanels.h"
#include "game/presentation/SettingButton.h"
#include "game/presentation/SimpleSound.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelMap.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::Scripts::GameData;
using Vantorel::Scripts::LevelItem;

// The values double as child indexes: TabSlot and Page pass them straight to Child(), and
// Selected() is compared with them. Their order must stay that of the tab bar's buttons and of the
// pages, and they must stay contiguous, since a loop counts from Shop to Settings.
enum Tab { Shop, Upgrades, Home, Ranks, Settings };

// The node must carry a RectTransform, as the result is used unchecked. The rectangle is in screen
// pixels with y growing upwards, so it has to be flipped before reading a drawn frame's rows.
Engine::Rect ScreenRect(const Engine::Node& node) { return node.GetComponent<Engine::RectTransform>()->ScreenRect(); }

// Half a pixel of slack on each side keeps layout rounding from failing a test: against an outer
// edge at 0, an inner edge at -0.4 passes and one at -0.6 does not.
bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    constexpr float Slack = 0.5f;
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
           inner.x + inner.width <= outer.x + outer.width + Slack &&
           inner.y + inner.height <= outer.y + outer.height + Slack;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: for one
// spanning 0 to 10 and one starting at 10, the test 10 < 10 fails. A strip cell that ends exactly
// at the window's edge therefore counts as out of view.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Open must run before the other helpers that look at the scene, as they go through the session
// without a check. The accessors read the live scene at each call, so they follow the session when
// Open replaces it.
class StartScreenTest : public testing::Test {
protected:
    // The level is stored before the session is built, so that the scene comes up showing it.
    // Stored levels count from zero: 12 is the level labelled 13. The frames at the end let the
    // new scene settle before a test looks at it.
    void Open(int storedLevel, int width = 540, int height = 960, bool bot = false) {
        GameData::Level(storedLevel);
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), width, height, 7, bot);
        AppTest::Frames(*session, 2);
    }
    const GameSceneParts& parts() const { return session->Parts(); }
    Engine::Node& TabSlot(Tab tab) const { return *parts().Tabs->_buttons->Child(tab); }
    Engine::Node& Page(Tab tab) const { return *parts().Tabs->_panels[0]->Child(tab); }
    // Items come in the strip's child order and tests index into that order: with 12 stored, items
    // 0 and 1 are finished and item 2 is the current one.
    std::vector<LevelItem*> Items() const {
        std::vector<LevelItem*> items;
        Engine::Node& strip = *parts().LevelMap->_levels;
        for (int i = 0; i < strip.ChildCount(); ++i) items.push_back(strip.Child(i)->GetComponent<LevelItem>());
        return items;
    }
    // The strings a 540x960 window's painter, with the window's cache limits, keeps after
    // drawing one frame of the session.
    size_t WindowStrings() const {
        // The target is new at each call, so the count covers the strings of this one frame and
        // not those of pages drawn earlier.
        Engine::SdlHeadlessTarget frame(540, 960);
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this method has
        // to return one.
        EXPECT_TRUE(frame.Valid());
        // The limits go in before the draw: set afterwards, they would not have governed which
        // strings were kept while drawing.
        frame.Painter().SetStringCacheLimits(PainterLimits::Strings.Entries, PainterLimits::Strings.Bytes);
        Engine::DrawList list;
        session->BuildFrame(list);
        frame.Draw(list);
        return frame.Painter().CachedStrings();
    }
    // Counts from the start of the test, whatever the volume. The record only grows, so a test
    // about one press compares the count before and after it.
    int Plays(const Engine::AudioClipPtr& clip) const {
        int n = 0;
        for (const auto& shot : env.Sound().OneShots) n += shot.Clip == clip ? 1 : 0;
        return n;
    }
    // Plays of a sound: its clip at its volume (other sounds share the clip at other volumes).
    int Plays(const Master::SimpleSound& sound) const {
        // The volume is compared exactly, so a play counts only if it was recorded at the very
        // value the sound holds.
        int n = 0;
        for (const auto& shot : env.Sound().OneShots) n += shot.Clip == sound.Clip && shot.Volume == sound.Volume;
        return n;
    }
    // Runs one frame by hand with the pointer held or lifted at a point. The pointer is set
    // between BeginFrame and Tick so that this tick handles it. Nothing is released here: repeated
    // calls with down true keep the finger on the screen, and the caller must pass false to lift
    // it.
    void Press(Engine::Vector2 at, bool down) {
        session->BeginFrame();
        Engine::Input::SetPointer(at.x, at.y, down);
        session->Tick(1.0f / 60);
    }

    // Declared before the session so that it outlives it: members are destroyed in reverse order,
    // and the session goes while its environment still stands.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

struct ScreenShape {
    int width, height;
};

class StartScreenShapes : public StartScreenTest, public testing::WithParamInterface<ScreenShape> {};

TEST_P(StartScreenShapes, TheStripPlayAndTabsAreDrawnInsideTheScreenWithoutOverlapping) {
    const int w = GetParam().width, h = GetParam().height;
    Open(12, w, h);
    const Engine::Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    // Pixels per canvas unit: the 1080 x 1920 frame fits the screen.
    const float scale = std::min(static_cast<float>(w) / 1080, static_cast<float>(h) / 1920);
    const Engine::Rect window = ScreenRect(parts().LevelMap->GetNode());
    const Engine::Rect play = ScreenRect(*parts().StartOverlay);
    EXPECT_TRUE(Inside(window, screen));
    EXPECT_TRUE(Inside(play, screen));
    EXPECT_FALSE(Overlap(window, play));
    for (int t = Shop; t <= Settings; ++t) {
        SCOPED_TRACE(t);
        const Engine::Rect tab = ScreenRect(TabSlot(static_cast<Tab>(t)));
        EXPECT_TRUE(Inside(tab, screen));
        EXPECT_FALSE(Overlap(tab, play));
        // The 120 is in canvas units and scales with the screen, less a pixel for rounding. At
        // 540x960 the scale is 0.5 and the limit 59 pixels; at 768x1024 the height decides, 1024 /
        // 1920 = 0.533, and the limit is 63.
        EXPECT_GE(tab.height, 120.0f * scale - 1) << "a thumb's target";
    }
    // The current level and the two finished before it are inside the strip's window.
    const std::vector<LevelItem*> items = Items();
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(items.size(), 20u);
    for (int i = 0; i <= 2; ++i)
        EXPECT_TRUE(Inside(ScreenRect(items[static_cast<size_t>(i)]->_iconBackground->GetNode()), window)) << i;

    // Drawn: gold on the Play control, the current item's blue disc inside the window.
    Engine::SdlHeadlessTarget frame(w, h);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session->BuildFrame(list);
    frame.Draw(list);
    // Rectangles count y from the bottom and the frame's rows count from the top, hence the flip:
    // on a 960 high screen y 0 is row 959.
    auto pixel = [&](Engine::Vector2 p) { return frame.PixelAt(static_cast<int>(p.x), h - 1 - static_cast<int>(p.y)); };
    int gold = 0;
    // Samples every fourth pixel along a line a fifth of the way up the control, leaving out a
    // twentieth of the width at each end.
    for (float x = play.x + play.width * 0.05f; x < play.x + play.width * 0.95f; x += 4) {
        const Engine::Color c = pixel({x, play.y + play.height * 0.2f});
        gold += c.r > 0.85f && c.g > 0.65f && c.b < 0.45f ? 1 : 0;
    }
    // Seven samples in ten must be gold, which leaves room for other pixels on the line. A control
    // 400 pixels wide gives about 90 samples, and some 63 of them have to be gold.
    EXPECT_GT(gold, static_cast<int>(play.width * 0.9f / 4 * 0.7f));
    const Engine::Rect current = ScreenRect(items[2]->_iconBackground->GetNode());
    // The sample lies right of and below the centre. On a square icon that is about 0.36 of its
    // width away, still within a disc whose radius is half the width.
    const Engine::Color disc =
        pixel({current.Center().x + current.width * 0.3f, current.Center().y - current.height * 0.2f});
    EXPECT_GT(disc.b, 0.6f);
    // Blue must also lead red, because white or pale grey would pass the check on blue alone.
    EXPECT_GT(disc.b, disc.r + 0.2f) << "the current item is coloured by its type";
}

TEST_P(StartScreenShapes, EveryRowOfTheRanksPageLiesInsideItsWindow) {
    Open(2, GetParam().width, GetParam().height);
    AppTest::Tap(*session, TabSlot(Ranks), 60);
    const Engine::Node* window = Page(Ranks).Find("Window");
    ASSERT_NE(window, nullptr);
    const Engine::Rect inside = ScreenRect(*window);
    int rows = 0;
    for (const auto* row :
         parts().Leaderboard->GetNode().GetComponentsInChildren<Vantorel::Leaderboard::LeaderItem>()) {
        ++rows;
        EXPECT_TRUE(Inside(ScreenRect(row->GetNode()), inside)) << row->_nameText->GetText();
    }
    // Without a minimum the loop above would pass on an empty leaderboard.
    EXPECT_GE(rows, 10);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartScreenShapes,
                         testing::Values(ScreenShape{540, 960}, ScreenShape{1080, 1920}, ScreenShape{768, 1024},
                                         ScreenShape{540, 1260}));

// The strip's window shows whole level cells, finished ones under the current one included: a
// cell the window's edge cuts through would read as a broken level.
using StripCase = AppTest::NamedScreen;

class StripCells : public StartScreenTest, public testing::WithParamInterface<StripCase> {};

TEST_P(StripCells, TheWindowShowsWholeCellsAtEveryLevel) {
    const StripCase shape = GetParam();
    for (int level : {0, 1, 2, 3, 4, 5, 6, 12}) {
        SCOPED_TRACE(testing::Message() << "stored level " << level);
        // Ends the previous session first. Otherwise Open would build the next one before its
        // assignment destroyed the old, with two sessions alive at once.
        session.reset();
        Open(level, shape.width, shape.height);
        const Engine::Node* clipNode = parts().LevelMap->GetNode().Find("Clip");
        ASSERT_NE(clipNode, nullptr);
        const Engine::Rect clip = ScreenRect(*clipNode);
        // Stays at -1 until a selected item is found, which the assertion after the loop relies
        // on.
        int current = -1;
        int whole = 0;
        const std::vector<LevelItem*> items = Items();
        for (size_t i = 0; i < items.size(); ++i) {
            const Engine::Rect cell = ScreenRect(items[i]->GetNode());
            if (items[i]->IsSelected()) current = static_cast<int>(i);
            // Cells wholly outside the window are fine and are skipped; one that reaches into it
            // must be inside completely. With a window from 100 to 500, a cell from 500 to 580 is
            // skipped and one from 480 to 560 fails.
            if (!Overlap(cell, clip)) continue;
            EXPECT_TRUE(Inside(cell, clip)) << "cell " << i << " is cut by the window's edge";
            ++whole;
        }
        // Must stop the test here: -1 cast to size_t would index far beyond the list.
        ASSERT_GE(current, 0);
        EXPECT_TRUE(Inside(ScreenRect(items[static_cast<size_t>(current)]->GetNode()), clip));
        // At stored level 0 no level comes before the current one, and current - 1 would be no
        // valid index.
        if (level > 0) {
            EXPECT_TRUE(Inside(ScreenRect(items[static_cast<size_t>(current - 1)]->GetNode()), clip))
                << "the level just finished is out of view";
        }
        // Guards against an almost empty window, in which no cell would be cut either.
        EXPECT_GE(whole, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StripCells,
                         testing::Values(StripCase{"Phone9x16", 540, 960}, StripCase{"Phone9x19_5", 390, 844},
                                         StripCase{"Phone9x21", 360, 840}, StripCase{"Tablet3x4", 768, 1024}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

// Each page of the start screen lies over the board's top rows: a page that left the top row
// out would show a band of bubbles above it, cut by its edge.
class PageCover : public StartScreenTest, public testing::WithParamInterface<StripCase> {};

TEST_P(PageCover, EveryPageCoversTheBoardsTopRow) {
    const StripCase shape = GetParam();
    Open(4, shape.width, shape.height);
    const Engine::Camera& camera = *parts().Camera;
    // The search starts at the scene's root, so it can also return bubbles that are not on the
    // board. The height test in the loop below keeps only those in the highest row.
    std::vector<Bubble*> bubbles = parts().Board->GetScene()->Root().GetComponentsInChildren<Bubble>(false);
    ASSERT_FALSE(bubbles.empty());
    float top = bubbles[0]->GetNode().Position().y;
    for (const Bubble* b : bubbles) top = std::max(top, b->GetNode().Position().y);
    // A null panel name stands for the strip's own node, which is the panel that covers the board
    // on the home page. The other pages are looked up by the name of their panel.
    const struct {
        Tab tab;
        const char* panel;
    } pages[] = {{Home, nullptr}, {Ranks, "Window"}, {Settings, "Card"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(testing::Message() << "page " << page.tab);
        AppTest::Tap(*session, TabSlot(page.tab));
        // The page's opening movement has ended.
        AppTest::Frames(*session, 60);
        const Engine::Node* panel = page.panel ? Page(page.tab).Find(page.panel) : &parts().LevelMap->GetNode();
        ASSERT_NE(panel, nullptr);
        const Engine::Rect cover = ScreenRect(*panel);
        for (const Bubble* b : bubbles) {
            const Engine::Vector3 at = b->GetNode().Position();
            // The tolerance keeps bubbles of one row together despite rounding in their positions.
            if (at.y < top - 0.01f) continue;
            // The bubble's centre and its top edge, half a cell above.
            for (float rise : {0.0f, 0.5f}) {
                // The camera's pixels and the panel's rectangle both count y from the bottom, so
                // they compare without a flip.
                const Engine::Vector3 pixel = camera.WorldToScreenPoint({at.x, at.y + rise, 0});
                EXPECT_TRUE(pixel.x >= cover.XMin() && pixel.x <= cover.XMax() && pixel.y >= cover.YMin() &&
                            pixel.y <= cover.YMax())
                    << "a top-row bubble shows at pixel (" << pixel.x << ", " << pixel.y << "), outside the page's "
                    << "panel from y " << cover.YMin() << " to " << cover.YMax();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PageCover,
                         testing::Values(StripCase{"Phone9x16", 540, 960}, StripCase{"Phone9x19_5", 390, 844},
                                         StripCase{"Phone9x21", 360, 840}, StripCase{"Tablet3x4", 768, 1024}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, OpensOnHomeWithTheStoredLevelsStripAndPlayStartsTheLevel) {
    Open(12);
    EXPECT_TRUE(parts().StartScreen->ActiveInHierarchy());
    EXPECT_EQ(parts().Tabs->Selected(), Home);
    EXPECT_TRUE(Page(Home).ActiveSelf());
    EXPECT_FALSE(Page(Settings).ActiveSelf());
    const std::vector<LevelItem*> items = Items();
    ASSERT_EQ(items.size(), 20u);
    // Two finished levels under the current one.
    EXPECT_TRUE(items[0]->IsCompleted());
    EXPECT_TRUE(items[1]->IsCompleted());
    EXPECT_TRUE(items[2]->IsSelected());
    // The label counts from one: stored level 12 reads 13.
    EXPECT_EQ(items[2]->_levelText->GetText(), "13");
    EXPECT_FALSE(parts().Launcher->CanShoot);

    AppTest::Tap(*session, *parts().StartOverlay);
    AppTest::Frames(*session, 30);
    EXPECT_FALSE(parts().StartScreen->ActiveInHierarchy());
    EXPECT_TRUE(parts().Launcher->CanShoot);
    EXPECT_EQ(parts().AimHint, nullptr) << "only the first level shows the aiming hint";
}

TEST_F(StartScreenTest, TabsSwitchPagesWithTheirSound) {
    Open(12);
    // Taken before the tap, so that sounds played while the scene opened do not count.
    const int before = Plays(GameSounds::Get().Button);
    AppTest::Tap(*session, TabSlot(Settings));
    EXPECT_EQ(parts().Tabs->Selected(), Settings);
    EXPECT_TRUE(Page(Settings).ActiveSelf());
    EXPECT_FALSE(Page(Home).ActiveSelf());
    EXPECT_FALSE(parts().StartOverlay->ActiveInHierarchy()) << "Play lives on the home page";
    EXPECT_EQ(Plays(GameSounds::Get().Button), before + 1);

    AppTest::Tap(*session, TabSlot(Shop));
    EXPECT_TRUE(Page(Shop).ActiveSelf());
    AppTest::Tap(*session, TabSlot(Home));
    EXPECT_TRUE(Page(Home).ActiveSelf());
    EXPECT_TRUE(parts().StartOverlay->ActiveInHierarchy());
    EXPECT_FALSE(parts().Launcher->CanShoot) << "a tab press starts no level";
}

// Levels are stored from zero and labelled from one, so "Lvl. 4" opens at stored level 3. An empty
// label means the tab is open.
struct LockCase {
    int storedLevel;
    bool shopOpen, upgradesOpen;
    const char* shopLabel;
    const char* upgradesLabel;
};

class LockedTabs : public StartScreenTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockedTabs, ShopAndUpgradesOpenAtTheirLevels) {
    const LockCase c = GetParam();
    Open(c.storedLevel);
    // In a tab's slot child 0 is the open look and child 1 the locked one, whose own child 1 holds
    // the label. The label helper returns an empty string when the locked look is hidden, matching
    // the empty entries in the table of cases.
    auto open = [&](Tab tab) { return TabSlot(tab).Child(0)->ActiveInHierarchy(); };
    auto label = [&](Tab tab) {
        Engine::Node* locked = TabSlot(tab).Child(1);
        return locked->ActiveSelf() ? locked->Child(1)->GetComponent<Engine::Text>()->GetText() : std::string();
    };
    EXPECT_EQ(open(Shop), c.shopOpen);
    EXPECT_EQ(open(Upgrades), c.upgradesOpen);
    EXPECT_EQ(label(Shop), c.shopLabel);
    EXPECT_EQ(label(Upgrades), c.upgradesLabel);
    // A press on a locked tab changes nothing.
    AppTest::Tap(*session, TabSlot(Upgrades));
    // With 5 stored the press opens Upgrades; in the other cases the selection has to stay on
    // Home, where the screen opened.
    EXPECT_EQ(parts().Tabs->Selected(), c.upgradesOpen ? Upgrades : Home);
}

// The cases sit on both sides of each lock: 2 and 3 for the shop, 3 and 5 for the upgrades.
INSTANTIATE_TEST_SUITE_P(Levels, LockedTabs,
                         testing::Values(LockCase{0, false, false, "Lvl. 4", "Lvl. 6"},
                                         LockCase{2, false, false, "Lvl. 4", "Lvl. 6"},
                                         LockCase{3, true, false, "", "Lvl. 6"}, LockCase{5, true, true, "", ""}));

// The RANKS page hosts the week's leaderboard, the one the game manager sets up.
TEST_F(StartScreenTest, TheRanksPageShowsTheLeaderboard) {
    Open(2);
    ASSERT_NE(parts().Leaderboard, nullptr);
    AppTest::Tap(*session, TabSlot(Ranks));
    EXPECT_TRUE(Page(Ranks).ActiveSelf());
    EXPECT_TRUE(parts().Leaderboard->GetNode().ActiveInHierarchy()) << "the board is not on the page";
    EXPECT_TRUE(parts().Leaderboard->GetNode().IsChildOf(Page(Ranks)));
    AppTest::Tap(*session, TabSlot(Home));
    EXPECT_FALSE(parts().Leaderboard->GetNode().ActiveInHierarchy());
}

TEST_F(StartScreenTest, TheFirstLevelShowsTheAimHintAfterPlayUntilTheFirstPress) {
    Open(0);
    // On the first level the hint exists from the start but is hidden; on later levels the pointer
    // is null.
    ASSERT_NE(parts().AimHint, nullptr);
    EXPECT_FALSE(parts().AimHint->ActiveInHierarchy());
    const Engine::Vector2 play = ScreenRect(*parts().StartOverlay).Center();
    // Pressed frame by frame, because the hint must be checked while the finger is still down.
    Press(play, true);
    Press(play, true);
    Press(play, true);
    EXPECT_FALSE(parts().AimHint->ActiveInHierarchy()) << "not while the finger is still on Play";
    Press(play, false);
    AppTest::Frames(*session, 2);
    ASSERT_TRUE(parts().AimHint->ActiveInHierarchy());
    EXPECT_EQ(parts().AimHint->GetComponentInChildren<Engine::Text>()->GetText(), "Drag to aim, release to shoot");
    AppTest::Frames(*session, 30);
    // Over the launcher, which it follows.
    const Engine::Vector3 launcher = parts().Launcher->GetNode().Position();
    EXPECT_NEAR(parts().AimHint->Position().x, launcher.x, 1e-3f);
    EXPECT_NEAR(parts().AimHint->Position().y, launcher.y, 1e-3f);

    Press({20, 400}, true);
    // Checked before the release: pressing alone puts the hint away.
    EXPECT_FALSE(parts().AimHint->ActiveInHierarchy());
    Press({20, 400}, false);
    AppTest::Frames(*session, 2);
    EXPECT_FALSE(parts().AimHint->ActiveInHierarchy()) << "it shows once";
}

TEST_F(StartScreenTest, AfterAWinTheStripShowsTheFinishedLevelAndPlaysTheNewLevelSound) {
    Open(0, 540, 960, true);
    // A copy, so the clip and volume remain at hand after the win has reloaded the scene.
    const auto chime = parts().LevelMap->_newLevelSound;
    ASSERT_NE(chime.Clip, nullptr);
    EXPECT_EQ(Plays(chime), 0) << "a fresh start is no new level";
    // The bot presses Play, plays the level and presses the recap's next-level button.
    for (int i = 0; i < 4000 && GameData::Level() == 0; ++i) AppTest::Frames(*session, 1);
    // The wait above is bounded, so a bot that never wins ends up here instead of hanging the
    // test.
    ASSERT_EQ(GameData::Level(), 1) << "the bot did not win the first level";
    AppTest::Frames(*session, 2);
    ASSERT_TRUE(parts().StartScreen->ActiveInHierarchy() || !parts().StartOverlay->ActiveInHierarchy());
    const std::vector<LevelItem*> items = Items();
    ASSERT_EQ(items.size(), 20u);
    EXPECT_TRUE(items[0]->IsCompleted());
    EXPECT_TRUE(items[1]->IsSelected());
    EXPECT_EQ(items[1]->_levelText->GetText(), "2");
    EXPECT_EQ(Plays(chime), 1);
    // The flag is static and so outlives a scene reload. Left set, it would announce a new level
    // again at the next one.
    EXPECT_FALSE(Vantorel::LevelMap::LevelMap::NewLevel);

    // A restart is no new level: no sound again.
    parts().Manager->Restart();
    AppTest::Frames(*session, 3);
    EXPECT_EQ(Plays(chime), 1);
}

TEST_F(StartScreenTest, TheSymbolsSwitchMarksEveryBubbleAndIsStored) {
    Open(4);
    EXPECT_FALSE(ColorSymbols::Shown()) << "off by default";
    AppTest::Tap(*session, TabSlot(Settings));
    auto switches = Page(Settings).GetComponentsInChildren<Vantorel::Scripts::SettingButton>();
    // The indexes used below depend on the order of the switches: 0 is the music and 3 the
    // symbols.
    ASSERT_EQ(switches.size(), 4u);
    EXPECT_EQ(switches[3]->Key(), "Symbols");
    AppTest::Tap(*session, switches[3]->GetNode());
    EXPECT_EQ(Engine::Settings::GetInt("Symbols", 0), 1);
    EXPECT_TRUE(ColorSymbols::Shown());

    // Every coloured bubble on the board carries its colour's mark in the frame.
    Engine::DrawList list;
    session->BuildFrame(list);
    int marks = 0;
    // rfind with position 0 can match only at the start of the text, so this counts images whose
    // name begins with "Symbol".
    for (const Engine::DrawCommand& c : list.Commands())
        marks += c.kind == Engine::DrawCommand::Kind::Image && c.text.rfind("Symbol", 0) == 0 ? 1 : 0;
    EXPECT_GE(marks, 8);

    // The switch on the settings page and the pause panel's music switch share their setting,
    // and the pause panel's shows the change.
    const bool music = switches[0]->IsEnabled();
    AppTest::Tap(*session, switches[0]->GetNode());
    Vantorel::Scripts::SettingButton* twin = Master::Audio::Instance->_musicButton;
    // Two separate buttons are needed, as comparing a switch with itself would prove nothing about
    // the shared setting.
    ASSERT_NE(twin, switches[0]);
    EXPECT_EQ(twin->IsEnabled(), !music);
    const Engine::Text* state = twin->GetNode().GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetText(), music ? "OFF" : "ON");
}

TEST_F(StartScreenTest, TheBotsFingerFollowsItsPressesAndAPersonKeepsTheSystemPointer) {
    Open(0);
    EXPECT_EQ(parts().Finger, nullptr);
    EXPECT_TRUE(Engine::Input::CursorVisible());

    Open(0, 540, 960, true);
    ASSERT_NE(parts().Finger, nullptr);
    for (int i = 0; i < 200 && parts().StartScreen->ActiveInHierarchy(); ++i) AppTest::Frames(*session, 1);
    ASSERT_FALSE(parts().StartScreen->ActiveInHierarchy()) << "the bot pressed Play";
    EXPECT_TRUE(Inside(ScreenRect(parts().Finger->GetNode()), {0, 0, 540, 960}));
    // Its tip is where the bot pressed: on Play.
    const Engine::Vector3 tip = parts().Finger->GetNode().Position();
    // The start screen is hidden by now, but Play's rectangle is still the place where the press
    // landed.
    EXPECT_TRUE(ScreenRect(*parts().StartOverlay).Contains({tip.x, tip.y}));
}

} // namespace

namespace {
TEST_F(StartScreenTest, ThePauseButtonShowsFromPlayAndPauses) {
    Open(0);
    // Under the start screen's dim a press cannot reach it: it is not shown there.
    EXPECT_FALSE(parts().PauseButton->GetNode().ActiveInHierarchy());
    AppTest::Tap(*session, parts().Starter->GetNode());
    AppTest::Frames(*session, 2);
    ASSERT_TRUE(parts().PauseButton->GetNode().ActiveInHierarchy());
    AppTest::Tap(*session, parts().PauseButton->GetNode());
    AppTest::Frames(*session, 2);
    EXPECT_TRUE(parts().PausePanel->ActiveInHierarchy());
}

// The window's painter keeps the start screen's strings: a still screen draws none anew, where a
// cache smaller than the screen's strings drew them all at every frame.
TEST_F(StartScreenTest, TheWindowsStringCacheHoldsTheScreensStrings) {
    Open(6);
    const size_t strings = WindowStrings();
    // The lower bound shows that text was drawn at all; a blank frame would pass the upper one.
    EXPECT_GT(strings, 50u);
    // Strictly below the limit, because a cache filled to its last entry could not be told from
    // one that had to drop strings.
    EXPECT_LT(strings, PainterLimits::Strings.Entries) << "the screen's strings do not fit: each frame draws them anew";
}

// Every page fits as well, the fullest (the ranks) too: going from page to page keeps each
// page's strings while it shows.
TEST_F(StartScreenTest, TheWindowsStringCacheHoldsEveryPagesStrings) {
    // Level 6 is high enough to open every tab. At one where Upgrades is locked, its tap would
    // change nothing and another page would be measured in its place.
    Open(6);
    for (Tab tab : {Shop, Upgrades, Home, Ranks, Settings}) {
        SCOPED_TRACE(testing::Message() << "page " << tab);
        AppTest::Tap(*session, TabSlot(tab));
        AppTest::Frames(*session, 30);
        const size_t strings = WindowStrings();
        EXPECT_GT(strings, 30u);
        EXPECT_LT(strings, PainterLimits::Strings.Entries) << "the page's strings do not fit";
    }
}
} // namespace
