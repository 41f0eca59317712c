#pragma once
// A small headless scene for the end of a level: an overlay canvas with the player data, the
// floating texts, the sound player, the rank animator with seven rank displays, the recap panel
// (plain or with stats) with its XP bar and buttons, and a game manager playing a record
// without a layout. Each test tunes the fields below before Build; the builder runs again on a
// scene reload, so the pointers always name the live pieces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/GameData.h"
#include "game/economy/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/progress/RecapPanel.h"
#include "game/progress/RecapPanelStats.h"
#include "tests/support/GameTestEnvironment.h"

namespace ProgressTest {

using Vantorel::Ranks::RankAnimator;
using Vantorel::Ranks::RankManager;
using Vantorel::Recaps::RecapPanel;
using Vantorel::Recaps::RecapPanelStats;

/// The rank displays' node names: the rank names the player sees.
inline const char* const RankNames[] = {"Bronze", "Silver", "Gold", "Platinum", "Diamond", "Master", "Legend"};
inline const char* const DivisionNames[] = {"V", "IV", "III", "II", "I"};

/// The sounds carry these haptics, so the recorder tells them apart.
inline constexpr Engine::HapticPreset FillHaptic = Engine::HapticPreset::Selection;
inline constexpr Engine::HapticPreset DivisionHaptic = Engine::HapticPreset::Success;
inline constexpr Engine::HapticPreset RankHaptic = Engine::HapticPreset::Warning;

class ProgressScene : public ::testing::Test {
protected:
    // Authored values, set before Build.
    /// One division table per rank; the top rank has none.
    std::vector<std::vector<int>> tables = {{100, 120, 140, 160, 180},
                                            {200, 200, 200, 200, 200},
                                            {100, 100, 100, 100, 100},
                                            {300, 300, 300, 300, 300},
                                            {400, 400, 400, 400, 400},
                                            {100, 100, 100, 100, 100},
                                            {}};
    float duration = 0.5f;
    float startDelay = 0.25f;
    float finishDelay = 0.25f;
    bool withRankAnimator = true;
    bool withStats = false;
    Engine::Vector2 winFactor{1, 1};
    Engine::Vector2 loseFactor{1, 1};
    Engine::Vector2 preFinishDelay{0, 0};
    Engine::Vector2 postFinishDelay{0, 0};
    std::vector<std::string> niceWords;
    /// Text of the best-time label as authored (it keeps it while no best time above 0 exists).
    std::string bestTimeAuthored = "--:--";

    /// Builds the scene from the values as they stand.
    void Build() {
        scene = std::make_unique<Engine::Scene>("Progress", [this](Engine::Scene& s) { Assemble(s); });
        active = scene.get();
        scene->Build();
    }
    /// Stores a rank as the player would have it.
    static void Store(int rank, int division, int xp) { RankAnimator::Set(xp, rank, division); }

    void Tick() { active->Tick(Frame); }
    /// Ticks until seconds of game time have passed.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += Frame) Tick();
    }
    /// Ticks until the recap's buttons show (at most seconds).
    bool RunUntilButtons(float seconds = 30) {
        for (float t = 0; t < seconds && !buttons->ActiveSelf(); t += Frame) Tick();
        return buttons->ActiveSelf();
    }

    /// Sets the level's score and opens the recap as the game manager does.
    void OpenRecap(bool isWin, int score) {
        Vantorel::Scripts::GameData::Instance->Score = score;
        recap->GetNode().SetActive(true);
        recap->Finish(isWin);
    }

    static RankAnimator& Ranks() { return *RankAnimator::Instance; }
    /// The rank display of rank i.
    RankManager& Display(int i) const { return *ranksParent->Child(i)->GetComponent<RankManager>(); }
    /// The names of the visible rank displays.
    std::vector<std::string> VisibleRanks() const {
        std::vector<std::string> names;
        for (Engine::Node* child : ranksParent->Children())
            if (child->ActiveSelf()) names.push_back(child->Name());
        return names;
    }
    /// How many division marks rank i shows.
    int MarksShown(int i) const {
        int shown = 0;
        for (Engine::Node* mark : Display(i)._divisions->Children()) shown += mark->ActiveSelf();
        return shown;
    }
    /// The floating texts now showing.
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> texts;
        for (Engine::Node* child : Master::TextManager::Instance->GetNode().Children())
            if (auto* label = child->GetComponent<Engine::Text>()) texts.push_back(label->GetText());
        return texts;
    }
    /// The rank sounds played so far, one letter each: f a bar fill, d a division, r a rank.
    std::string Sounds() {
        std::string letters;
        for (Engine::HapticPreset h : env.Sound().Haptics) {
            if (h == FillHaptic) letters += 'f';
            if (h == DivisionHaptic) letters += 'd';
            if (h == RankHaptic) letters += 'r';
        }
        return letters;
    }

    static constexpr float Frame = 0.125f; // exact in binary, so elapsed times add up exactly

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<Engine::Scene> scene;
    /// The scene the ticks run: `scene`, or one a test made otherwise.
    Engine::Scene* active = nullptr;
    std::shared_ptr<Vantorel::LevelMap::LevelList> levels = [] {
        auto list = std::make_shared<Vantorel::LevelMap::LevelList>();
        list->_levels.resize(3);
        return list;
    }();

    // The live pieces (set by the builder).
    Engine::Node* ranksParent = nullptr;
    Engine::Node* rankParent = nullptr;
    Engine::Slider* bar = nullptr;
    Engine::Text* barLabel = nullptr;
    Engine::Text* rankText = nullptr;
    Engine::Node* buttons = nullptr;
    Engine::Button* nextButton = nullptr;
    Engine::Button* restartButton = nullptr;
    std::vector<Engine::Node*> items;
    RecapPanel* recap = nullptr;
    RecapPanelStats* stats = nullptr;
    Master::GameManager* manager = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::Text* bestScoreText = nullptr;
    Engine::Text* timeText = nullptr;
    Engine::Text* bestTimeText = nullptr;
    Engine::Text* coinsText = nullptr;
    Engine::Text* diamondsText = nullptr;
    /// The authored events as they fire: D division up, R rank up, F rank gain finished,
    /// S best score, T best time, W win, L loss.
    std::string events;

    /// The camera, the sound player, the canvas helper and the player data.
    static void AssembleCore(Engine::Scene& s) {
        Engine::Node& cameraNode = s.CreateNode("Main Camera");
        cameraNode.SetTag("MainCamera");
        cameraNode.SetPosition({0, 0, -10});
        cameraNode.AddComponent<Engine::Camera>(Engine::CameraDef{});
        s.CreateNode("GameUtils").AddComponent<Helper::GameUtils>();
        s.CreateNode("GameData").AddComponent<Vantorel::Scripts::GameData>();
    }

    /// The canvas with the floating texts, the recap (hidden) and the rank animator; returns
    /// the recap's node.
    Engine::Node& AssembleUi(Engine::Scene& s) {
        events.clear();
        s.CreateNode("Audio").AddComponent<Master::Audio>();
        Engine::Canvas& canvas = Engine::CreateCanvas(s, "Canvas");
        Engine::Node& canvasNode = canvas.GetNode();

        Engine::Node& floating = s.CreateTemplate("Floating");
        floating.AddComponent<Engine::RectTransform>();
        Master::TextAnimator normal;
        normal._type = Master::TextType::Normal;
        normal._template = floating.AddComponent<Engine::Text>();
        normal._duration = 100;
        normal._curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        Ui(canvasNode, "Texts").AddComponentWith<Master::TextManager>([&](Master::TextManager& m) {
            m._textAnimators = {normal};
        });

        // The recap, hidden during play.
        Engine::Node& recapNode = Ui(canvasNode, "Recap");
        recapNode.SetActive(false);
        items.clear();
        for (const char* name : {"Title", "Face"}) {
            Engine::Node& item = Ui(recapNode, name);
            Ui(item, "Win");
            Ui(item, "Lose");
            Ui(item, "LoseShade");
            items.push_back(&item);
        }
        Engine::Node& barNode = Ui(recapNode, "XPBar");
        bar = barNode.AddComponent<Engine::Slider>();
        Engine::Node& fill = Ui(barNode, "Fill");
        bar->SetFillRect(fill.GetComponent<Engine::RectTransform>());
        barLabel = Label(barNode, "Label");
        rankText = Label(recapNode, "RankText");
        rankParent = &Ui(recapNode, "RankSpot");
        buttons = &Ui(recapNode, "Buttons");
        buttons->SetActive(false);
        nextButton = Ui(*buttons, "Next").AddComponent<Engine::Button>();
        restartButton = Ui(*buttons, "Restart").AddComponent<Engine::Button>();

        const auto configure = [&](RecapPanel& r) {
            r._recapItems = items;
            r._scoreSlider = bar;
            r._rankText = rankText;
            r._scoreWinMultiplier = winFactor;
            r._scoreLoseMultiplier = loseFactor;
            r._actionButtons = buttons;
            r._rankParent = rankParent;
            r._onWin.AddListener([this] { events += 'W'; });
            r._onLose.AddListener([this] { events += 'L'; });
        };
        if (withStats) {
            Engine::Node& numbers = Ui(recapNode, "Stats");
            scoreText = Label(numbers, "Score");
            bestScoreText = Label(numbers, "BestScore");
            timeText = Label(numbers, "Time");
            bestTimeText = Label(numbers, "BestTime", bestTimeAuthored);
            coinsText = Label(numbers, "Coins");
            diamondsText = Label(numbers, "Diamonds");
            stats = recapNode.AddComponentWith<RecapPanelStats>([&](RecapPanelStats& r) {
                configure(r);
                r._scoreText = scoreText;
                r._bestScoreText = bestScoreText;
                r._timeText = timeText;
                r._bestTimeText = bestTimeText;
                r._coinsText = coinsText;
                r._diamondsText = diamondsText;
                r._onBestScore.AddListener([this] { events += 'S'; });
                r._onBestTime.AddListener([this] { events += 'T'; });
            });
            recap = stats;
        } else {
            stats = nullptr;
            recap = recapNode.AddComponentWith<RecapPanel>(configure);
        }
        nextButton->OnClick().AddListener(recap, &RecapPanel::NextLevel);
        restartButton->OnClick().AddListener(recap, &RecapPanel::RestartLevel);

        // The rank displays, under the rank animator, which stands in the HUD during play.
        Engine::Node& rankNode = Ui(canvasNode, "Rank");
        ranksParent = &Ui(rankNode, "Ranks");
        for (int i = 0; i < 7; ++i) {
            Engine::Node& display = Ui(*ranksParent, RankNames[i]);
            Engine::Text* name = Label(display, "Name");
            Engine::Text* division = Label(display, "Division");
            Engine::Node& marks = Ui(display, "Marks");
            for (const char* mark : DivisionNames) Ui(marks, mark);
            Ui(display, "Glow").AddComponent<Engine::Animator>();
            const std::vector<int> table =
                i < static_cast<int>(tables.size()) ? tables[static_cast<size_t>(i)] : std::vector<int>{};
            display.AddComponentWith<RankManager>([&](RankManager& m) {
                m._xp.assign(table.begin(), table.end());
                m._rankText = name;
                m._divisionText = division;
                m._divisions = &marks;
            });
        }
        if (withRankAnimator) {
            rankNode.AddComponentWith<RankAnimator>([&](RankAnimator& r) {
                r._ranks = ranksParent;
                r._duration = duration;
                r._startDelay = startDelay;
                r._finishDelay = finishDelay;
                r._niceWords = niceWords;
                r._sliderSound.Haptic = FillHaptic;
                r._divisionSound.Haptic = DivisionHaptic;
                r._rankSound.Haptic = RankHaptic;
                r._onDivisionUp.AddListener([this] { events += 'D'; });
                r._onRankUp.AddListener([this] { events += 'R'; });
                r._onFinish.AddListener([this] { events += 'F'; });
            });
        }
        return recapNode;
    }

private:
    static Engine::Node& Ui(Engine::Node& parent, const std::string& name) {
        return Engine::CreateUiNode(parent, name);
    }
    static Engine::Text* Label(Engine::Node& parent, const std::string& name, const std::string& text = "") {
        return &Engine::AddText(Ui(parent, name), {.Text = text});
    }

    void Assemble(Engine::Scene& s) {
        AssembleCore(s);
        Engine::Node& recapNode = AssembleUi(s);
        manager = s.CreateNode("GameManager").AddComponentWith<Master::GameManager>([&](Master::GameManager& g) {
            g._levelList = levels;
            g._recapPanel = &recapNode;
            g._preFinishDelay = preFinishDelay;
            g._postFinishDelay = postFinishDelay;
        });
    }
};

} // namespace ProgressTest
