#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Node;
class PositionConstraint;
} // namespace Engine

/// A mask that shows the player where to look (a hint over the launcher, say): it follows a
/// target through a position constraint and is hidden at the first press anywhere.
class FocusMask : public Engine::Behaviour<FocusMask> {
public:
    // Authored.
    /// Keeps the mask's node on its first source.
    Engine::PositionConstraint* _positionConstraint = nullptr;
    /// Optional: the node to follow from the start.
    Engine::Node* _focusTarget = nullptr;

    /// Follows target: the constraint's first source becomes target with weight 1.
    void Focus(Engine::Node* target);
    /// Hides the mask (deactivates its node).
    void OnClick();

    void Start() override;
    /// The first press of the primary button switches the mask off and hides it.
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};
