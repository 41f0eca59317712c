// The recap panel: result, level stats, rank with its XP bar, and the next or retry button.
#include <string>
#include <vector>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GameTuning.h"
#include "app/scene/RecapCard.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/presentation/Utils.h"
#include "game/progress/Division.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/progress/RecapPanelStats.h"

namespace GameSceneBuild {

namespace {

using UiKit::Centered;
using UiKit::LabelStyle;
using Vantorel::Ranks::RankAnimator;
using Vantorel::Ranks::RankManager;

// A result item: child 0 shows after a win, child 1 after a loss.
Engine::Node& ResultItem(Engine::Node& card, const char* name, const Engine::RectDef& rect, const std::string& win,
                         const LabelStyle& winStyle, const std::string& loss, const LabelStyle& lossStyle) {
    Engine::Node& item = UiKit::Group(card, name, rect);
    UiKit::Label(item, "Win", UiKit::Fill(), win, winStyle);
    UiKit::Label(item, "Lose", UiKit::Fill(), loss, lossStyle);
    return item;
}

// One stat: a caption over a value; returns the value's label.
Engine::Text& Stat(Engine::Node& parent, const char* name, float x, float y, const char* caption, const char* value) {
    Engine::Node& box = UiKit::Group(parent, name, Centered(x, y, 360, 96));
    UiKit::Label(box, "Caption", Centered(0, 26, 360, 36), caption,
                 {.Size = 26, .Color = SceneLook::SoftInk, .Outline = 0});
    return UiKit::Label(box, "Value", Centered(0, -16, 360, 56), value, {.Size = 48});
}

// One rank display: badge, name, division and the five division marks.
void RankDisplay(Engine::Node& ranks, const GameTuning::RankTier& tier) {
    Engine::Node& display = UiKit::Group(ranks, tier.Name, UiKit::Fill());
    Engine::Image& badge = UiKit::Disc(display, "Badge", Centered(-300, 0, 118, 118), tier.Badge);
    UiKit::AddOutline(badge.GetNode(), SceneLook::Shadow, 4);
    UiKit::Label(badge.GetNode(), "Initial", UiKit::Fill(), tier.Name.substr(0, 1), {.Size = 64, .Outline = 4});
    Engine::Text& name =
        UiKit::Label(display, "Name", Centered(-90, 24, 280, 60), "", {.Size = 50, .Align = Engine::TextAlign::Left});
    Engine::Text& division =
        UiKit::Label(display, "Division", Centered(-90, -28, 280, 44), "",
                     {.Size = 34, .Color = SceneLook::SoftInk, .Align = Engine::TextAlign::Left, .Outline = 0});
    // Dim marks behind the lit ones, so the climb still to go shows too.
    Engine::Node& back = UiKit::Group(display, "MarksBack", Centered(230, 0, 290, 60));
    Engine::Node& marks = UiKit::Group(display, "Divisions", Centered(230, 0, 290, 60));
    if (tier.DivisionXp.empty()) marks.SetActive(false);
    for (Vantorel::Ranks::Division d : Helper::Utils::GetEnums<Vantorel::Ranks::Division>()) {
        const float x = -116 + 58.0f * static_cast<float>(d);
        if (!tier.DivisionXp.empty())
            UiKit::Label(back, "Mark", Centered(x, 0, 58, 60), "\u2605",
                         {.Size = 48, .Color = {1, 1, 1, 0.18f}, .Bold = false, .Outline = 0});
        UiKit::Label(marks, std::string(Vantorel::Ranks::DivisionName(d)), Centered(x, 0, 58, 60), "\u2605",
                     {.Size = 48, .Color = SceneLook::Gold, .Bold = false, .Outline = 2});
    }
    display.AddComponentWith<RankManager>([&](RankManager& m) {
        m._xp = tier.DivisionXp;
        m._rankText = &name;
        m._divisionText = &division;
        m._divisions = &marks;
    });
}

// A tilted "NEW!" badge at the right end of a stats row (y: the badge's height on the stats
// panel), hidden until a best is beaten.
Engine::Image& NewBadge(Engine::Node& stats, const char* name, float y) {
    Engine::Image& badge = UiKit::Panel(stats, name, Centered(330, y, 150, 44), SceneLook::Red, 22);
    UiKit::Label(badge.GetNode(), "Text", UiKit::Fill(), "NEW!", {.Size = 28, .Outline = 2});
    badge.GetNode().SetEulerAngles({0, 0, -12});
    badge.GetNode().SetActive(false);
    return badge;
}

// Keeps a label naming the rank and division the shown rank display shows, also while the
// climb moves the display on.
class RankCaption : public Engine::Behaviour<RankCaption> {
public:
    Engine::Node* _ranks = nullptr;
    Engine::Text* _text = nullptr;

    void Update() override {
        if (!_ranks || !_text) return;
        for (int i = 0; i < _ranks->ChildCount(); ++i)
            if (Engine::Node* display = _ranks->Child(i); display->ActiveSelf())
                if (auto* manager = display->GetComponent<RankManager>()) {
                    std::string rank = manager->GetRank();
                    if (rank != _text->GetText()) _text->SetText(std::move(rank));
                    return;
                }
    }
};

void Burst(Engine::Node* confetti, const Engine::Vector3& at) {
    if (!confetti) return;
    if (auto* particles = confetti->GetComponent<Engine::ParticleSystem>())
        Helper::Utils::SpawnParticles(*particles, at);
}

} // namespace

void BuildRecap(SceneBuild& build) {
    const GameSounds& sounds = GameSounds::Get();
    const RecapCard form = BuildRecapCard(*build.OverlayLayer, "Recap", Centered(0, 10, 900, 1340));
    Engine::Node& holder = *form.Holder;
    Engine::Node& panel = *form.Panel;
    Engine::Node& c = *form.Card;
    SinkPlayTexts(build, panel);

    Engine::Node& title = ResultItem(c, "Title", Centered(0, 570, 860, 120), "LEVEL COMPLETE!",
                                     {.Size = 74, .Color = SceneLook::Gold, .Outline = 6}, "BOARD FULL!",
                                     {.Size = 80, .Color = SceneLook::Red, .Outline = 6});
    // The emblem: after a win the stars the score earned, lit over dim ones; after a loss a sad face.
    Engine::Node& emblem = UiKit::Group(c, "Emblem", Centered(0, 430, 860, 150));
    Engine::Node& starRow = UiKit::Group(emblem, "Win", UiKit::Fill());
    std::vector<Engine::Node*> stars;
    for (int i = 0; i < 3; ++i) {
        const float x = 150.0f * static_cast<float>(i - 1);
        const float y = i == 1 ? 12.0f : 0.0f;
        UiKit::Label(starRow, "Slot", Centered(x, y, 150, 150), "\u2605",
                     {.Size = 130, .Color = {1, 1, 1, 0.16f}, .Bold = false, .Outline = 3});
        stars.push_back(&UiKit::Label(starRow, "Star", Centered(x, y, 150, 150), "\u2605",
                                      {.Size = 130, .Color = SceneLook::Gold, .Bold = false, .Outline = 5})
                             .GetNode());
    }
    UiKit::Label(emblem, "Lose", UiKit::Fill(), "\u2639",
                 {.Size = 140, .Color = SceneLook::SoftInk, .Bold = false, .Outline = 5});

    Engine::Image& statsBack =
        UiKit::Panel(c, "Stats", Centered(0, 190, 800, 320), SceneLook::PanelDark, 36, Engine::Shade::Flat);
    Engine::Node& stats = statsBack.GetNode();
    Engine::Text& score = Stat(stats, "Score", -190, 100, "SCORE", "0");
    Engine::Text& best = Stat(stats, "BestScore", 190, 100, "BEST", "0");
    Engine::Image& newBest = NewBadge(stats, "NewBest", 150);
    Engine::Text& time = Stat(stats, "Time", -190, 0, "TIME", "00:00");
    Engine::Text& bestTime = Stat(stats, "BestTime", 190, 0, "BEST TIME", "--:--");
    Engine::Image& newBestTime = NewBadge(stats, "NewBestTime", 50);
    Engine::Text& coins = Stat(stats, "Coins", -190, -100, "COINS", "0");
    Engine::Text& diamonds = Stat(stats, "Diamonds", 190, -100, "DIAMONDS", "0");
    UiKit::Picture(*coins.GetNode().Parent(), "Icon", Centered(-110, -16, 54, 54), SceneLook::CoinPicture);
    UiKit::Picture(*diamonds.GetNode().Parent(), "Icon", Centered(-120, -16, 54, 54), SceneLook::DiamondPicture);

    // The rank: its display (moved here by the recap), its name and division, and the XP bar.
    Engine::Node& rankSection = UiKit::Group(c, "RankSection", Centered(0, -130, 800, 250));
    Engine::Node& rankParent = UiKit::Group(rankSection, "RankParent", Centered(0, 45, 800, 130));
    Engine::Node& ranksNode = UiKit::Group(rankParent, "Ranks", UiKit::Fill());
    for (const GameTuning::RankTier& tier : build.Config.Tuning->Ranks) RankDisplay(ranksNode, tier);
    Engine::Slider& xp = BuildXpBar(rankSection, Centered(0, -80, 660, 58), 34);
    Engine::Text& rankText = UiKit::Label(rankSection, "RankText", Centered(0, -136, 700, 44), "",
                                          {.Size = 30, .Color = SceneLook::SoftInk, .Outline = 0});
    // The "+N" of the XP rises at the right, from below the bar up to under the division marks,
    // clear of the bar's label, the rank's name and the caption under the bar.
    Engine::Node& gainAt = UiKit::Group(rankSection, "GainAt", Centered(250, -185, 0, 0));

    Engine::Node* confetti = build.Confetti;
    auto* ranks = ranksNode.AddComponentWith<RankAnimator>([&](RankAnimator& r) {
        r._ranks = &ranksNode;
        r._gainTextAt = &gainAt;
        r._animated = false;
        r._duration = 0.9f;
        r._niceWords = GameTuning::NiceWords();
        r._startDelay = 0.35f;
        r._finishDelay = 0.35f;
        r._sliderSound = {.Clip = sounds.Slider, .Volume = 0.5f};
        r._divisionSound = {.Haptic = Engine::HapticPreset::Success, .Clip = sounds.Division, .Volume = 0.7f};
        r._rankSound = {.Haptic = Engine::HapticPreset::HeavyImpact, .Clip = sounds.RankUp, .Volume = 0.8f};
    });
    // The rank text names what the rank display shows, frame by frame as the climb goes on.
    rankText.GetNode().AddComponentWith<RankCaption>([&](RankCaption& caption) {
        caption._ranks = &ranksNode;
        caption._text = &rankText;
    });

    // The buttons: next after a win, retry after a loss; shown once the XP is in.
    const RecapButtons row = BuildRecapButtons(c);
    Engine::Node& buttons = *row.Row;
    // Each promotion is praised where the buttons will be (hidden until the climb ends), so the
    // rising word never covers the rank; a new rank also throws confetti.
    Engine::Node* praiseAt = &buttons;
    ranks->_onDivisionUp.AddListener(ranks, [praiseAt](RankAnimator* r) { r->SayNiceWord(praiseAt->Position()); });
    ranks->_onRankUp.AddListener(ranks, [praiseAt, confetti](RankAnimator* r) {
        r->SayNiceWord(praiseAt->Position());
        Burst(confetti, {0, 2, 0});
    });

    auto* recap = panel.AddComponentWith<Vantorel::Recaps::RecapPanelStats>([&](Vantorel::Recaps::RecapPanelStats& r) {
        r._recapItems = {&title, &emblem, &buttons};
        r._scoreSlider = &xp;
        r._rankText = &rankText;
        r._scoreWinMultiplier = build.Config.Tuning->WinXpFactor;
        r._scoreLoseMultiplier = build.Config.Tuning->LossXpFactor;
        r._actionButtons = &buttons;
        r._rankParent = &rankParent;
        r._scoreText = &score;
        r._bestScoreText = &best;
        r._timeText = &time;
        r._bestTimeText = &bestTime;
        r._coinsText = &coins;
        r._diamondsText = &diamonds;
        r._starMarks = stars;
        r._challenge = build.Parts.Goals;
        r._starScorePerGoal = build.Config.Tuning->StarScorePerGoal;
    });
    recap->_onBestScore.AddListener(&newBest.GetNode(), [](Engine::Node* badge) { badge->SetActive(true); });
    recap->_onBestTime.AddListener(&newBestTime.GetNode(), [](Engine::Node* badge) { badge->SetActive(true); });
    BindRecapButtons(row, *recap);
    // The roulette goes on the form that opens after a win.
    if (!build.Config.LeaderboardRecapAfterWin) BuildRoulette(build, c, *recap, buttons);
    panel.SetActive(false);

    build.RecapHolder = &holder;
    build.Parts.Recap = recap;
    build.Parts.Ranks = ranks;
    build.Parts.NextButton = row.Next;
    build.Parts.RetryButton = row.Retry;
    build.Parts.RecapButtons = &buttons;
}

} // namespace GameSceneBuild
