#pragma once
#include "engine/core/Component.h"
#include "game/progress/RecapPanel.h"

namespace Engine {
class Node;
}

namespace Vantorel::Recaps {

/// The recap that hands the level's stars to the leaderboard: the stars fly off their counter
/// to `_starsPivot`, the XP is the stars times `_scorePerStar`, and after a win (or always, when
/// `_alwaysClimb`) the player climbs the board, shown under `_leaderboardParent`. The climb
/// runs on the leaderboard beside the XP gain; the buttons do not wait for it.
class RecapLeaderboard : public Engine::Behaviour<RecapLeaderboard, RecapPanel> {
public:
    // Authored.
    /// Where the leaderboard panel is placed while the recap is open.
    Engine::Node* _leaderboardParent = nullptr;
    /// The stars fly from their counter to this node's world position.
    Engine::Node* _starsPivot = nullptr;
    /// XP per star.
    int _scorePerStar = 0;
    /// Climb the leaderboard after a loss too.
    bool _alwaysClimb = false;

    /// The result items and the rank, then the stars sent off their counter and the leaderboard
    /// moved here, climbing after a win (or always with `_alwaysClimb`).
    void LoadRecap(bool isWin) override;
    /// The level's stars times `_scorePerStar`.
    int CalculateScore(bool isWin) override;

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Recaps
