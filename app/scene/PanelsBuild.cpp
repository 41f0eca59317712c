// The pause button and panel with the three switches.
#include <string>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStarter.h"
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

} // namespace

// One switch row: icon and name on the left, an on/off slider on the right.
SettingButton* SwitchRow(Engine::Node& card, const char* name, const char* icon, float y, Setting setting,
                         std::string key, bool defaultValue) {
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
        s._key = std::move(key);
        s._defaultValue = defaultValue;
        // The look follows the value: knob right and green when on, left and grey when off.
        s._onChange.AddListener(&knob, [trackPtr = &track, statePtr = &state](Engine::Image* k, bool on) {
            k->GetNode().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({on ? 48.0f : -48.0f, 0});
            trackPtr->SetColor(on ? SceneLook::Green : SceneLook::Off);
            statePtr->SetText(on ? "ON" : "OFF");
            statePtr->GetNode().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({on ? -30.0f : 30.0f, 0});
        });
    });
}

void BuildPausePanel(SceneBuild& build) {
    UiKit::ButtonParts pause = UiKit::MakeButton(*build.HudLayer, "Pause",
                                                 UiKit::Pinned(UiKit::Frame(952, 18, 100, 100), UiKit::Pin::TopRight),
                                                 SceneLook::Panel, "", 0, 50);
    UiKit::AddOutline(pause.Face->GetNode(), SceneLook::PanelEdge, 3);
    UiKit::Label(pause.Face->GetNode(), "Icon", Centered(0, 2, 100, 100), "\u275A\u275A", {.Size = 40, .Bold = false});
    pause.Button->OnClick().AddListener([] {
        if (Master::GameManager::Instance && Engine::Time::TimeScale() > 0) Master::GameManager::Instance->Pause();
    });
    build.Parts.PauseButton = pause.Button;
    // The start screen covers the HUD and has its own settings page: the button shows from Play.
    if (build.Parts.StartScreen && build.Parts.StartScreen->ActiveSelf() && build.Parts.Starter) {
        pause.Face->GetNode().SetActive(false);
        build.Parts.Starter->_onStart.AddListener(&pause.Face->GetNode(), [](Engine::Node* n) { n->SetActive(true); });
    }

    Engine::Node& panel = UiKit::Group(*build.OverlayLayer, "PausePanel", UiKit::Fill());
    Blocker(panel, SceneLook::Dim);
    // Paused, the texts of the last pops stand still: under the veil, not over it.
    SinkPlayTexts(build, panel);
    Engine::Image& card =
        UiKit::Panel(panel, "Card", Centered(0, 40, 760, 980), SceneLook::Panel, 56, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    Engine::Node& c = card.GetNode();
    UiKit::Label(c, "Title", Centered(0, 390, 700, 110), "PAUSED", {.Size = 88, .Outline = 5});

    Master::Audio* audio = build.Audio;
    audio->_musicButton = SwitchRow(c, "MUSIC", "\u266A", 220, Setting::Music);
    audio->_soundButton = SwitchRow(c, "SOUND", "\u266B", 90, Setting::Sound);
    audio->_hapticsButton = SwitchRow(c, "HAPTICS", "\u223F", -40, Setting::Haptics);

    UiKit::ButtonParts resume =
        UiKit::MakeButton(c, "Resume", Centered(0, -220, 540, 130), SceneLook::Green, "RESUME", 58, 50);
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

} // namespace GameSceneBuild
