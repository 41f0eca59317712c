#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class Node;
} // namespace Engine

/// The look of a reached goal: the level goals mark a reached goal's row as not interactable;
/// this shows a tick on it and fades the row, and undoes that when the row counts again. With
/// the colour-blind symbols on, the row's bubble also shows its colour's symbol.
class GoalRowLook : public Engine::Behaviour<GoalRowLook> {
public:
    /// Authored: the row's canvas group, set by the goals.
    Engine::CanvasGroup* _group = nullptr;
    /// Authored: the tick shown while the goal is reached.
    Engine::Node* _reached = nullptr;
    /// Authored: the row's alpha once the goal is reached.
    float _reachedAlpha = 0.75f;
    /// Authored: the row's bubble (coloured by the goals) and the symbol drawn over it.
    Engine::Image* _icon = nullptr;
    Engine::Image* _symbol = nullptr;

    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    int _shown = -1; // -1: not yet shown, else whether the reached look is on
    std::string _symbolShown = "?";
};
