#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progress/Comparison.h"

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Vantorel::Scripts {

/// Shows a part of the screen from a given level on (or up to it, or at it): at creation it
/// compares the stored level with `_level` and shows `_target` when the comparison holds, or
/// `_alternative` with "Lvl. {_level + 1}" on `_levelText` when it does not.
class LevelMask : public Engine::Behaviour<LevelMask> {
public:
    // Authored.
    /// A 0-based level number.
    int _level = 0;
    Comparison _comparison = Comparison::Equal;
    /// Optional: empty while the comparison holds, else "Lvl. {n}".
    Engine::Text* _levelText = nullptr;
    /// Optional: shown while the comparison holds.
    Engine::Node* _target = nullptr;
    /// Optional: shown while it does not.
    Engine::Node* _alternative = nullptr;
    /// Raised by `Mask` with whether the comparison holds.
    Engine::Event<bool> _onMask;

    /// Shows `_target` or `_alternative`, sets the label and raises `_onMask` (isActive).
    void Mask(bool isActive);
    /// leftValue compared with rightValue. Throws std::out_of_range naming "comparison" for a
    /// value outside `Comparison`.
    static bool Compare(int leftValue, int rightValue, Comparison comparison);

    /// Decides once, from the stored level.
    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Scripts
