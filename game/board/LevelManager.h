#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Grid;
class Node;
} // namespace Engine

class Bubble;
class Builder;

/// A reduced board builder for scenes that generate their board instead of loading a layout.
class LevelManager : public Engine::Behaviour<LevelManager> {
public:
    // Authored.
    Engine::Grid* _grid = nullptr;
    Builder* _builder = nullptr;
    Engine::Node* _bubblesArea = nullptr;

    /// Fills an empty area with a generated block, then snaps every bubble of the area to the
    /// grid. Bound to scene controls.
    void GenerateLevel();
    /// Snaps the bubble to the grid and moves it under the area, keeping its world placement.
    void SetAsBubbleAreaChild(Bubble* bubble);
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void SnapToNearestGridPosition(Engine::Node& node) const;
};
