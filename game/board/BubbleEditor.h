#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Grid;
class Node;
} // namespace Engine

class Bubble;

/// A designers' tool beside a layout being edited: the buttons under `_buttons` select a
/// palette entry each, and a press on the upper half of the world (y >= 0) removes the first
/// bubble of `_area` within `_radius` of the pointer.
class BubbleEditor : public Engine::Behaviour<BubbleEditor> {
public:
    // Authored.
    /// The palette; entry 0 is selected at creation.
    std::vector<Bubble*> _templates;
    /// Its buttons, found depth-first (active ones), select the palette entries: the i-th
    /// button selects entry i.
    Engine::Node* _buttons = nullptr;
    /// The board grid the layout stands on.
    Engine::Grid* _grid = nullptr;
    /// The layout being edited: its direct children are the bubbles.
    Engine::Node* _area = nullptr;
    /// How close to the pointer (world units) a bubble must be to be picked.
    float _radius = 0.5f;

    /// The selected palette entry, or nullptr.
    Bubble* _currentTemplate = nullptr;

    /// Selects palette entry index (an index outside the palette selects nothing).
    void Select(int index);

    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};
