#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace Engine {
class Node;
class Slider;
class Text;
} // namespace Engine

namespace Vantorel::Recaps {

/// The end-of-level panel: shows the result, turns the level's score into XP with a random
/// factor, runs the rank's XP gain, then shows the next-level and restart buttons. Kept hidden
/// during play; the game manager activates it and calls `Finish` once per level. Leaving it by
/// either button stores the rank. Variants override `LoadRecap` and `CalculateScore`.
class RecapPanel : public Engine::Behaviour<RecapPanel> {
public:
    // Authored.
    /// Result items: the first child of each shows after a win, the others after a loss.
    std::vector<Engine::Node*> _recapItems;
    /// The XP bar the rank animator fills.
    Engine::Slider* _scoreSlider = nullptr;
    /// Shows the rank and division as text (optional).
    Engine::Text* _rankText = nullptr;
    /// Range [x, y] of the random factor applied to the score after a win.
    Engine::Vector2 _scoreWinMultiplier;
    /// Range [x, y] of the random factor applied to the score after a loss.
    Engine::Vector2 _scoreLoseMultiplier;
    /// The next-level and restart buttons, shown when the XP gain is over.
    Engine::Node* _actionButtons = nullptr;
    /// Where the rank display is placed while the recap is open.
    Engine::Node* _rankParent = nullptr;
    /// Raised by `Finish`, before the win or loss event.
    Engine::Event<> _onFinish;
    /// Raised by `Finish` after a win.
    Engine::Event<> _onWin;
    /// Raised by `Finish` after a loss.
    Engine::Event<> _onLose;

    /// Fills the panel, raises the events and starts the XP gain of the corrected score.
    /// Called once per level by the game manager after it has activated the panel.
    void Finish(bool isWin);
    /// Shows the result items for the outcome and the stored rank with the bar (rank display
    /// moved under `_rankParent`, `_rankText` written when set).
    virtual void LoadRecap(bool isWin);
    /// The score the recap works with: the level's score (`GameData::Score`).
    virtual int CalculateScore(bool isWin);
    /// score times a factor drawn in the win or loss range, rounded to the nearest, halves to even.
    int CorrectScore(int score, bool isWin) const;
    /// A timed sequence: the rank animator's gain of score (when there is one), then the buttons.
    Engine::Sequence GainScore(int score);
    /// Stores the rank (when there is a rank animator), then moves on to the next level; the
    /// rank and the next level are stored as one settings transaction. Bound to the
    /// next-level button.
    void NextLevel();
    /// Stores the rank (when there is a rank animator, as one settings transaction), then
    /// replays the level. Bound to the restart button.
    void RestartLevel();

    /// Whether `Finish` was called for a won level (false before it is called).
    bool IsWin() const { return _isWin; }

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    bool _isWin = false;
};

} // namespace Vantorel::Recaps
