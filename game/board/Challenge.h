#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/board/BubbleColor.h"
#include "game/board/ChallengeRange.h"
#include "game/flow/LevelDifficulty.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Node;
} // namespace Engine

class BubbleArea;

/// The level goals: remove so many bubbles of given colours, and maybe so many of any colour.
/// Every per-colour array is indexed by a colour slot, the numeric value of `BubbleColor`;
/// slot 0 counts every removed bubble whatever its colour. The goals are drawn when play
/// begins, shown as goal rows (child i of `_challengeGrid` shows goal i: a canvas group on the
/// row, the icon image on its child 0, the remaining count on its child 1), counted as the
/// board removes bubbles, and `IsCompleted` turns true once every goal is reached.
class Challenge : public Engine::Behaviour<Challenge> {
public:
    // Authored tuning.
    /// One record per slot that can carry a goal (seven cover every slot).
    std::vector<ChallengeRange> _challengeRanges;
    /// Per `LevelDifficulty`: multiplies every target.
    std::vector<float> _difficultyMultiplier;
    /// Per `LevelDifficulty`: the share of the present slots that is the least number of goals.
    std::vector<float> _difficultyChallenges;

    // Authored presentation.
    /// The goals panel, activated when the goals are shown.
    Engine::Node* _challengePivot = nullptr;
    /// Its children are the goal rows; their number caps the number of goals.
    Engine::Node* _challengeGrid = nullptr;
    /// Goal icon per slot (picture names).
    std::vector<std::string> _challengeSprites;
    /// Icon tint per slot.
    std::vector<Engine::Color> _challengeColors;
    /// Played when one goal is reached.
    Master::SimpleSound _challengeSound;
    /// Played when every goal is reached.
    Master::SimpleSound _completionSound;

    // Run-time state.
    /// Bubbles removed so far, per slot.
    std::vector<int> _currentCount = std::vector<int>(BubbleColorCount, 0);
    /// Target per slot; 0 on slots without a goal.
    std::vector<int> _currentTarget = std::vector<int>(BubbleColorCount, 0);
    /// The slots that carry goals, ascending; entry i is shown on goal row i.
    std::vector<int> _currentTypes;
    /// Every goal reached. Set once per level; the board reads it after every registered bubble.
    bool IsCompleted = false;

    /// Draws the goals from the layout's colour counts and shows them. Called when play begins,
    /// before the board is set up; level is the stored level number (from 0).
    void GenerateChallenge(int level, BubbleArea& levelArea, Vantorel::LevelMap::LevelDifficulty difficulty);
    /// The drawing step: returns one target per slot (0 without a goal), resets
    /// `_currentCount` and sets `_currentTypes`. Draws, in order: one shuffle key per candidate
    /// slot, the goal count, then per goal slot the base target, the count factor and, when
    /// the cap is passed, the redraw.
    std::vector<int> GenerateTargets(int level, const std::vector<int>& spawnedCount,
                                     Vantorel::LevelMap::LevelDifficulty difficulty);
    /// Activates the goals panel and lays the rows out (`CheckChallenges` (true)).
    void ApplyChallenges();
    /// Refreshes the goal rows (interactable while not reached, remaining count or empty);
    /// with setup also shows exactly one row per goal and sets the icons. Completes the
    /// challenge (and plays `_completionSound`) when every goal is reached.
    void CheckChallenges(bool setup);
    /// Bubbles of slot the goal still needs: its target less its count, never below 0; 0 for a
    /// slot without a goal or outside the slots.
    int Remaining(int slot) const;
    /// Counts one removed bubble of bubbleColor (in its slot and in slot 0); plays
    /// `_challengeSound` when it reaches a goal. Returns whether it counted towards a goal.
    bool RegisterBubble(BubbleColor bubbleColor);
    /// Scene control: clears `IsCompleted` and shows the goals again; targets and counts stay.
    void GenerateChallenges();
    /// Scene control: completes the challenge (once) and plays `_completionSound`.
    void CompleteChallenges();

    void RemapReferences(const Engine::CloneMap& map) override;
};
