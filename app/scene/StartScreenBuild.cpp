// The start screen over the board: the level strip and the Play control on the home page, the
// tab bar with its pages, the aiming hint of the first level and the bot's on-screen finger.
#include <string>
#include <vector>

#include "app/scene/Breathe.h"
#include "app/scene/ColorSymbols.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/LeaderboardBuild.h"
#include "app/scene/PopIn.h"
#include "app/scene/SceneLook.h"
#include "app/scene/ShopBuild.h"
#include "app/scene/ShowAfterRelease.h"
#include "app/scene/StartScreenArt.h"
#include "app/scene/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PositionConstraint.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/flow/GameStarter.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Cursor.h"
#include "game/presentation/FocusMask.h"
#include "game/presentation/MultiPanels.h"
#include "game/presentation/SettingButton.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelMap.h"
#include "game/progress/LevelMask.h"
#include "game/shooter/Shooter.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;
using Vantorel::Scripts::LevelItem;
using Vantorel::Scripts::Setting;
using Vantorel::Scripts::SettingButton;

// The strip's geometry, canvas units: one item per row, the rows climbing from the bottom.
constexpr float ItemWidth = 700;
constexpr float ItemHeight = 116;
constexpr float ItemGap = 10;
constexpr float ItemPitch = ItemHeight + ItemGap;
// Room under the first row (the current level's glow reaches past its cell). The window holds
// whole rows only, each with its gap above, so no cell is cut by its edge: the current level
// climbs a row per finished level shown (two at most), and the rest of the window shows the
// levels to come.
constexpr int StripPadding = 24;
constexpr int StripRows = 8;
constexpr int FinishedLevelsShown = 2;
constexpr float StripClipHeight = StripPadding + ItemPitch * StripRows;
constexpr float StripWindowHeight = StripClipHeight + 16;

// The colours of the current item by level type: background, outline.
const Vantorel::LevelMap::LevelColors TypeColors[] = {
    {SceneLook::Sky, Engine::Color::White()},
    {SceneLook::Orange, SceneLook::Gold},
    {SceneLook::Red, Engine::Color::Hex(0xFFB3C1)},
};

// The template of one strip item (see `LevelItem`).
LevelItem* ItemTemplate(Engine::Scene& scene) {
    Engine::Node& item = scene.CreateTemplate("LevelItem");
    Engine::AddRect(item, Centered(0, 0, ItemWidth, ItemHeight));
    auto* animator = item.AddComponent<Engine::Animator>();

    // The link climbs from this item's centre to the next one's, behind both discs.
    Engine::Node& link = UiKit::Group(item, "Link", Centered(0, ItemPitch * 0.5f, 18, ItemPitch));
    Engine::AddImage(link, {.Color = SceneLook::PanelEdge, .RaycastTarget = false});

    // The current level: a gold glow behind its disc, and the disc a little larger.
    Engine::Image& glow = UiKit::Disc(item, "Glow", Centered(0, 0, 150, 150), SceneLook::Gold, Engine::Shade::Glow);
    animator->ShowWhen("Selected", &glow.GetNode());

    Engine::Image& back =
        UiKit::Disc(item, "Back", Centered(0, 0, 104, 104), SceneLook::PanelDark, Engine::Shade::Glossy);
    auto* outline = back.GetNode().AddComponent<Engine::Outline>();
    outline->SetEffectColor(SceneLook::PanelEdge);
    outline->SetEffectDistance(5);
    animator->ScaleWhen("Selected", &back.GetNode(), {1.18f, 1.18f, 1}, {1, 1, 1});
    Engine::Text& number = UiKit::Label(back.GetNode(), "Number", UiKit::Fill(), "", {.Size = 44, .Outline = 3});

    // A completed level: a green disc with a tick over the plain one.
    Engine::Image& done = UiKit::Disc(item, "Done", Centered(0, 0, 104, 104), SceneLook::Green);
    UiKit::Label(done.GetNode(), "Tick", UiKit::Fill(), "\u2714", {.Size = 54, .Bold = false, .Outline = 2});
    animator->ShowWhen("Completed", &done.GetNode());

    Engine::Image& icon = UiKit::Picture(item, "Icon", Centered(-118, 0, 56, 56), StartScreenArt::LevelTypePicture(0));

    // Difficulty marks, one per value (Normal shows none).
    Engine::Node& difficulty = UiKit::Group(item, "Difficulty", Centered(178, 0, 210, 52));
    UiKit::Group(difficulty, "Normal", UiKit::Fill());
    Engine::Image& hard = UiKit::Panel(difficulty, "Hard", Centered(-30, 0, 150, 52), SceneLook::Orange, 26);
    UiKit::Label(hard.GetNode(), "Text", UiKit::Fill(), "HARD", {.Size = 30, .Outline = 2});
    Engine::Image& veryHard = UiKit::Panel(difficulty, "VeryHard", UiKit::Fill(), SceneLook::Red, 26);
    UiKit::Label(veryHard.GetNode(), "Text", UiKit::Fill(), "VERY HARD", {.Size = 30, .Outline = 2});
    difficulty.SetActive(false);

    Engine::Node& popup = UiKit::Group(item, "Popup", Centered(316, 4, 68, 68));
    Engine::Image& popupImage = UiKit::Picture(popup, "Image", UiKit::Fill(), StartScreenArt::GiftPicture);
    popup.SetActive(false);

    return item.AddComponentWith<LevelItem>([&](LevelItem& i) {
        i._animator = animator;
        i._levelText = &number;
        i._iconImage = &icon;
        i._iconBackground = &back;
        i._iconOutline = outline;
        i._difficulty = &difficulty;
        i._popup = &popup;
        i._popupImage = &popupImage;
        i._link = &link;
    });
}

// The home page: the strip in its window, and the Play control under it.
void BuildHome(SceneBuild& build, Engine::Node& page) {
    Engine::Image& window = UiKit::Panel(page, "Strip", UiKit::Frame(170, 330, 740, StripWindowHeight),
                                         SceneLook::PanelDark, 48, Engine::Shade::Flat);
    UiKit::AddOutline(window.GetNode(), SceneLook::PanelEdge, 4);
    window.SetColor({SceneLook::PanelDark.r, SceneLook::PanelDark.g, SceneLook::PanelDark.b, 0.88f});
    Engine::Node& clip = UiKit::Group(window.GetNode(), "Clip", Centered(0, 0, 740, StripClipHeight));
    clip.AddComponent<Engine::RectMask>();

    // The strip: its bottom edge on the window's, items filling one column upwards.
    const float stripHeight = StripPadding + ItemPitch * 20;
    Engine::Node& strip = UiKit::Group(
        clip, "Levels",
        {.AnchorMin = {0.5f, 0}, .AnchorMax = {0.5f, 0}, .Pivot = {0.5f, 0}, .SizeDelta = {ItemWidth, stripHeight}});
    auto* grid = strip.AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({ItemWidth, ItemHeight});
    grid->SetSpacing({0, ItemGap});
    grid->SetStartCorner(Engine::GridCorner::LowerLeft);
    grid->SetStartAxis(Engine::GridAxis::Horizontal);
    grid->SetConstraint(Engine::GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetChildAlignment(Engine::ChildAlignment::LowerCenter);

    const GameSounds& sounds = GameSounds::Get();
    build.Parts.LevelMap =
        window.GetNode().AddComponentWith<Vantorel::LevelMap::LevelMap>([&](Vantorel::LevelMap::LevelMap& map) {
            map._levels = &strip;
            map._levelItem = ItemTemplate(build.Scene);
            for (int type = 0; type < 3; ++type) map._levelSprites.push_back(StartScreenArt::LevelTypePicture(type));
            map._levelColors.assign(std::begin(TypeColors), std::end(TypeColors));
            map._popupSprites = {"", std::string(StartScreenArt::GiftPicture)};
            // The strip stays on whole rows: the finished levels shown lift the current one.
            map._previousLevels = FinishedLevelsShown;
            map._levelScrollStep = 0;
            map._paddingLevels = 1;
            map._paddingRange = {StripPadding, StripPadding};
            map._newLevelSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.NewLevel, .Volume = 0.7f};
        });

    UiKit::ButtonParts play =
        UiKit::MakeButton(page, "Play", UiKit::Frame(250, 1500, 580, 170), SceneLook::Gold, "", 0, 64);
    UiKit::AddOutline(play.Face->GetNode(), Engine::Color::Hex(0xB07A00), 6);
    UiKit::Label(play.Face->GetNode(), "Caption", UiKit::Fill(), "PLAY", {.Size = 96, .Outline = 6});
    play.Face->GetNode().AddComponent<Breathe>();
    // A press on the control starts the level (the button itself only tints).
    build.Parts.StartOverlay = &play.Face->GetNode();
    build.Parts.Starter = play.Face->GetNode().AddComponent<Master::GameStarter>();
}

// The settings page: the pause panel's three switches (the same stored settings) and the
// colour-blind symbols.
void BuildSettings(SceneBuild& build, Engine::Node& page) {
    Engine::Image& card =
        UiKit::Panel(page, "Card", UiKit::Frame(160, 330, 760, 860), SceneLook::Panel, 56, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    Engine::Node& c = card.GetNode();
    UiKit::Label(c, "Title", Centered(0, 330, 700, 110), "SETTINGS", {.Size = 80, .Outline = 5});

    // A change here shows on the pause panel's twin too (its look, and the music it drives).
    auto mirror = [](SettingButton* own, Setting setting) {
        own->_onChange.AddListener(own, [setting](SettingButton* self, bool on) {
            Master::Audio* audio = Master::Audio::Instance;
            if (!audio) return;
            SettingButton* twin = setting == Setting::Music   ? audio->_musicButton
                                  : setting == Setting::Sound ? audio->_soundButton
                                                              : audio->_hapticsButton;
            if (twin && twin != self) twin->SetEnabled(on);
        });
    };
    mirror(SwitchRow(c, "MUSIC", "\u266A", 170, Setting::Music), Setting::Music);
    mirror(SwitchRow(c, "SOUND", "\u266B", 40, Setting::Sound), Setting::Sound);
    mirror(SwitchRow(c, "HAPTICS", "\u223F", -90, Setting::Haptics), Setting::Haptics);
    SettingButton* symbols =
        SwitchRow(c, "SYMBOLS", "\u25C6", -220, Setting::Sound, std::string(ColorSymbols::Key), false);
    std::vector<Engine::MaterialPtr> materials = build.Templates.Materials;
    symbols->_onChange.AddListener([materials](bool on) { ColorSymbols::Apply(materials, on); });
    UiKit::Label(c, "Note", Centered(0, -330, 680, 60), "Symbols mark each bubble colour",
                 {.Size = 30, .Color = SceneLook::SoftInk, .Outline = 0});
}

void BuildShop(SceneBuild& build, Engine::Node& page) {
    BuildShopPage(page, *build.Config.Tuning);
    build.Parts.ShopPage = &page;
}
// The level start applies the panels of this page (the game manager's upgrades node).
void BuildUpgrades(SceneBuild& build, Engine::Node& page) {
    BuildUpgradesPage(page, *build.Config.Tuning);
    build.Parts.UpgradesPage = &page;
}
// The week's leaderboard: its title, then the board with the countdown to a new one.
void BuildRanks(SceneBuild& build, Engine::Node& page) {
    // On a dark window like the level strip's, so the board's bubbles stay behind it.
    Engine::Image& window =
        UiKit::Panel(page, "Window", UiKit::Frame(80, 330, 920, 980), SceneLook::PanelDark, 48, Engine::Shade::Flat);
    UiKit::AddOutline(window.GetNode(), SceneLook::PanelEdge, 4);
    window.SetColor({SceneLook::PanelDark.r, SceneLook::PanelDark.g, SceneLook::PanelDark.b, 0.92f});
    UiKit::Label(page, "Title", UiKit::Frame(90, 360, 900, 110), "THIS WEEK", {.Size = 80, .Outline = 6});
    Engine::Node& board = UiKit::Group(page, "Board", UiKit::Frame(100, 500, 880, 780));
    BuildLeaderboardPanel(build, board);
}

// The tabs of the start screen, in bar order: name, icon, the tuning's level from which it
// opens (none: always open) and the builder of its page.
struct StartPage {
    const char* Name;
    const char* Icon;
    int GameTuning::*LockLevel;
    void (*Build)(SceneBuild&, Engine::Node& page);
};
const StartPage Pages[] = {
    {"SHOP", "\u25C8", &GameTuning::ShopLevel, BuildShop},
    {"UPGRADES", "\u21E7", &GameTuning::UpgradesLevel, BuildUpgrades},
    {"HOME", "\u2302", nullptr, BuildHome},
    {"RANKS", "\u265B", nullptr, BuildRanks},
    {"SETTINGS", "\u2699", nullptr, BuildSettings},
};
constexpr int HomePage = 2;

// One tab of the bar: a button (hidden while the tab is locked) and its locked face.
void Tab(SceneBuild& build, Engine::Node& bar, const StartPage& page, int index) {
    constexpr float Width = 208;
    Engine::Node& slot =
        UiKit::Group(bar, page.Name, Centered(-432.0f + 216.0f * static_cast<float>(index), 0, Width, 150));

    UiKit::ButtonParts button = UiKit::MakeButton(slot, "Button", UiKit::Fill(), SceneLook::Panel, "", 0, 34);
    // The selected tab cannot be pressed again, yet it shows in full (in gold, below).
    button.Button->SetStateTints({.disabled = Engine::Color::White()});
    UiKit::AddOutline(button.Face->GetNode(), SceneLook::PanelEdge, 3);
    Engine::Node& face = button.Face->GetNode();
    UiKit::Label(face, "Icon", Centered(0, 22, Width, 80), page.Icon, {.Size = 60, .Bold = false});
    UiKit::Label(face, "Name", Centered(0, -44, Width, 44), page.Name, {.Size = 28, .Outline = 2});
    // The selected tab is gold and stands a little taller.
    auto* animator = face.AddComponent<Engine::Animator>();
    animator->TintWhen("Selected", button.Face, SceneLook::Gold, SceneLook::Panel);
    animator->ScaleWhen("Selected", &face, {1.06f, 1.06f, 1}, {1, 1, 1}, 0.12f);

    if (!page.LockLevel) return;
    Engine::Image& locked = UiKit::Panel(slot, "Locked", UiKit::Fill(), SceneLook::Off, 34);
    UiKit::AddOutline(locked.GetNode(), SceneLook::Shadow, 3);
    UiKit::Picture(locked.GetNode(), "Padlock", Centered(0, 22, 66, 66), StartScreenArt::PadlockPicture);
    Engine::Text& label =
        UiKit::Label(locked.GetNode(), "Level", Centered(0, -44, Width, 44), "", {.Size = 30, .Outline = 2});
    locked.SetRaycastTarget(true); // a press on a locked tab does nothing, and starts no aim
    slot.AddComponentWith<Vantorel::Scripts::LevelMask>([&](Vantorel::Scripts::LevelMask& mask) {
        mask._level = build.Config.Tuning.get()->*page.LockLevel;
        mask._comparison = Comparison::GreaterOrEqual;
        mask._levelText = &label;
        mask._target = &face;
        mask._alternative = &locked.GetNode();
    });
}

// The first level's hint: a ring around the launcher and a line above it, hidden at the first
// press once it shows (after the press on Play is over).
void BuildAimHint(SceneBuild& build, Engine::Node& screen) {
    if (Vantorel::Scripts::GameData::Level() != 0 || !build.Parts.Launcher) return;
    Engine::Node& hint = UiKit::Group(*build.OverlayLayer, "AimHint", Centered(0, 0, 10, 10));
    UiKit::Disc(hint, "Ring", Centered(0, 0, 250, 250),
                {SceneLook::Gold.r, SceneLook::Gold.g, SceneLook::Gold.b, 0.45f}, Engine::Shade::Glow);
    Engine::Image& back =
        UiKit::Panel(hint, "Back", Centered(0, 230, 860, 100), SceneLook::PanelDark, 50, Engine::Shade::Flat);
    UiKit::AddOutline(back.GetNode(), SceneLook::Gold, 4);
    UiKit::Label(back.GetNode(), "Text", UiKit::Fill(), "Drag to aim, release to shoot", {.Size = 46, .Outline = 3});
    auto* constraint = hint.AddComponent<Engine::PositionConstraint>();
    constraint->SetAxes(true, true, false);
    hint.AddComponentWith<FocusMask>([&](FocusMask& mask) {
        mask._positionConstraint = constraint;
        mask._focusTarget = &build.Parts.Launcher->GetNode();
    });
    hint.SetActive(false);
    build.Parts.AimHint = &hint;
    auto* show = screen.Parent()->AddComponentWith<ShowAfterRelease>([&](ShowAfterRelease& s) { s._target = &hint; });
    build.Parts.Starter->_onStart.AddListener(show, &ShowAfterRelease::Arm);
}

// The bot's finger: on a canvas of its own over everything, never catching the pointer.
void BuildFinger(SceneBuild& build) {
    Engine::Canvas& canvas =
        Engine::CreateCanvas(build.Scene, "FingerCanvas",
                             {.RenderMode = Engine::CanvasRenderMode::ScreenSpaceOverlay,
                              .SortingOrder = 100,
                              .ReferenceResolution = {SceneLayout::ReferenceWidth, SceneLayout::ReferenceHeight},
                              .MatchMode = Engine::ScreenMatchMode::Expand});
    Engine::Node& node = UiKit::Group(canvas.GetNode(), "Finger",
                                      {.Pivot = {StartScreenArt::FingerTipX, StartScreenArt::FingerTipY},
                                       .AnchoredPosition = {0, -300},
                                       .SizeDelta = {130, 130}});
    UiKit::Picture(node, "Image", UiKit::Fill(), StartScreenArt::FingerPicture);
    auto* animator = node.AddComponent<Engine::Animator>();
    animator->PulseOn("Click", &node, 0.8f, 0.18f);
    animator->ScaleWhen("Clicked", &node, {0.9f, 0.9f, 1}, {1, 1, 1}, 0.08f);
    build.Parts.Finger = node.AddComponentWith<Helper::Cursor>([&](Helper::Cursor& cursor) {
        cursor._cursorAnimator = animator;
        cursor._alwaysUpdate = false;
        cursor._cursorVisiblity = true;
    });
}

} // namespace

void BuildStartScreen(SceneBuild& build) {
    StartScreenArt::RegisterPictures();
    ColorSymbols::Apply(build.Templates.Materials, ColorSymbols::Stored());

    Engine::Node& screen = UiKit::Group(*build.OverlayLayer, "StartScreen", UiKit::Fill());
    // Dims the board, which still shows through, and catches every press under the screen.
    Engine::Image& dim =
        UiKit::Panel(screen, "Dim", UiKit::Fill(), {0.03f, 0.02f, 0.1f, 0.55f}, 0, Engine::Shade::Flat);
    dim.SetRaycastTarget(true);

    Engine::Node& pages = UiKit::Group(screen, "Pages", UiKit::Fill());
    // The bar keeps to the bottom of the screen; its back, as wide as the screen, hides the
    // booster bar (on the same edge) while the screen shows, its outline only along its top.
    Engine::Image& barBack = UiKit::Panel(
        screen, "TabsBack", UiKit::FullWidth(UiKit::Pinned(UiKit::Frame(0, 1730, 1080, 220), UiKit::Pin::Bottom), 20),
        SceneLook::PanelDark, 0, Engine::Shade::Flat);
    UiKit::AddOutline(barBack.GetNode(), SceneLook::PanelEdge, 3);
    Engine::Node& bar =
        UiKit::Group(screen, "Tabs", UiKit::Pinned(UiKit::Frame(0, 1745, 1080, 160), UiKit::Pin::Bottom));
    for (int i = 0; i < static_cast<int>(std::size(Pages)); ++i) {
        Engine::Node& page = UiKit::Group(pages, Pages[i].Name, UiKit::Fill());
        Pages[i].Build(build, page);
        page.AddComponent<PopIn>();
        Tab(build, bar, Pages[i], i);
    }
    build.Parts.Tabs =
        screen.AddComponentWith<Vantorel::Scripts::MultiPanels>([&](Vantorel::Scripts::MultiPanels& tabs) {
            tabs._default = HomePage;
            tabs._buttons = &bar;
            tabs._animate = true;
            tabs._panels = {&pages};
            tabs._buttonSound = {
                .Haptic = Engine::HapticPreset::Selection, .Clip = GameSounds::Get().Button, .Volume = 0.6f};
        });

    // Play hides the whole screen.
    build.Parts.Starter->_onStart.AddListener(&screen, [](Engine::Node* n) { n->SetActive(false); });
    build.Parts.StartScreen = &screen;
    BuildAimHint(build, screen);
    if (build.Config.ShowFinger) BuildFinger(build);
    if (build.Config.AutoPlay) screen.SetActive(false);
}

} // namespace GameSceneBuild
