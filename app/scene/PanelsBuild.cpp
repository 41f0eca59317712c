// The pause button and panel with the three switches, and the start control.
#include <algorithm>
#include <string>

#include "app/scene/Breathe.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStarter.h"
#include "game/flow/LevelList.h"
#include "game/presentation/Audio.h"
#include "game/presentation/SettingButton.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;
using Vantorel::Scripts::Setting;
using Vantorel::Scripts::SettingButton;

// A layer that catches every press under it (so no aim starts behind a panel), in color.
Engine::Image& Blocker(Engine::Node& parent, Engine::Color color) {
    Engine::Image& dim = UiKit::Panel(parent, "Dim", UiKit::Fill(), color, 0, Engine::Shade::Flat);
    dim.SetRaycastTarget(true);
    return dim;
}

// One switch row: icon and name on the left, an on/off slider on the right.
SettingButton* SwitchRow(Engine::Node& card, const char* name, const char* icon, float y, Setting setting) {
    Engine::Node& row = UiKit::Group(card, name, Centered(0, y, 640, 110));
    UiKit::Panel(row, "Back", UiKit::Fill(), SceneLook::Pill, 40, Engine::Shade::Flat);
    UiKit::Label(row, "Icon", Centered(-250, 0, 90, 90), icon, {.Size = 56, .Bold = false});
    UiKit::Label(row, "Name", Centered(-70, 0, 260, 80), name, {.Size = 44, .Align = Engine::TextAlign::Left});

    // The switch takes presses on its track.
    Engine::Node& slider = UiKit::Group(row, "Switch", Centered(210, 0, 180, 78));
    Engine::Image& track = Engine::AddImage(slider, {.Color = SceneLook::Green,
                                                     .Shape = Engine::ImageShape::Rounded,
                                                     .CornerRadius = 39,
                                                     .Shade = Engine::Shade::Glossy,
                                                     .RaycastTarget = true});
    UiKit::AddOutline(slider, SceneLook::Shadow, 3);
    Engine::Text& state = UiKit::Label(slider, "State", Centered(-30, 0, 100, 60), "ON", {.Size = 28, .Outline = 2});
    Engine::Image& knob = UiKit::Disc(slider, "Knob", Centered(48, 0, 66, 66), Engine::Color::White());
    return slider.AddComponentWith<SettingButton>([&](SettingButton& s) {
        s._setting = setting;
        s._defaultValue = true;
        // The look follows the value: knob right and green when on, left and grey when off.
        s._onChange.AddListener(&knob, [trackPtr = &track, statePtr = &state](Engine::Image* k, bool on) {
            k->GetNode().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({on ? 48.0f : -48.0f, 0});
            trackPtr->SetColor(on ? SceneLook::Green : SceneLook::Off);
            statePtr->SetText(on ? "ON" : "OFF");
            statePtr->GetNode().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({on ? -30.0f : 30.0f, 0});
        });
    });
}

// The world y of the lowest bubble centre of a record's layout (the board's top row when none).
float LowestBubbleY(const GameConfig& config, int record) {
    const BoardGeometry& geometry = config.Geometry;
    float lowest = geometry.RowY(0);
    if (!config.Levels || record < 0 || record >= static_cast<int>(config.Levels->Records.size())) return lowest;
    const auto& layout = config.Levels->Records[static_cast<size_t>(record)].Layout;
    if (!layout) return lowest;
    for (const Vantorel::LevelMap::LayoutCell& cell : layout->Cells) lowest = std::min(lowest, geometry.RowY(cell.Row));
    return lowest;
}

// The start card and the call to play under it, reference pixels.
constexpr float StartCardWidth = 700;
constexpr float StartCardHeight = 210;
constexpr float StartCardGap = 14;
constexpr float StartTapHeight = 96;

// Reference pixel rows (from the frame's top) of the card's and the call's upper edges.
struct StartCardPlace {
    float CardTop = 0;
    float TapTop = 0;
};

StartCardPlace PlaceStartCard(float lowestBubbleY) {
    using namespace SceneLayout;
    const float block = StartCardHeight + StartCardGap + StartTapHeight;
    // Reference pixel rows: under the lowest bubble, and the bottom of the space the block may
    // take (the booster bar's top, with a margin).
    const float freeTop = BoardTopPixel + (BoardTopY - lowestBubbleY + 0.5f) * PixelsPerUnit + 24;
    const float dangerPixel = BoardTopPixel + static_cast<float>(BoardRows) * PixelsPerUnit;
    const float floor = BoosterTopPixel - 16;
    // Centred in the board's free part when it fits there, else as high as the bar allows.
    float top = freeTop + std::max(0.0f, (dangerPixel - freeTop - block) * 0.5f);
    top = std::min(top, floor - block);
    return {.CardTop = top, .TapTop = top + StartCardHeight + StartCardGap};
}

} // namespace

void BuildPausePanel(SceneBuild& build) {
    UiKit::ButtonParts pause =
        UiKit::MakeButton(*build.HudLayer, "Pause", UiKit::Frame(952, 18, 100, 100), SceneLook::Panel, "", 0, 50);
    UiKit::AddOutline(pause.Face->GetNode(), SceneLook::PanelEdge, 3);
    UiKit::Label(pause.Face->GetNode(), "Icon", Centered(0, 2, 100, 100), "\u275A\u275A", {.Size = 40, .Bold = false});
    pause.Button->OnClick().AddListener([] {
        if (Master::GameManager::Instance && Engine::Time::TimeScale() > 0) Master::GameManager::Instance->Pause();
    });
    build.Parts.PauseButton = pause.Button;

    Engine::Node& panel = UiKit::Group(*build.OverlayLayer, "PausePanel", UiKit::Fill());
    Blocker(panel, SceneLook::Dim);
    Engine::Image& card = UiKit::Panel(panel, "Card", Centered(0, 40, 760, 980), SceneLook::Panel, 56, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    Engine::Node& c = card.GetNode();
    UiKit::Label(c, "Title", Centered(0, 390, 700, 110), "PAUSED", {.Size = 88, .Outline = 5});

    Master::Audio* audio = build.Audio;
    audio->_musicButton = SwitchRow(c, "MUSIC", "\u266A", 220, Setting::Music);
    audio->_soundButton = SwitchRow(c, "SOUND", "\u266B", 90, Setting::Sound);
    audio->_hapticsButton = SwitchRow(c, "HAPTICS", "\u223F", -40, Setting::Haptics);

    UiKit::ButtonParts resume = UiKit::MakeButton(c, "Resume", Centered(0, -220, 540, 130), SceneLook::Green, "RESUME", 58, 50);
    resume.Button->OnClick().AddListener([] {
        if (Master::GameManager::Instance) Master::GameManager::Instance->Resume();
    });
    UiKit::ButtonParts restart =
        UiKit::MakeButton(c, "Restart", Centered(0, -370, 540, 110), SceneLook::Orange, "RESTART", 46, 46);
    restart.Button->OnClick().AddListener([] {
        // Game time starts again before the reload, or the new level would begin frozen.
        if (!Master::GameManager::Instance) return;
        Master::GameManager::Instance->Resume();
        Master::GameManager::Instance->Restart();
    });
    panel.SetActive(false);
    build.Parts.PausePanel = &panel;
    build.Parts.ResumeButton = resume.Button;
}

void BuildStartOverlay(SceneBuild& build) {
    // Under the HUD: the pause and booster buttons keep their presses, a press anywhere else
    // starts the level.
    Engine::Node& overlay = UiKit::Group(*build.StartLayer, "StartOverlay", UiKit::Fill());
    // Invisible, so the board shows through at no cost, but it catches the press.
    Blocker(overlay, {0, 0, 0, 0});

    const int level = Vantorel::Scripts::GameData::Level();
    const Vantorel::LevelMap::LevelList& levels = *build.Levels;
    const int recordIndex = levels.RecordIndex(level);
    const auto& record = levels[recordIndex];

    // The card and the call to play under it sit in the free part of the board, under the
    // level's lowest bubble, so the layout stays in view.
    const StartCardPlace place = PlaceStartCard(LowestBubbleY(build.Config, recordIndex));
    Engine::Image& card = UiKit::Panel(overlay, "Card", UiKit::Frame(540 - StartCardWidth * 0.5f, place.CardTop,
                                                                     StartCardWidth, StartCardHeight),
                                       SceneLook::Panel, 48, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    Engine::Node& c = card.GetNode();
    using Vantorel::LevelMap::LevelDifficulty;
    const bool badged = record.Difficulty != LevelDifficulty::Normal;
    // A harder level has its badge beside the title, so the card is the same size either way.
    UiKit::Label(c, "Level", Centered(badged ? -150.0f : 0.0f, 38, badged ? 370.0f : 660.0f, 100),
                 "LEVEL " + std::to_string(level + 1), {.Size = 76, .Outline = 6});
    if (badged) {
        const bool veryHard = record.Difficulty == LevelDifficulty::VeryHard;
        const float badgeWidth = veryHard ? 250.0f : 180.0f;
        Engine::Image& badge = UiKit::Panel(c, "Difficulty", Centered(330 - badgeWidth * 0.5f, 38, badgeWidth, 60),
                                            veryHard ? SceneLook::Red : SceneLook::Orange, 30);
        UiKit::Label(badge.GetNode(), "Text", UiKit::Fill(), veryHard ? "VERY HARD" : "HARD", {.Size = 32});
    }
    UiKit::Label(c, "Hint", Centered(0, -52, 660, 50), "Reach the goals before the board fills up!",
                 {.Size = 27, .Color = SceneLook::SoftInk, .Outline = 0});

    Engine::Text& tap = UiKit::Label(overlay, "Tap", UiKit::Frame(140, place.TapTop, 800, StartTapHeight), "TAP TO PLAY",
                                     {.Size = 72, .Color = SceneLook::Gold, .Outline = 6});
    tap.GetNode().AddComponent<Breathe>();

    // A press anywhere on the overlay (its dim layer catches the pointer) starts play.
    auto* starter = overlay.AddComponent<Master::GameStarter>();
    build.Parts.StartOverlay = &overlay;
    build.Parts.Starter = starter;
    if (build.Config.AutoPlay) overlay.SetActive(false);
}

} // namespace GameSceneBuild
