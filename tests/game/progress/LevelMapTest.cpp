// The level strip built from the level list, its scroll and padding, the new-level event
// across a reload, and the level masks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Animator.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/presentation/Audio.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelMap.h"
#include "game/progress/LevelMask.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

using Vantorel::LevelMap::LevelDifficulty;
using Vantorel::LevelMap::LevelList;
using Vantorel::LevelMap::LevelMap;
using Vantorel::LevelMap::LevelPopup;
using Vantorel::LevelMap::LevelType;
using Vantorel::Scripts::LevelItem;
using Vantorel::Scripts::LevelMask;

// Two distinct colours, so that the pairs built from them in Assemble show which pair, and which
// half of it, an item took.
const Engine::Color Background = Engine::Color::Hex(0x112233);
const Engine::Color Edge = Engine::Color::Hex(0x445566);

// Ten records: 3 is hard and carries a gift, 7 very hard, from 2 on the list loops.
std::shared_ptr<LevelList> TenRecords() {
    auto list = std::make_shared<LevelList>();
    // Levels past the tenth record wrap to records 2 to 9 and never to 0 or 1: level 10 takes
    // record 2, and level 19 takes 2 + (19 - 2) mod 8 = 3.
    list->_skipLevels = 2;
    for (int i = 0; i < 10; ++i) list->_levels.push_back({});
    list->_levels[3] = {.Type = LevelType::Hard, .Difficulty = LevelDifficulty::Hard, .Popup = LevelPopup::Gift};
    list->_levels[7] = {.Type = LevelType::VeryHard, .Difficulty = LevelDifficulty::VeryHard};
    return list;
}

// Fixture for the strip tests. Build hands Assemble to the scene, which runs it again on a reload,
// so `strip` and `map` then point at the new nodes while the event counters keep adding up. The
// fields from `levels` to `withManager` are read by Assemble and have to be set before Build.
class LevelMapTest : public testing::Test {
protected:
    std::shared_ptr<LevelList> levels = TenRecords();
    float scrollStep = 100;
    int paddingLevels = 4;
    // Bottom padding at level 0 and at level `paddingLevels` or later; levels between are
    // interpolated, so level 2 of 4 gets 300 - 250 x 2/4 = 175.
    Engine::Vector2 paddingRange{300, 50};
    bool withManager = true;

    void Build() {
        // On a second Build in one test the old scene is destroyed only once the new object
        // exists, but before the new one is made active and built.
        scene = std::make_unique<Engine::Scene>("Map", [this](Engine::Scene& s) { Assemble(s); });
        scene->MakeActive();
        scene->Build();
    }
    // Runs one frame, and a second if the first leaves a reload requested, so a reload asked for
    // during a frame is not left pending for the test's next step.
    void Tick() {
        scene->Tick(1.0f / 60);
        if (scene->ReloadRequested()) scene->Tick(1.0f / 60);
    }
    // Items in strip order, first shown first. The scene owns them, so pointers from before a
    // reload must not be used after it; call this again instead.
    std::vector<LevelItem*> Items() const {
        std::vector<LevelItem*> items;
        for (int i = 0; i < strip->ChildCount(); ++i) items.push_back(strip->Child(i)->GetComponent<LevelItem>());
        return items;
    }

    // Creation order matters: the map's fields need the strip and the template, and the manager's
    // need the map.
    void Assemble(Engine::Scene& s) {
        Engine::Node& audio = s.CreateNode("Audio");
        audio.AddComponent<Master::Audio>();
        Engine::Canvas& canvas = Engine::CreateCanvas(s, "Canvas");
        strip = &Engine::CreateUiNode(canvas.GetNode(), "Strip", {.SizeDelta = {200, 1800}});
        strip->AddComponent<Engine::GridLayoutGroup>()->SetCellSize({200, 150});

        // The item template: every part the strip sets.
        Engine::Node& item = s.CreateTemplate("Item");
        Engine::AddRect(item);
        auto* animator = item.AddComponent<Engine::Animator>();
        Engine::Node& text = Engine::CreateUiNode(item, "Text");
        Engine::Node& icon = Engine::CreateUiNode(item, "Icon");
        Engine::Node& back = Engine::CreateUiNode(item, "Back");
        Engine::Node& difficulty = Engine::CreateUiNode(item, "Difficulty");
        // The order counts: marks are looked up by child index, 1 being the hard one and 2 the
        // very hard one.
        for (const char* name : {"Normal", "Hard", "VeryHard"}) Engine::CreateUiNode(difficulty, name);
        // Starts hidden, as the popup does below, so an item that shows either must have switched
        // it on itself.
        difficulty.SetActive(false);
        Engine::Node& popup = Engine::CreateUiNode(item, "Popup");
        Engine::Node& popupImage = Engine::CreateUiNode(popup, "Image");
        popup.SetActive(false);
        Engine::Node& link = Engine::CreateUiNode(item, "Link");
        auto* template_ = item.AddComponentWith<LevelItem>([&](LevelItem& i) {
            i._animator = animator;
            i._levelText = &Engine::AddText(text);
            i._iconImage = &Engine::AddImage(icon);
            i._iconBackground = &Engine::AddImage(back);
            i._iconOutline = back.AddComponent<Engine::Outline>();
            i._difficulty = &difficulty;
            i._popup = &popup;
            i._popupImage = &Engine::AddImage(popupImage);
            i._link = &link;
        });

        Engine::Node& mapNode = s.CreateNode("LevelMap");
        map = mapNode.AddComponentWith<LevelMap>([&](LevelMap& m) {
            m._levels = strip;
            m._levelItem = template_;
            // Indexed by the record's level type: normal, hard, very hard.
            m._levelSprites = {"NormalIcon", "HardIcon", "VeryHardIcon"};
            // One pair per level type, background first and outline second. The normal pair is the
            // only one with `Background` as its background colour, which the colour test relies
            // on.
            m._levelColors = {{Background, Edge}, {Edge, Background}, {Edge, Edge}};
            m._popupSprites = {"", "GiftIcon"};
            m._levelScrollStep = scrollStep;
            m._paddingLevels = paddingLevels;
            m._paddingRange = paddingRange;
            // NewLevelSounds finds this sound by its clip name, so the two names must stay the
            // same.
            m._newLevelSound = {.Clip = Engine::AudioClip::Create("NewLevel", 8000, 1, std::vector<float>(80, 0.1f)),
                                .Volume = 1};
        });
        // Each build has a new map, so the listeners are attached here, before its first frame can
        // raise either event.
        map->_onNewLevel.AddListener([this] { ++newLevels; });
        map->_onOldLevel.AddListener([this] { ++oldLevels; });
        // The map is never given the level list directly; only the manager holds it, so returning
        // here leaves the strip without a source.
        if (!withManager) return;
        s.CreateNode("GameManager").AddComponentWith<Master::GameManager>([&](Master::GameManager& m) {
            m._levelList = levels;
            m._levelMap = map;
        });
    }

    // Counts by clip name, so other one-shots do not matter. The record lives in `env` and is not
    // cleared by a reload, which makes this a total for the whole test.
    int NewLevelSounds() const {
        int n = 0;
        for (const auto& shot : env.Sound().OneShots) n += shot.ClipName == "NewLevel" ? 1 : 0;
        return n;
    }

    // Declared before `scene`, so it is constructed first and destroyed last, and the scene's
    // components have it for their whole life.
    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    Engine::Node* strip = nullptr;
    LevelMap* map = nullptr;
    int newLevels = 0, oldLevels = 0;
};

// One stored level and the strip expected for it. `level` counts from 0 while the numbers on the
// items count from 1, so level 12 is the item numbered 13.
struct StripCase {
    int level;
    int firstShown; // number shown on the first item
    int completed;  // items marked completed, from the first
    // First level shown and the one after the last, both from 0: 7 -> 27 is the twenty items
    // numbered 8 to 27.
    const char* levelsLine;
    // The stored level, then the number of scroll steps, which equals the completed items shown:
    // level 12 scrolls 5 steps, not 12.
    const char* scrollLine;
    int bottomPadding;
    // Steps x 100 plus the padding lost since level 0; for level 12 that is 500 + (300 - 50) =
    // 750.
    float y;
};

class LevelMapStrip : public LevelMapTest, public testing::WithParamInterface<StripCase> {};

TEST_P(LevelMapStrip, ItemsNumbersMarksPaddingAndPlace) {
    const StripCase c = GetParam();
    Vantorel::Scripts::GameData::Level(c.level);
    // Has to exist before Build, because the lines it is asked for are logged while the strip is
    // being built.
    Engine::LogCapture log;
    Build();

    const std::vector<LevelItem*> items = Items();
    // An assertion rather than an expectation, since the loop below indexes all twenty.
    ASSERT_EQ(items.size(), 20u);
    EXPECT_TRUE(log.Contains(c.levelsLine));
    EXPECT_TRUE(log.Contains(c.scrollLine));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const LevelItem& item = *items[static_cast<size_t>(i)];
        const int number = c.firstShown + i;
        EXPECT_EQ(item.IsCompleted(), i < c.completed);
        // For level 12 this is number 13, at index 5, right after the five completed items.
        EXPECT_EQ(item.IsSelected(), number == c.level + 1);
        EXPECT_EQ(item._animator->GetBool("Completed"), i < c.completed);
        EXPECT_EQ(item._animator->GetBool("Selected"), number == c.level + 1);
        // A completed item shows no number; the others their own, 1-based.
        EXPECT_EQ(item._levelText->GetText(), i < c.completed ? "" : std::to_string(number));
        // The last item has no successor in the strip, so its link is off.
        EXPECT_EQ(item._link->ActiveSelf(), i < 19);
    }
    const auto* grid = strip->GetComponent<Engine::GridLayoutGroup>();
    EXPECT_EQ(grid->Padding().Bottom, c.bottomPadding);
    EXPECT_EQ(strip->GetComponent<Engine::RectTransform>()->AnchoredPosition(), (Engine::Vector2{0, c.y}));
    EXPECT_EQ(map->AnchoredPosition(), (Engine::Vector2{0, c.y}));
}

INSTANTIATE_TEST_SUITE_P(StoredLevels, LevelMapStrip,
                         testing::Values(
                             // Level 0: nothing completed, the first item current, no scroll, the first padding.
                             StripCase{0, 1, 0, "Levels: 0 -> 20", "Scroll 0 x0", 300, 0},
                             // Level 2: two completed shown, the padding a half of the way (175), so the strip moves
                             // up by 2 steps plus the padding it lost: ceil (200 + 125).
                             StripCase{2, 1, 2, "Levels: 0 -> 20", "Scroll 2 x2", 175, 325},
                             // Level 12: from 8 on, five completed, the padding at its end value.
                             StripCase{12, 8, 5, "Levels: 7 -> 27", "Scroll 12 x5", 50, 750}));

TEST_F(LevelMapTest, OnlyTheCurrentItemIsColouredAndMarksFollowTheLoopingList) {
    // Level 12 shows 8 to 27: numbers past the list's end take records 2..9 again.
    Vantorel::Scripts::GameData::Level(12);
    Build();
    const std::vector<LevelItem*> items = Items();
    ASSERT_EQ(items.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Level of the item counted from 0; the strip for level 12 begins at 7.
        const int a = 7 + i;
        const int record = levels->CorrectLevel(a);
        const LevelItem& item = *items[static_cast<size_t>(i)];
        const char* icons[] = {"NormalIcon", "HardIcon", "VeryHardIcon"};
        // Checked for completed items too: completion hides the popup and the difficulty mark but
        // leaves the icon.
        EXPECT_EQ(item._iconImage->Picture(), icons[static_cast<int>((*levels)[record].Type)]);
        const bool completed = a < 12;
        // Levels 11 and 19 both take record 3, but 11 is completed, so only 19, at index 12, shows
        // the gift.
        EXPECT_EQ(item._popup->ActiveSelf(), !completed && record == 3);
        // Record 7 comes up at levels 7, 15 and 23; the first is completed, so the mark is
        // expected on the other two.
        EXPECT_EQ(item._difficulty->ActiveSelf(), !completed && (record == 3 || record == 7));
        if (!completed && record == 7) {
            EXPECT_TRUE(item._difficulty->Child(2)->ActiveSelf());
            EXPECT_FALSE(item._difficulty->Child(1)->ActiveSelf());
        }
    }
    // 12 plays record 4 (2 + (12 - 2) mod 8): a normal record, coloured with the normal pair.
    EXPECT_EQ(items[5]->_iconBackground->GetColor(), Background);
    EXPECT_EQ(items[5]->_iconOutline->EffectColor(), Edge);
    // Level 13 takes record 5, also a normal one, so the colour can differ only because the item
    // is not the current one.
    EXPECT_NE(items[6]->_iconBackground->GetColor(), Background);
    EXPECT_EQ(items[6]->_levelText->GetText(), "14");
    // Level 13 is record 5, 17 is record 9, 18 is record 2 again, 19 record 3 with its gift.
    EXPECT_EQ(items[12]->_popupImage->Picture(), "GiftIcon");
}

TEST_F(LevelMapTest, ItemsReapplyTheirAnimatorFlagsWhenShownAgain) {
    Vantorel::Scripts::GameData::Level(3);
    Build();
    // At level 3 the strip still starts at level 0, so index 3 is the current item and index 0 a
    // completed one.
    LevelItem& current = *Items()[3];
    LevelItem& done = *Items()[0];
    strip->SetActive(false);
    strip->SetActive(true);
    EXPECT_TRUE(current._animator->GetBool("Selected"));
    EXPECT_TRUE(done._animator->GetBool("Completed"));
    EXPECT_FALSE(done._animator->GetBool("Selected"));
}

TEST_F(LevelMapTest, AHiddenStripKeepsItsPlaceWhenShownAgain) {
    Vantorel::Scripts::GameData::Level(12);
    Build();
    auto* rect = strip->GetComponent<Engine::RectTransform>();
    // Level 12 places the strip at 750. At level 0 the place would be 0, and the reset below would
    // change nothing.
    const Engine::Vector2 placed = rect->AnchoredPosition();
    map->GetNode().SetActive(false);
    // Moved while the map is hidden, so the old place can return only if the map writes it again
    // on being shown.
    rect->SetAnchoredPosition({0, 0});
    map->GetNode().SetActive(true);
    EXPECT_EQ(rect->AnchoredPosition(), placed);
}

TEST_F(LevelMapTest, NextLevelPlaysTheNewLevelSoundOnceAndARestartDoesNot) {
    Vantorel::Scripts::GameData::Level(5);
    Build();
    // The first frame after a build raises one of the two events; with no level gained it is the
    // old-level one.
    Tick();
    EXPECT_EQ(oldLevels, 1);
    EXPECT_EQ(newLevels, 0);
    EXPECT_EQ(NewLevelSounds(), 0);

    // The level is stored and a reload requested; the first Tick takes the reload and the second
    // makes sure the rebuilt map has run a frame.
    Master::GameManager::Instance->NextLevel();
    Tick(); // the reload
    Tick();
    EXPECT_EQ(Vantorel::Scripts::GameData::Level(), 6);
    EXPECT_EQ(newLevels, 1);
    EXPECT_EQ(NewLevelSounds(), 1);
    EXPECT_FALSE(LevelMap::NewLevel) << "the strip consumes the flag when it first runs";
    EXPECT_TRUE(Items()[0]->IsCompleted());
    // At most five completed items are kept, so at level 6 the strip starts at number 2 and index
    // 5 holds number 7.
    EXPECT_TRUE(Items()[5]->IsSelected()) << "level 7 is current after moving on from 6";

    // The instance is fetched again because the reload has replaced the manager.
    Master::GameManager::Instance->Restart();
    Tick();
    Tick();
    EXPECT_EQ(newLevels, 1);
    EXPECT_EQ(oldLevels, 2);
    EXPECT_EQ(NewLevelSounds(), 1);
}

TEST_F(LevelMapTest, WithoutAManagerNothingBuildsTheStrip) {
    withManager = false;
    Build();
    Tick();
    EXPECT_EQ(strip->ChildCount(), 0);
    // The event does not depend on the manager: the map raises it even with an empty strip.
    EXPECT_EQ(oldLevels, 1);
}

TEST_F(LevelMapTest, WithoutPaddingLevelsTheFirstLevelTakesTheFirstPaddingAndLaterOnesTheLast) {
    struct Case {
        int level;
        int bottomPadding;
        float y; // ceil (100 x shown + 300 - padding)
    };
    // With no levels to spread the padding over, 300 holds for level 0 alone and level 1 is
    // already at 50: 100 + 300 - 50 = 350.
    for (const Case c : {Case{0, 300, 0}, Case{1, 50, 350}, Case{12, 50, 750}}) {
        SCOPED_TRACE(c.level);
        paddingLevels = 0;
        Vantorel::Scripts::GameData::Level(c.level);
        Build();
        EXPECT_EQ(strip->GetComponent<Engine::GridLayoutGroup>()->Padding().Bottom, c.bottomPadding);
        EXPECT_EQ(map->AnchoredPosition(), (Engine::Vector2{0, c.y}));
    }
}

// Level masks.

struct MaskCase {
    int stored;
    // Counts from 0, while the label counts from 1: a mask at level 4 reads "Lvl. 5".
    int level;
    Comparison comparison;
    bool active;
    const char* label;
};

class LevelMaskCases : public testing::TestWithParam<MaskCase> {};

TEST_P(LevelMaskCases, TargetAlternativeLabelAndEvent) {
    const MaskCase c = GetParam();
    // Comes before the level is stored and before the scene, so it outlives both uses.
    TestSupport::GameTestEnvironment env;
    Vantorel::Scripts::GameData::Level(c.stored);
    std::vector<bool> masks;
    Engine::Scene scene("Mask", [&](Engine::Scene& s) {
        Engine::Canvas& canvas = Engine::CreateCanvas(s, "Canvas");
        Engine::Node& target = Engine::CreateUiNode(canvas.GetNode(), "Target");
        Engine::Node& alternative = Engine::CreateUiNode(canvas.GetNode(), "Alternative");
        // The placeholder differs from both expected texts, so an empty label proves that the mask
        // cleared it.
        Engine::Text& label = Engine::AddText(Engine::CreateUiNode(canvas.GetNode(), "Label"), {.Text = "?"});
        Engine::Node& node = s.CreateNode("Mask");
        // Kept inactive until the listener is attached; otherwise the event raised on activation
        // could be missed.
        node.SetActive(false);
        auto* mask = node.AddComponentWith<LevelMask>([&](LevelMask& m) {
            m._level = c.level;
            m._comparison = c.comparison;
            m._levelText = &label;
            m._target = &target;
            m._alternative = &alternative;
        });
        mask->_onMask.AddListener([&](bool on) { masks.push_back(on); });
        node.SetActive(true);
    });
    scene.Build();
    // The canvas is the first node created, and its children follow creation order: target,
    // alternative, label.
    Engine::Node& ui = *scene.Root().Child(0);
    EXPECT_EQ(ui.Child(0)->ActiveSelf(), c.active);
    EXPECT_EQ(ui.Child(1)->ActiveSelf(), !c.active);
    EXPECT_EQ(ui.Child(2)->GetComponent<Engine::Text>()->GetText(), c.label);
    // Comparing the whole list also catches a second event, not just a wrong value.
    EXPECT_EQ(masks, std::vector<bool>{c.active});
}

// Reads as stored level, comparison, mask level. Each comparison has a passing and a failing case,
// and each is tried with 4 against 4, where the strict ones must fail and the others pass.
INSTANTIATE_TEST_SUITE_P(
    BothSides, LevelMaskCases,
    testing::Values(MaskCase{3, 4, Comparison::GreaterOrEqual, false, "Lvl. 5"},
                    MaskCase{4, 4, Comparison::GreaterOrEqual, true, ""}, MaskCase{5, 4, Comparison::Greater, true, ""},
                    MaskCase{4, 4, Comparison::Greater, false, "Lvl. 5"}, MaskCase{3, 4, Comparison::Lesser, true, ""},
                    MaskCase{4, 4, Comparison::Lesser, false, "Lvl. 5"},
                    MaskCase{4, 4, Comparison::LesserOrEqual, true, ""},
                    MaskCase{5, 4, Comparison::LesserOrEqual, false, "Lvl. 5"},
                    MaskCase{4, 4, Comparison::Equal, true, ""}, MaskCase{2, 2, Comparison::Equal, true, ""},
                    MaskCase{3, 2, Comparison::Equal, false, "Lvl. 3"}));

TEST(LevelMaskCompare, AValueOutsideTheComparisonsIsAnOutOfRangeError) {
    try {
        // The five comparisons take the values below 5, so this one matches none of them.
        LevelMask::Compare(1, 1, static_cast<Comparison>(5));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("comparison"), std::string::npos);
    }
}

} // namespace
