#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/progress/RecapPanel.h"

namespace Engine {
class Node;
class Text;
} // namespace Engine
class Challenge;

namespace Vantorel::Recaps {

/// The recap with the level's numbers: score and best score, time and best time, and the coins
/// and diamonds gained. Keeps the best score and best time in stored settings, written as soon
/// as the recap opens. The shown score and the best score use the plain level score; the XP
/// uses the corrected one.
class RecapPanelStats : public Engine::Behaviour<RecapPanelStats, RecapPanel> {
public:
    // Authored labels (required).
    /// The level's score.
    Engine::Text* _scoreText = nullptr;
    /// The stored best score, after this level counted.
    Engine::Text* _bestScoreText = nullptr;
    /// The level's time of play, "mm:ss".
    Engine::Text* _timeText = nullptr;
    /// The stored best time, "mm:ss"; keeps its authored text while no best time above 0 exists.
    Engine::Text* _bestTimeText = nullptr;
    /// Coins gained in the level.
    Engine::Text* _coinsText = nullptr;
    /// Diamonds gained in the level.
    Engine::Text* _diamondsText = nullptr;
    /// Raised when the level's score beats the stored best score.
    Engine::Event<> _onBestScore;
    /// Raised when a won level's time beats the stored best time (or is the first).
    Engine::Event<> _onBestTime;
    /// A win's star marks, first star first: the first `StarCount` of them are shown (optional).
    std::vector<Engine::Node*> _starMarks;
    /// The level goals the stars measure the score against (optional: a win without them has
    /// every star).
    Challenge* _challenge = nullptr;
    /// Score per goal bubble (see `GoalBubbles`) that earns the second star (x) and the third (y).
    Engine::Vector2 _starScorePerGoal;

    /// Stored "BestScore": the highest level score reached (default 0).
    static int BestScore();
    static void BestScore(int score);
    /// Stored "BestTime": the lowest time of a won level, whole seconds; negative: none yet
    /// (default -1).
    static int BestTime();
    static void BestTime(int seconds);

    /// `LoadStats` of the level's score.
    int CalculateScore(bool isWin) override;
    /// Fills the stats labels, stores a better score (any outcome) or a better time (wins only),
    /// and returns score unchanged.
    int LoadStats(int score, bool isWin);
    /// text shows time (whole seconds) as minutes and seconds, "mm:ss" with at least two digits
    /// each (95 reads 01:35, 3600 reads 60:00).
    static void SetTimeText(Engine::Text& text, int time);
    /// The stars of a won level: 1, then 2 from score x times goalBubbles, 3 from y times it;
    /// 3 when there are no goal bubbles.
    static int StarCount(int score, int goalBubbles, Engine::Vector2 scorePerGoal);
    /// The fewest bubbles that meet every goal of `_challenge`: the any-colour goal or the
    /// colour goals together, whichever asks more (0 without goals).
    int GoalBubbles() const;
    /// Shows the first stars of `_starMarks` and hides the others.
    void ShowStars(int stars);
    /// The level time the stats show: the game manager's time of play in whole seconds, 0
    /// without a game manager.
    static int LevelTime();

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Recaps
