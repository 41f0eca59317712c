// The leaderboard panel (countdown, rows, the player's row), its home, the recap that shows the
// climb, and the choice between the two recap forms once a level's outcome is known.
#include "app/scene/LeaderboardBuild.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/RecapCard.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Node.h"
#include "engine/render/PictureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RecapLeaderboard.h"
#include "game/progress/RecapPanelStats.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;
using Vantorel::Leaderboard::LeaderboardManager;
using Vantorel::Leaderboard::LeaderItem;

// Row geometry, canvas units.
constexpr float RowWidth = 820;
constexpr float RowHeight = 56;
constexpr int Rows = 10;
constexpr float HeaderHeight = 64;
constexpr float ListWidth = 880;
constexpr float ListHeight = RowHeight * Rows;
/// Height the panel needs: the countdown, a gap and the ten rows.
constexpr float PanelHeight = HeaderHeight + 8 + ListHeight;

// The flags: round, a few stripes or a disc, drawn once per program.
struct FlagLook {
    enum Kind { Horizontal, Vertical, Disc } kind;
    std::vector<std::uint32_t> colours; // stripes top to bottom (or left to right); field and disc
};
const std::vector<FlagLook>& FlagLooks() {
    static const std::vector<FlagLook> looks = {
        {FlagLook::Horizontal, {0xE63946, 0xF1FAEE, 0x1D3557}},
        {FlagLook::Vertical, {0x2A9D8F, 0xF1FAEE, 0xF4A261}},
        {FlagLook::Disc, {0xF1FAEE, 0xE63946}},
        {FlagLook::Horizontal, {0x111111, 0xD62828, 0xFCBF49}},
        {FlagLook::Disc, {0x1D4ED8, 0xFACC15}},
        {FlagLook::Vertical, {0x1D4ED8, 0xFACC15}},
        {FlagLook::Horizontal, {0xF1FAEE, 0xD62828}},
        {FlagLook::Disc, {0x15803D, 0xF1FAEE}},
    };
    return looks;
}

std::string FlagName(size_t i) { return "Flag" + std::to_string(i); }

std::uint32_t Rgba(std::uint32_t rgb, float alpha) {
    return (rgb << 8) | static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

void RegisterFlags() {
    constexpr int Size = 64;
    const std::vector<FlagLook>& looks = FlagLooks();
    for (size_t f = 0; f < looks.size(); ++f) {
        if (Engine::PictureLibrary::Find(FlagName(f))) continue;
        const FlagLook& look = looks[f];
        Engine::Picture picture{Size, Size, std::vector<std::uint32_t>(Size * Size, 0)};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / Size * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / Size * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r > 1) continue;
                const size_t n = look.colours.size();
                std::uint32_t rgb = look.colours[0];
                if (look.kind == FlagLook::Horizontal)
                    rgb = look.colours[std::min(n - 1, static_cast<size_t>((dy + 1) * 0.5f * static_cast<float>(n)))];
                else if (look.kind == FlagLook::Vertical)
                    rgb = look.colours[std::min(n - 1, static_cast<size_t>((dx + 1) * 0.5f * static_cast<float>(n)))];
                else if (r < 0.45f)
                    rgb = look.colours[1];
                // A dark rim, and a soft edge a pixel wide.
                if (r > 0.88f) rgb = 0x1A1340;
                const float alpha = std::clamp((1 - r) * Size * 0.5f, 0.0f, 1.0f);
                picture.pixels[static_cast<size_t>(y * Size + x)] = Rgba(rgb, alpha);
            }
        Engine::PictureLibrary::Add(FlagName(f), std::move(picture));
    }
}

// One row's parts over a background; the grid gives the row its cell size.
LeaderItem& MakeRow(Engine::Node& row, bool isPlayer) {
    const Engine::Color ink = isPlayer ? SceneLook::PanelDark : SceneLook::Ink;
    const float outline = isPlayer ? 0 : 2;
    // The player's row is gold and reaches a little past the others on both sides.
    Engine::Image& back =
        isPlayer ? UiKit::Panel(row, "Back", Centered(0, 0, RowWidth + 40, RowHeight - 2), SceneLook::Gold, 22)
                 : UiKit::Panel(row, "Back", Centered(0, 0, RowWidth, RowHeight - 8), SceneLook::PanelDark, 18,
                                Engine::Shade::Flat);
    if (isPlayer) UiKit::AddOutline(back.GetNode(), SceneLook::Shadow, 3);
    Engine::Text& order = UiKit::Label(row, "Order", Centered(-340, 0, 120, 52), "0",
                                       {.Size = 32, .Color = isPlayer ? ink : SceneLook::SoftInk, .Outline = outline});
    Engine::Image& flag = UiKit::Picture(row, "Flag", Centered(-248, 0, 46, 46), FlagName(0));
    Engine::Text& name = UiKit::Label(row, "Name", Centered(-20, 0, 380, 52), "",
                                      {.Size = 36, .Color = ink, .Align = Engine::TextAlign::Left, .Outline = outline});
    Engine::Text& score =
        UiKit::Label(row, "Score", Centered(268, 0, 170, 52), "0",
                     {.Size = 36, .Color = ink, .Align = Engine::TextAlign::Right, .Outline = outline});
    UiKit::Label(row, "Star", Centered(376, 0, 44, 52), "\u2605",
                 {.Size = 40, .Color = isPlayer ? SceneLook::Orange : SceneLook::Gold, .Bold = false, .Outline = 2});
    return *row.AddComponentWith<LeaderItem>([&](LeaderItem& item) {
        item._orderText = &order;
        item._nameText = &name;
        item._scoreText = &score;
        item._flagImage = &flag;
    });
}

} // namespace

Engine::Node& BuildLeaderboardPanel(SceneBuild& build, Engine::Node& parent) {
    RegisterFlags();
    const GameTuning& tuning = *build.Config.Tuning;
    const GameSounds& sounds = GameSounds::Get();
    Engine::Node& panel = UiKit::Group(parent, "Leaderboard", UiKit::Fill());

    // The countdown to a new board, on top.
    Engine::Node& header = UiKit::Group(
        panel, "Header",
        {.AnchorMin = {0.5f, 1}, .AnchorMax = {0.5f, 1}, .Pivot = {0.5f, 1}, .SizeDelta = {ListWidth, HeaderHeight}});
    UiKit::Panel(header, "Back", UiKit::Fill(), SceneLook::Pill, 28, Engine::Shade::Flat);
    UiKit::Label(header, "Caption", Centered(-160, 0, 500, 52), "NEW BOARD IN",
                 {.Size = 30, .Color = SceneLook::SoftInk, .Align = Engine::TextAlign::Left, .Outline = 0});
    Engine::Text& date = UiKit::Label(header, "Countdown", Centered(300, 0, 220, 52), "",
                                      {.Size = 36, .Color = SceneLook::Gold, .Align = Engine::TextAlign::Right});

    // The rows, clipped to the list's area: a row put on top slides in from above its edge.
    Engine::Node& view = UiKit::Group(panel, "List",
                                      {.AnchorMin = {0.5f, 1},
                                       .AnchorMax = {0.5f, 1},
                                       .Pivot = {0.5f, 1},
                                       .AnchoredPosition = {0, -(HeaderHeight + 8)},
                                       .SizeDelta = {ListWidth, ListHeight}});
    view.AddComponent<Engine::RectMask>();
    Engine::Node& players = UiKit::Group(view, "Players", UiKit::Fill());
    auto* grid = players.AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({RowWidth, RowHeight});
    grid->SetConstraint(Engine::GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetChildAlignment(Engine::ChildAlignment::UpperCenter);
    // The parked player's row is drawn over the list, so it comes after it.
    Engine::Node& holder = UiKit::Group(view, "PlayerHolder", UiKit::Fill());
    Engine::Node& playerRow = UiKit::Group(holder, "Player", Centered(0, ListHeight * 0.5f, RowWidth, RowHeight));
    LeaderItem& player = MakeRow(playerRow, true);
    playerRow.AddComponent<Engine::Button>();

    // The row template, kept hidden; its copies are shown as they take a rank.
    Engine::Node& templates = UiKit::Group(panel, "Templates", Centered(0, 0, RowWidth, RowHeight));
    templates.SetActive(false);
    Engine::Node& rowTemplate = UiKit::Group(templates, "Row", Centered(0, 0, RowWidth, RowHeight));
    LeaderItem& row = MakeRow(rowTemplate, false);

    auto* board = panel.AddComponentWith<LeaderboardManager>([&](LeaderboardManager& m) {
        m._scoreStep = tuning.LeaderboardScoreStep;
        m._playersCount = Rows;
        m._resetDays = {tuning.LeaderboardReset[0], tuning.LeaderboardReset[1], tuning.LeaderboardReset[2]};
        for (size_t f = 0; f < FlagLooks().size(); ++f) m._flags.push_back(FlagName(f));
        m._players = &players;
        m._leaderItem = &row;
        m._playerHolder = &holder;
        m._dateText = &date;
        m._playerItem = &player;
        m._startDelay = tuning.LeaderboardStartDelay;
        m._scoreDuration = tuning.LeaderboardScoreSeconds;
        m._climbDuration = tuning.LeaderboardClimbSeconds;
        m._scrollDuration = tuning.LeaderboardScrollSeconds;
        m._scrollDelayRange = tuning.LeaderboardPlaceSeconds;
        m._maxPlayersCount = tuning.LeaderboardMaxPlaces;
        m._maxScoreJump = tuning.LeaderboardMaxJump;
        m._stepSound = {.Haptic = Engine::HapticPreset::Selection, .Clip = sounds.Slider, .Volume = 0.35f};
        m._finishSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Division, .Volume = 0.6f};
    });
    build.LeaderboardPanel = &parent;
    build.Parts.Leaderboard = board;
    return panel;
}

RecapForm BuildLeaderboardRecap(SceneBuild& build) {
    const GameTuning& tuning = *build.Config.Tuning;
    const RecapCard form = BuildRecapCard(*build.OverlayLayer, "LeaderboardRecap", Centered(0, 90, 960, 1340));
    Engine::Node& panel = *form.Panel;
    Engine::Node& c = *form.Card;
    SinkPlayTexts(build, panel);

    // Child 0 shows after a win, child 1 after a loss (with `_alwaysClimb`).
    Engine::Node& title = UiKit::Group(c, "Title", Centered(0, 600, 900, 100));
    UiKit::Label(title, "Win", UiKit::Fill(), "LEVEL COMPLETE!", {.Size = 70, .Color = SceneLook::Gold, .Outline = 6});
    UiKit::Label(title, "Lose", UiKit::Fill(), "BOARD FULL!", {.Size = 74, .Color = SceneLook::Red, .Outline = 6});

    // The stars leave their counter for the star here, and the board climbs with them.
    Engine::Node& pivot = UiKit::Group(c, "StarsPivot", Centered(0, 512, 100, 80));
    UiKit::Label(pivot, "Star", UiKit::Fill(), "\u2605",
                 {.Size = 80, .Color = SceneLook::Gold, .Bold = false, .Outline = 5});

    Engine::Node& boardParent = UiKit::Group(c, "Board", Centered(0, 465 - PanelHeight * 0.5f, ListWidth, PanelHeight));

    // The praise for a promotion rises where the stats recap's buttons will be; here too that
    // is below the bar, where this form's buttons will be, clear of the board and the rank.
    // The rank's badge and the bar fit between the board's last row and the roulette's dial.
    Engine::Node& rankSection = UiKit::Group(c, "RankSection", Centered(0, -266, 860, 200));
    Engine::Node& rankParent = UiKit::Group(rankSection, "RankParent", Centered(0, 30, 800, 110));
    Engine::Slider& xp = BuildXpBar(rankSection, Centered(0, -68, 660, 54), 32);
    // The "+N" of the XP rises at the right, from below the bar up to under the division marks,
    // clear of the bar's label and the rank's name.
    Engine::Node& gainAt = UiKit::Group(rankSection, "GainAt", Centered(250, -200, 0, 0));

    const RecapButtons row = BuildRecapButtons(c);
    Engine::Node& buttons = *row.Row;

    auto* recap =
        panel.AddComponentWith<Vantorel::Recaps::RecapLeaderboard>([&](Vantorel::Recaps::RecapLeaderboard& r) {
            r._recapItems = {&title, &buttons};
            r._scoreSlider = &xp;
            r._scoreWinMultiplier = tuning.WinXpFactor;
            r._scoreLoseMultiplier = tuning.LossXpFactor;
            r._actionButtons = &buttons;
            r._rankParent = &rankParent;
            r._leaderboardParent = &boardParent;
            r._starsPivot = &pivot;
            r._scorePerStar = tuning.XpPerStar;
            r._alwaysClimb = false;
        });
    // This form shows no stats, yet the best score stays the best of every level.
    recap->_onFinish.AddListener(recap, [](Vantorel::Recaps::RecapLeaderboard*) {
        const auto* data = Vantorel::Scripts::GameData::Instance;
        if (data && Vantorel::Recaps::RecapPanelStats::BestScore() < data->Score)
            Vantorel::Recaps::RecapPanelStats::BestScore(data->Score);
    });
    BindRecapButtons(row, *recap);
    if (build.Config.LeaderboardRecapAfterWin) BuildRoulette(build, c, *recap, buttons, -470);
    panel.SetActive(false);
    return {.Holder = form.Holder,
            .Recap = recap,
            .Next = row.Next,
            .Retry = row.Retry,
            .Buttons = &buttons,
            .RankParent = &rankParent,
            .GainAt = &gainAt};
}

void WireRecapForms(SceneBuild& build, const RecapForm& leaderboard) {
    Master::GameManager* manager = build.Parts.Manager;
    if (!manager || !leaderboard.Holder) return;
    const RecapForm stats{.Holder = build.RecapHolder,
                          .Recap = build.Parts.Recap,
                          .Next = build.Parts.NextButton,
                          .Retry = build.Parts.RetryButton,
                          .Buttons = build.Parts.RecapButtons,
                          .GainAt = build.Parts.Ranks ? build.Parts.Ranks->_gainTextAt : nullptr};
    // The parts the program, the bot and tests reach follow the form that opens. The config
    // keeps them; a build without them has no reader.
    std::shared_ptr<GameSceneParts> parts = build.Config.Parts;
    Vantorel::Ranks::RankAnimator* ranks = build.Parts.Ranks;
    auto choose = [parts, ranks](Master::GameManager* m, const RecapForm& form) {
        m->_recapPanel = form.Holder;
        // The rank display lives in the stats recap; the other form takes it along, so it wakes
        // (and publishes itself) when that form opens.
        if (ranks && form.RankParent) ranks->GetNode().SetParent(form.RankParent, false);
        if (ranks && form.GainAt) ranks->_gainTextAt = form.GainAt;
        if (!parts) return;
        parts->Recap = form.Recap;
        parts->NextButton = form.Next;
        parts->RetryButton = form.Retry;
        parts->RecapButtons = form.Buttons;
    };
    const RecapForm won = build.Config.LeaderboardRecapAfterWin ? leaderboard : stats;
    manager->_onLevelComplete.AddListener(manager, [choose, won](Master::GameManager* m) { choose(m, won); });
    manager->_onLevelFail.AddListener(manager, [choose, stats](Master::GameManager* m) { choose(m, stats); });
    manager->_leaderboardPanel = build.LeaderboardPanel;
}

} // namespace GameSceneBuild
