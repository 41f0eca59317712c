// The HUD: the five counters with the player data, and the goals panel with the level goals.
#include <string>

#include "app/scene/BoardTemplates.h"
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/GoalRowLook.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/GameData.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;
using UiKit::LabelStyle;

// A pill with an icon on its left and a counter: returns the counter's label; the icon's
// rectangle goes to icon (rewards fly to it).
Engine::Text& CounterPill(Engine::Node& parent, std::string name, const Engine::RectDef& rect, std::string_view picture,
                          Engine::RectTransform*& icon) {
    Engine::Image& pill =
        UiKit::Panel(parent, std::move(name), rect, SceneLook::Pill, rect.SizeDelta.y * 0.5f, Engine::Shade::Flat);
    UiKit::AddOutline(pill.GetNode(), {1, 1, 1, 0.18f}, 3);
    const float w = rect.SizeDelta.x, h = rect.SizeDelta.y;
    Engine::Image& image =
        UiKit::Picture(pill.GetNode(), "Icon", Centered(-w * 0.5f + h * 0.55f, 0, h * 1.1f, h * 1.1f), picture);
    icon = image.GetNode().GetComponent<Engine::RectTransform>();
    return UiKit::Label(pill.GetNode(), "Value", Centered(h * 0.4f, 0, w - h * 1.3f, h), "0", {.Size = h * 0.62f});
}

// One goal row: a canvas group on the row, the icon on child 0, the count on child 1 (the
// level goals fill them), and a tick shown once the goal is reached.
void GoalRow(Engine::Node& grid, int index) {
    Engine::Node& row = UiKit::Group(grid, "Goal" + std::to_string(index), Centered(0, 0, 160, 90));
    auto* group = row.AddComponent<Engine::CanvasGroup>();
    Engine::Image& icon = UiKit::Disc(row, "Icon", Centered(-38, 0, 70, 70), Engine::Color::White());
    Engine::Image& symbol = UiKit::Picture(icon.GetNode(), "Symbol", Centered(0, 0, 40, 40), "");
    symbol.GetNode().SetActive(false);
    UiKit::Label(row, "Count", Centered(36, 0, 84, 70), "", {.Size = 46});
    Engine::Text& tick = UiKit::Label(row, "Tick", Centered(36, 0, 84, 70), "\u2714",
                                      {.Size = 50, .Color = SceneLook::Green, .Bold = false});
    tick.GetNode().SetActive(false);
    row.AddComponentWith<GoalRowLook>([&](GoalRowLook& look) {
        look._group = group;
        look._reached = &tick.GetNode();
        look._icon = &icon;
        look._symbol = &symbol;
    });
}

} // namespace

Vantorel::Scripts::AnimatedText& MakeCounter(Engine::Text& text, bool animated, float seconds) {
    return *text.GetNode().AddComponentWith<Vantorel::Scripts::AnimatedText>(
        [&](Vantorel::Scripts::AnimatedText& counter) {
            counter._text = &text;
            counter._animated = animated;
            counter._duration = seconds;
        });
}

void BuildHud(SceneBuild& build) {
    Engine::Node& hud = *build.HudLayer;

    // The rows keep to the top of the screen, the counters at the sides to its corners.
    using UiKit::Pinned;
    namespace Pin = UiKit::Pin;
    // Top row: the level, the score.
    Engine::Image& levelPill =
        UiKit::Panel(hud, "Level", Pinned(UiKit::Frame(30, 18, 230, 100), Pin::TopLeft), SceneLook::Panel, 46);
    UiKit::AddOutline(levelPill.GetNode(), SceneLook::PanelEdge, 3);
    UiKit::Label(levelPill.GetNode(), "Caption", Centered(0, 27, 230, 34), "LEVEL",
                 {.Size = 26, .Color = SceneLook::SoftInk, .Outline = 0});
    Engine::Text& level = UiKit::Label(levelPill.GetNode(), "Value", Centered(0, -14, 230, 60), "1", {.Size = 50});

    Engine::Node& scoreBox = UiKit::Group(hud, "Score", Pinned(UiKit::Frame(340, 12, 400, 112), Pin::Top));
    UiKit::Label(scoreBox, "Caption", Centered(0, 34, 400, 36), "SCORE",
                 {.Size = 28, .Color = SceneLook::SoftInk, .Outline = 0});
    Engine::Text& score = UiKit::Label(scoreBox, "Value", Centered(0, -14, 400, 74), "0",
                                       {.Size = 66, .Color = SceneLook::Gold, .Outline = 5});

    // Second row: stars, coins, diamonds.
    Engine::Text& stars = CounterPill(hud, "Stars", Pinned(UiKit::Frame(40, 138, 290, 70), Pin::TopLeft),
                                      SceneLook::StarPicture, build.StarsIcon);
    Engine::Text& coins = CounterPill(hud, "Coins", Pinned(UiKit::Frame(395, 138, 290, 70), Pin::Top),
                                      SceneLook::CoinPicture, build.CoinsIcon);
    Engine::Text& diamonds = CounterPill(hud, "Diamonds", Pinned(UiKit::Frame(750, 138, 290, 70), Pin::TopRight),
                                         SceneLook::DiamondPicture, build.DiamondsIcon);

    Engine::Node& dataNode = build.Scene.CreateNode("GameData");
    build.Parts.Data = dataNode.AddComponentWith<Vantorel::Scripts::GameData>([&](Vantorel::Scripts::GameData& data) {
        data._levelText = &MakeCounter(level, false, 0);
        data._scoreText = &MakeCounter(score, true, 0.45f);
        data._starsText = &MakeCounter(stars, true, 0.3f);
        data._coinsText = &MakeCounter(coins, true, 0.6f);
        data._diamondsText = &MakeCounter(diamonds, true, 0.6f);
    });

    // The goals panel, shown when play begins. It sits on the board's top edge, and the board
    // keeps to the bottom of the screen (the camera keeps its bottom edge there).
    Engine::Image& goals = UiKit::Panel(hud, "GoalsPanel", Pinned(UiKit::Frame(140, 220, 800, 104), Pin::Bottom),
                                        SceneLook::PanelDark, 30, Engine::Shade::Flat);
    UiKit::AddOutline(goals.GetNode(), SceneLook::PanelEdge, 3);
    UiKit::Label(goals.GetNode(), "Caption", Centered(-335, 0, 120, 40), "GOALS",
                 {.Size = 26, .Color = SceneLook::SoftInk, .Outline = 0});
    Engine::Node& grid = UiKit::Group(goals.GetNode(), "Rows", Centered(50, 0, 690, 96));
    auto* layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({160, 90});
    layout->SetSpacing({10, 0});
    layout->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    for (int i = 0; i < GameTuning::GoalRows; ++i) GoalRow(grid, i);
    goals.GetNode().SetActive(false);

    const GameSounds& sounds = GameSounds::Get();
    Engine::Node& challengeNode = build.Scene.CreateNode("Goals");
    build.Parts.Goals = challengeNode.AddComponentWith<Challenge>([&](Challenge& challenge) {
        challenge._challengeRanges = build.Config.Tuning->GoalRanges;
        challenge._difficultyMultiplier = build.Config.Tuning->DifficultyMultipliers;
        challenge._difficultyChallenges = build.Config.Tuning->DifficultyGoalShares;
        challenge._challengePivot = &goals.GetNode();
        challenge._challengeGrid = &grid;
        // The any-colour goal shows a bubble of every colour; the others a bubble of theirs.
        challenge._challengeSprites = {std::string(SceneLook::AnyBubblePicture), "", "", "", "", "", ""};
        challenge._challengeColors.push_back(Engine::Color::White());
        for (int c = 1; c < BubbleColorCount; ++c)
            challenge._challengeColors.push_back(BubbleDisplayColor(static_cast<BubbleColor>(c)));
        challenge._challengeSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Goal, .Volume = 0.7f};
        challenge._completionSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Complete, .Volume = 0.8f};
    });
    build.Board.Board->_challenge = build.Parts.Goals;
}

} // namespace GameSceneBuild
