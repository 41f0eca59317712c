#pragma once
// A small headless scene holding a leaderboard: the list, the parking node, the row template,
// the player's row, the countdown label and a sound player whose sounds are told apart by their
// haptics. Each test tunes the manager's fields in `configure` before Build; a reload builds it
// again, so `board` always names the live manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/presentation/Audio.h"
#include "game/progress/LeaderItem.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/RecapLeaderboard.h"
#include "tests/support/GameTestEnvironment.h"

namespace ProgressTest {

using Vantorel::Leaderboard::LeaderboardManager;
using Vantorel::Leaderboard::LeaderItem;

inline constexpr Engine::HapticPreset StepHaptic = Engine::HapticPreset::LightImpact;
inline constexpr Engine::HapticPreset FinishHaptic = Engine::HapticPreset::HeavyImpact;

class LeaderboardScene : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60;

    /// Set before Build: changes to the manager's authored values.
    std::function<void(LeaderboardManager&)> configure;

    void Build() {
        scene = std::make_unique<Engine::Scene>("Leaderboard", [this](Engine::Scene& s) { Assemble(s); });
        scene->Build();
    }
    /// Builds the scene and sets the board up as the game manager does.
    void BuildAndSetup() {
        Build();
        board->Setup();
    }
    void Tick() { scene->Tick(Frame); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += Frame) Tick();
    }
    /// Ticks until the running climb or count-up has ended (at most seconds).
    bool RunUntilStill(float seconds = 60) {
        for (float t = 0; t < seconds && board->IsAnimating(); t += Frame) Tick();
        return !board->IsAnimating();
    }

    /// The rows of the list, top first.
    std::vector<LeaderItem*> Rows() const {
        std::vector<LeaderItem*> rows;
        for (Engine::Node* child : board->_players->Children()) rows.push_back(child->GetComponent<LeaderItem>());
        return rows;
    }
    int Haptics(Engine::HapticPreset preset) const {
        int n = 0;
        for (Engine::HapticPreset p : env.Sound().Haptics) n += p == preset;
        return n;
    }
    /// A stored record.
    static std::string Record(int order, int flag, const std::string& name, int score) {
        return std::to_string(order) + "|" + std::to_string(flag) + "|" + name + "|" + std::to_string(score);
    }
    /// Stores a board of ten rows from order 1000: scores 100, 98, 95, the player with
    /// playerScore, then 50, 40, ..., 0 (none above the player's) (generated at `generated`).
    static void StoreBoard(int playerScore, const std::string& generated) {
        const int scores[] = {100, 98, 95, playerScore, 50, 40, 30, 20, 10, 0};
        std::string data;
        for (int i = 0; i < 10; ++i) {
            if (i > 0) data += ",";
            data += Record(1000 + i, i % 3, i == 3 ? "You" : "Row" + std::string(1, static_cast<char>('A' + i)),
                           i > 3 ? std::min(scores[i], playerScore) : scores[i]);
        }
        LeaderboardManager::LeaderboardData(data);
        LeaderboardManager::LeaderboardDate(generated);
    }

    /// A leaderboard recap (no rank animator: its buttons show at once) with its board parent.
    Vantorel::Recaps::RecapLeaderboard* recap = nullptr;
    Engine::Node* boardParent = nullptr;
    Vantorel::Scripts::GameData* data = nullptr;

    TestSupport::GameTestEnvironment env;
    Engine::LogCapture log;
    /// Noon of 10 June 2026.
    Engine::FakeClock clock{*Engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0)};
    std::unique_ptr<Engine::Scene> scene;
    LeaderboardManager* board = nullptr;
    Engine::Text* dateText = nullptr;

private:
    static LeaderItem& MakeRow(Engine::Node& node) {
        return *node.AddComponentWith<LeaderItem>([&](LeaderItem& item) {
            item._orderText = node.AddChild("Order").AddComponent<Engine::Text>();
            item._nameText = node.AddChild("Name").AddComponent<Engine::Text>();
            item._scoreText = node.AddChild("Score").AddComponent<Engine::Text>();
        });
    }

    void Assemble(Engine::Scene& s) {
        s.CreateNode("Audio").AddComponent<Master::Audio>();
        data = s.CreateNode("GameData").AddComponent<Vantorel::Scripts::GameData>();
        Engine::Node& recapNode = s.CreateNode("Recap");
        boardParent = &recapNode.AddChild("BoardParent");
        Engine::Node& pivot = recapNode.AddChild("StarsPivot");
        Engine::Node& buttons = recapNode.AddChild("Buttons");
        buttons.SetActive(false);
        recap =
            recapNode.AddComponentWith<Vantorel::Recaps::RecapLeaderboard>([&](Vantorel::Recaps::RecapLeaderboard& r) {
                r._scoreWinMultiplier = {1, 1};
                r._scoreLoseMultiplier = {1, 1};
                r._actionButtons = &buttons;
                r._leaderboardParent = boardParent;
                r._starsPivot = &pivot;
                r._scorePerStar = 10;
            });
        recapNode.SetActive(false);
        Engine::Node& root = s.CreateNode("Leaderboard");
        Engine::Node& players = root.AddChild("Players");
        Engine::Node& holder = root.AddChild("Holder");
        Engine::Node& playerNode = holder.AddChild("Player");
        LeaderItem& player = MakeRow(playerNode);
        Engine::Node& date = root.AddChild("Date");
        dateText = date.AddComponent<Engine::Text>();
        _template = Engine::Node::NewTemplate("Row");
        LeaderItem& row = MakeRow(*_template);
        board = root.AddComponentWith<LeaderboardManager>([&](LeaderboardManager& m) {
            m._scoreStep = {5, 15};
            m._resetDays = {7, 0, 0};
            m._flags = {"FlagA", "FlagB", "FlagC"};
            m._players = &players;
            m._leaderItem = &row;
            m._playerHolder = &holder;
            m._dateText = dateText;
            m._playerItem = &player;
            m._playerFlag = 2;
            m._scrollDelayRange = {0.05f, 0.2f};
            m._stepSound = {.Haptic = StepHaptic};
            m._finishSound = {.Haptic = FinishHaptic};
            if (configure) configure(m);
        });
    }
    std::unique_ptr<Engine::Node> _template;
};

} // namespace ProgressTest
