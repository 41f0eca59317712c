#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progress/RecapPanel.h"

namespace Engine {
class Text;
}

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
    /// The level time the stats show: the game manager's time of play in whole seconds, 0
    /// without a game manager.
    static int LevelTime();

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Recaps
