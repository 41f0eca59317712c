#pragma once
#include "engine/core/Component.h"

namespace Engine {
class CanvasGroup;
class Node;
} // namespace Engine

/// The look of a reached goal: the level goals mark a reached goal's row as not interactable;
/// this shows a tick on it and fades the row, and undoes that when the row counts again.
class GoalRowLook : public Engine::Behaviour<GoalRowLook> {
public:
    /// Authored: the row's canvas group, set by the goals.
    Engine::CanvasGroup* _group = nullptr;
    /// Authored: the tick shown while the goal is reached.
    Engine::Node* _reached = nullptr;
    /// Authored: the row's alpha once the goal is reached.
    float _reachedAlpha = 0.75f;

    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    int _shown = -1; // -1: not yet shown, else whether the reached look is on
};
