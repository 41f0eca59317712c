// The canvas and the services on it: the event system, the canvas helper, sound, floating
// texts and flying loot.
#include <string>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/SceneLook.h"
#include "app/scene/TextsUnderVeil.h"
#include "app/scene/UiKit.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/LootManager.h"
#include "game/economy/TextManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"

namespace GameSceneBuild {

namespace {

using Master::LootType;
using Master::TextType;

// A burst of glowing bits in color for a reward dropped on the board.
Engine::ParticleSystem* RewardBurst(Engine::Scene& scene, std::string name, Engine::Color color) {
    // The returned pointer belongs to a template node; a loot entry keeps it as `_particles`. The
    // longest lifetime, 0.75 s, is under the 0.8 s duration, so bits released at the start are
    // gone before it ends.
    Engine::Node& node = scene.CreateTemplate(std::move(name));
    return node.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{
        .Duration = 0.8f,
        .BurstCount = 6,
        .StartColor = color,
        .StartColorMax = Engine::Color{1, 1, 1, 1},
        .StartSize = {0.18f, 0.34f},
        .StartSpeed = {2.5f, 5},
        .StartLifetime = {0.4f, 0.75f},
        .Gravity = 7,
        .Drag = 1,
        .ShapeRadius = 0.2f,
        .SpreadAngle = 140,
        .EndSize = 0.3f,
        .Shading = Engine::Shade::Glow,
    });
}

// The label a floating text style copies: a template outside the scene's tree.
Engine::Text* FloatingLabel(Engine::Scene& scene, std::string name, float size, Engine::Color color) {
    Engine::Node& node = scene.CreateTemplate(std::move(name));
    // The box height follows the font size, leaving room for the outline: size 64 gives 102.4
    // pixels, 46 gives 73.6.
    Engine::AddRect(node, UiKit::Centered(0, 0, 520, size * 1.6f));
    Engine::Text& text = Engine::AddText(node, {.FontSize = size, .Color = color, .Bold = true});
    UiKit::AddOutline(node, SceneLook::Shadow, 4);
    return &text;
}

// Floating texts rise and do not grow: a growing text is drawn anew at every size it passes.
Master::TextAnimator TextStyle(TextType type, Engine::Text* label, float seconds, float rise) {
    // The curve leaves 0 steeply (2.2) and reaches 1 nearly flat (0.2), so a text shoots up and
    // then slows. `rise` goes into y alone.
    return {._type = type,
            ._template = label,
            ._duration = seconds,
            ._curve = Engine::AnimationCurve{{0, 0, 2.2f, 2.2f}, {1, 1, 0.2f, 0.2f}},
            ._positionOffset = {0, rise, 0}};
}

} // namespace

// Run this before SinkPlayTexts and BuildEffects, which use the layers it stores in `build`.
// `build.Parts.Camera` must already be set, because the view callback reads the camera through
// that pointer.
void BuildCanvas(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    Engine::Canvas& canvas =
        Engine::CreateCanvas(scene, "Canvas",
                             {.RenderMode = Engine::CanvasRenderMode::ScreenSpaceCamera,
                              .ReferenceResolution = {SceneLayout::ReferenceWidth, SceneLayout::ReferenceHeight},
                              .MatchMode = Engine::ScreenMatchMode::Expand});
    // The canvas stands on the camera's view: one reference pixel is a ninetieth of a world
    // unit, so UI placed in reference pixels lines up with the board.
    Engine::Camera* camera = build.Parts.Camera;
    // The lambda keeps the camera pointer and reads it afresh at each call, so a camera that
    // CameraFit moved or resized is followed; the camera must live as long as the callback is
    // used. The ratio is per real pixel: size 10.667 on 960 pixels gives 21.333 / 960 = 1/45 unit,
    // and the canvas scale of 0.5 there makes a reference pixel 1/90.
    canvas.SetCameraView([camera] {
        const Engine::Vector3 p = camera->GetNode().Position();
        return Engine::CanvasCameraView{.Center = {p.x, p.y, 0},
                                        .UnitsPerPixel =
                                            2 * camera->OrthographicSize() / static_cast<float>(camera->PixelHeight())};
    });
    // Comes after SetCameraView, since the placement depends on the view given there.
    canvas.ApplyPlacement();
    build.Canvas = &canvas;
    build.Parts.Canvas = &canvas;
    build.Ui = &canvas.GetNode();
    // The layers are siblings, so the order of these calls is their stacking order: flights pass
    // over the start screen and HUD, and PlayTexts lies under Overlays while Texts lies above.
    build.StartLayer = &UiKit::Group(*build.Ui, "Start", UiKit::Fill());
    build.HudLayer = &UiKit::Group(*build.Ui, "Hud", UiKit::Fill());
    build.FlightLayer = &UiKit::Group(*build.Ui, "Flights", UiKit::Fill());
    build.PlayTextLayer = &UiKit::Group(*build.Ui, "PlayTexts", UiKit::Fill());
    build.OverlayLayer = &UiKit::Group(*build.Ui, "Overlays", UiKit::Fill());
    build.TextLayer = &UiKit::Group(*build.Ui, "Texts", UiKit::Fill());

    scene.CreateNode("EventSystem").AddComponent<Engine::EventSystem>();
    // This flag must agree with the canvas's ScreenSpaceCamera mode; change the two together.
    scene.CreateNode("CanvasHelper").AddComponentWith<Helper::GameUtils>([](Helper::GameUtils& utils) {
        utils._screenSpaceCamera = true;
    });
}

void SinkPlayTexts(SceneBuild& build, Engine::Node& overlay) {
    // The component sits on the overlay itself and gets both text layers: the one above the
    // overlays as `_texts`, the one below them as `_under`.
    overlay.AddComponentWith<TextsUnderVeil>([&](TextsUnderVeil& sink) {
        sink._texts = build.TextLayer;
        sink._under = build.PlayTextLayer;
    });
}

void BuildAudio(SceneBuild& build) {
    Engine::Node& node = build.Scene.CreateNode("Audio");
    // The music source is made first because Master::Audio takes a pointer to it; both sit on one
    // node.
    auto* music = node.AddComponentWith<Engine::MusicSource>([](Engine::MusicSource& source) {
        source._clip = GameSounds::Music();
        source._volume = 0.45f;
    });
    build.Audio = node.AddComponentWith<Master::Audio>([&](Master::Audio& audio) {
        audio._musicPlayer = music;
        audio._buttonSound = {
            .Haptic = Engine::HapticPreset::Selection, .Clip = GameSounds::Get().Button, .Volume = 0.6f};
    });
}

// The coin, diamond and star icons must already be in `build`: their pointers are copied here, so
// icons made later would not become flight targets.
void BuildEffects(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    const GameSounds& sounds = GameSounds::Get();

    // Loot entries below name these styles through `_textType`, so removing Coins, Diamonds or
    // Normal here also affects loot.
    build.TextLayer->AddComponentWith<Master::TextManager>([&](Master::TextManager& texts) {
        texts._textAnimators = {
            TextStyle(TextType::Normal, FloatingLabel(scene, "PraiseText", 64, SceneLook::Ink), 1.0f, 150),
            TextStyle(TextType::Coins, FloatingLabel(scene, "CoinsText", 46, SceneLook::Gold), 0.8f, 110),
            TextStyle(TextType::Diamonds, FloatingLabel(scene, "DiamondsText", 46, SceneLook::Sky), 0.8f, 110),
            TextStyle(TextType::Damage, FloatingLabel(scene, "DamageText", 50, SceneLook::Red), 0.7f, 90),
            TextStyle(TextType::Love, FloatingLabel(scene, "LoveText", 50, Engine::Color::Hex(0xFF6FD8)), 0.9f, 120),
            TextStyle(TextType::Player, FloatingLabel(scene, "PlayerText", 50, SceneLook::SoftInk), 0.9f, 120),
        };
    });

    // One blank 64 x 64 image serves all three loot types; the picture comes from each entry's
    // `_sprite`.
    Engine::Node& imageTemplate = scene.CreateTemplate("LootImage");
    Engine::AddRect(imageTemplate, UiKit::Centered(0, 0, 64, 64));
    // Pictures in flight cross the HUD, so they must not catch presses meant for the controls
    // beneath.
    Engine::Image& image = Engine::AddImage(imageTemplate, {.RaycastTarget = false});
    Engine::Node& pool = UiKit::Group(*build.FlightLayer, "LootPool", UiKit::Fill());
    // Inactive, so images parked under the pool are not drawn.
    pool.SetActive(false);

    // Flat at both ends: a picture leaves slowly, is fastest midway and settles gently on its
    // icon.
    const Engine::AnimationCurve flight = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    build.FlightLayer->AddComponentWith<Master::LootManager>([&](Master::LootManager& loot) {
        loot._template = &image;
        loot._parent = build.FlightLayer;
        loot._pool = &pool;
        loot._maxInstances = 5;
        loot._instanceDelay = 0.07f;
        loot._lootsAnimators = {
            {._type = LootType::Coins,
             ._textType = TextType::Coins,
             ._particles = RewardBurst(scene, "CoinBurst", SceneLook::Gold),
             ._sprite = std::string(SceneLook::CoinPicture),
             ._target = build.CoinsIcon,
             ._duration = 0.75f,
             ._positionRandomness = 60,
             ._curve = flight,
             ._scaleOffset = {-0.3f, -0.3f, 0},
             ._sound = {.Clip = sounds.Coin, .Volume = 0.45f}},
            {._type = LootType::Diamonds,
             ._textType = TextType::Diamonds,
             ._particles = RewardBurst(scene, "DiamondBurst", SceneLook::Sky),
             ._sprite = std::string(SceneLook::DiamondPicture),
             ._target = build.DiamondsIcon,
             ._duration = 0.85f,
             ._positionRandomness = 60,
             ._curve = flight,
             ._scaleOffset = {-0.3f, -0.3f, 0},
             ._sound = {.Clip = sounds.Diamond, .Volume = 0.5f}},
            {._type = LootType::Stars,
             ._textType = TextType::Normal,
             ._particles = RewardBurst(scene, "StarBurst", SceneLook::Gold),
             ._sprite = std::string(SceneLook::StarPicture),
             ._target = build.StarsIcon,
             ._duration = 0.7f,
             ._positionRandomness = 40,
             ._curve = flight,
             ._scaleOffset = {-0.25f, -0.25f, 0},
             ._sound = {.Clip = sounds.Star, .Volume = 0.4f}},
        };
    });
}

} // namespace GameSceneBuild
