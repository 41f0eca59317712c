// The launcher assembly (launcher, gun, next-shape slot, preview line, shadow) and the booster bar.
#include <span>
#include <string>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/Layers.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/economy/QuickShopItem.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterBooster.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;

Engine::Renderer& Look(Engine::Node& node, const Engine::RendererDef& def) {
    return *node.AddComponent<Engine::Renderer>(def);
}

// The recolour icon: three bubbles of different colours.
void RecolourIcon(Engine::Node& parent) {
    const Engine::Color colors[] = {Engine::Color::Hex(0xFF4D5E), Engine::Color::Hex(0xFFD23F),
                                    Engine::Color::Hex(0x3D7BFF)};
    const Engine::Vector2 at[] = {{-17, 24}, {17, 24}, {0, -4}};
    for (int i = 0; i < 3; ++i) UiKit::Disc(parent, "Dot", Centered(at[i].x, at[i].y + 4, 34, 34), colors[i]);
}

// The clear-row icon: a row of cells struck through.
void ClearRowIcon(Engine::Node& parent) {
    for (int i = 0; i < 4; ++i)
        UiKit::Panel(parent, "Cell", Centered(-36 + 24.0f * static_cast<float>(i), 16, 21, 21),
                     Engine::Color::Hex(0x9FE7FF), 5);
    UiKit::Panel(parent, "Strike", Centered(0, 16, 96, 7), SceneLook::Red, 3, Engine::Shade::Flat);
}

// The price row along a booster button's top: a coin and the number, with the quick buy that
// takes it.
Master::QuickShopItem* BoosterPrice(Engine::Node& button, int coins) {
    Engine::Node& row = UiKit::Group(button, "Price", Centered(0, 39, 120, 30));
    UiKit::Picture(row, "Coin", Centered(-24, 0, 26, 26), SceneLook::CoinPicture);
    Engine::Text& label =
        UiKit::Label(row, "Cost", Centered(14, 0, 52, 30), "",
                     {.Size = 24, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Left, .Outline = 2});
    return button.AddComponentWith<Master::QuickShopItem>([&](Master::QuickShopItem& q) {
        q._cost = coins;
        q._currency = Vantorel::Scripts::CurrencyType::Coins;
        q._costText = &label;
        q._buySound = {.Haptic = Engine::HapticPreset::LightImpact, .Clip = GameSounds::Get().Coin, .Volume = 0.5f};
    });
}

void BuildBoosterBar(SceneBuild& build, Shooter* shooter) {
    const Engine::Color shapeFace = Engine::Color::Hex(0x7B5CF0);
    const Engine::Color boardFace = Engine::Color::Hex(0xF2762E);
    Engine::Node& bar =
        UiKit::Group(*build.HudLayer, "Boosters",
                     UiKit::Pinned(UiKit::Frame(0, SceneLayout::BoosterTopPixel, 1080, 120), UiKit::Pin::Bottom));
    const std::span<const BoosterDefinition> boosters = ShooterBoosters();
    build.Parts.Boosters.assign(boosters.size(), nullptr);
    float left = 35;
    for (const BoosterDefinition& definition : boosters) {
        const Engine::Color face = definition.ActsOnShapes ? shapeFace : boardFace;
        UiKit::ButtonParts button =
            UiKit::MakeButton(bar, definition.Label, Centered(left + 80 - 540, 0, 160, 118), face, "", 0, 30);
        Engine::Node& node = button.Face->GetNode();
        // The icon a little lower than a free button's, under the price.
        Engine::Node& icon = UiKit::Group(node, "IconRoom", Centered(0, -14, 150, 80));
        icon.SetLocalScale({0.72f, 0.72f, 1});
        switch (definition.Icon) {
        case BoosterIcon::Glyph:
            UiKit::Label(icon, "Icon", Centered(0, 16, 150, 80), definition.Glyph,
                         {.Size = 64, .Bold = false, .Outline = 3});
            break;
        case BoosterIcon::Colours: RecolourIcon(icon); break;
        case BoosterIcon::StruckRow: ClearRowIcon(icon); break;
        }
        UiKit::Label(node, "Caption", Centered(0, -42, 150, 28), definition.Label, {.Size = 22, .Outline = 2});
        Master::QuickShopItem* price =
            BoosterPrice(node, build.Config.Tuning->BoosterPrices[static_cast<size_t>(definition.Id)]);
        auto* booster = node.AddComponentWith<BoosterButton>([&](BoosterButton& b) {
            b._shooter = shooter;
            b._button = button.Button;
            b._booster = definition.Id;
            b._quickBuy = price;
        });
        price->_onEnabled.AddListener(booster, [](BoosterButton* b) { b->SetAffordable(true); });
        price->_onDisabled.AddListener(booster, [](BoosterButton* b) { b->SetAffordable(false); });
        build.Parts.Boosters[static_cast<size_t>(definition.Id)] = booster;
        left += 170;
    }
}

} // namespace

void BuildLauncher(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    const GameSounds& sounds = GameSounds::Get();
    const float half = static_cast<float>(build.Config.Geometry.LineSize) * 0.5f;

    Engine::Node& assembly = scene.CreateNode("LauncherAssembly");
    assembly.SetPosition({0, SceneLayout::LauncherY, 0});
    Engine::Node& launcher = scene.CreateNode("Launcher", &assembly);
    Engine::Node& gun = scene.CreateNode("Gun", &launcher);

    // The launcher's look moves with it: a glow the piece sits in and a bar under it.
    Engine::Node& halo = scene.CreateNode("Halo", &launcher);
    Look(halo, {.Look = Engine::RenderLook::Circle,
                .Size = {2.1f, 2.1f},
                .ColorOverride = Engine::Color{0.75f, 0.65f, 1.0f, 0.3f},
                .Shading = Engine::Shade::Glow,
                .SortingOrder = -2});
    Engine::Node& base = scene.CreateNode("Base", &launcher);
    // Just above the booster bar, peeking out under a two-row piece.
    base.SetLocalPosition({0, -0.9f, 0});
    Look(base, {.Look = Engine::RenderLook::RoundedBox,
                .Size = {1.8f, 0.2f},
                .ColorOverride = SceneLook::PanelEdge,
                .CornerRadius = 0.1f,
                .SortingOrder = -1});

    // The next-shape slot in the right margin, at a little over half size.
    const float slotX = half + 1.0f;
    const float slotPanelSize = 1.85f;
    Engine::Node& slotPanel = scene.CreateNode("SlotPanel", &assembly);
    slotPanel.SetLocalPosition({slotX, 0, 1});
    Look(slotPanel, {.Look = Engine::RenderLook::RoundedBox,
                     .Size = {slotPanelSize, slotPanelSize},
                     .ColorOverride = SceneLook::BoardPanel,
                     .Shading = Engine::Shade::Flat,
                     .CornerRadius = 0.3f,
                     .SortingOrder = -20});
    const float captionY = 0.68f;
    const float captionHeight = 0.4f;
    Engine::Node& slotCaption = scene.CreateNode("SlotCaption", &assembly);
    slotCaption.SetLocalPosition({slotX, captionY, 0});
    Look(slotCaption, {.Look = Engine::RenderLook::TextMesh,
                       .Size = {1.8f, captionHeight},
                       .ColorOverride = SceneLook::SoftInk,
                       .Text = "NEXT",
                       .FontSize = 0.28f,
                       .Bold = true});
    // The slot stands in the middle of the panel's room under its caption; a shape too large
    // for that room at the slot's scale is shown smaller still.
    const float slotPanelHalf = slotPanelSize * 0.5f - 0.08f;
    const float slotRoomTop = captionY - captionHeight * 0.5f;
    const float slotY = (slotRoomTop - slotPanelHalf) * 0.5f;
    const float slotRoomHalfHeight = (slotRoomTop + slotPanelHalf) * 0.5f;
    Engine::Node& slot = scene.CreateNode("NextShape", &assembly);
    slot.SetLocalPosition({slotX, slotY, 0});
    slot.SetLocalScale({0.52f, 0.52f, 1});

    // Under the assembly, so it hides with the launcher when the level ends (its points are
    // world points, so where it hangs does not move it).
    Engine::Node& preview = scene.CreateNode("PreviewLine", &assembly);
    auto* line = preview.AddComponent<Engine::LineRenderer>(
        Engine::LineDef{.Width = 0.07f, .LineColor = Engine::Color{1, 1, 1, 0.4f}});

    auto* animator = launcher.AddComponent<Engine::Animator>();
    animator->ScaleWhen("Aiming", &halo, {1.35f, 1.35f, 1}, {1, 1, 1}, 0.12f);

    const GameTuning& tuning = *build.Config.Tuning;
    const Engine::LayerMask targets = Engine::LayerBit(Layers::Board) | Engine::LayerBit(Layers::Limits);
    Shooter* shooter = launcher.AddComponentWith<Shooter>([&](Shooter& s) {
        s._gun = &gun;
        s._speed = tuning.ShotSpeed;
        s._spawnDuration = tuning.SpawnSeconds;
        s._nextShapePosition = &slot;
        // Cell centres stay on the board's columns.
        s._positionBounds = {-half + 0.5f, half - 0.5f};
        // The loaded shape stays between the danger line and the booster bar, whatever its
        // turn; the waiting one inside the next-shape panel. Cells are drawn 0.92 wide.
        s._launcherSpaceMin = {-half, SceneLayout::WorldY(SceneLayout::BoosterTopPixel) - SceneLayout::LauncherY};
        s._launcherSpaceMax = {half, build.Config.Geometry.DangerLineY - SceneLayout::WaitingPieceClearance -
                                         SceneLayout::LauncherY};
        s._slotSpaceMin = {-slotPanelHalf, -slotRoomHalfHeight};
        s._slotSpaceMax = {slotPanelHalf, slotRoomHalfHeight};
        s._cellSize = 0.92f;
        s._shooterAnimator = animator;
        s._rotationStep = {0, 0, -90};
        s._rotationDuration = tuning.RotateSeconds;
        s._swapDuration = tuning.SwapSeconds;
        s._randomizeDuration = tuning.RecolourSeconds;
        s._randomizeCurve = Engine::AnimationCurve{{0, 0, 0, 0}, {0.45f, 0.4f, 0, 0}, {1, 0, 0, 0}};
        s._shootSound = {.Haptic = Engine::HapticPreset::LightImpact, .Clip = sounds.Shoot, .Volume = 0.6f};
        s._cancelSound = {.Haptic = Engine::HapticPreset::Warning, .Clip = sounds.Cancel, .Volume = 0.5f};
        s._shadowCast = true;
        s._resetShadowColors = true;
        s._shadowScale = {1, 1, 1};
        s._shapeBoxSize = {0.9f, 0.9f};
        s._previewLine = line;
        s._previewLayer = targets;
        s._shapeLayer = targets;
        s._cancelThreshold = tuning.CancelDepth;
        s._cancelDuration = tuning.CancelSeconds;
    });
    build.Board.Board->_shooter = shooter;
    build.Board.Board->_onNextShape.AddListener(shooter, &Shooter::CreateNextShape);
    build.Parts.Launcher = shooter;
    BuildBoosterBar(build, shooter);
}

} // namespace GameSceneBuild
