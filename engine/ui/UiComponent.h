#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {

class Node;

/// What a UI component is to the canvas walks (layout, drawing, hit testing), so a walk scans a
/// node's components once.
enum class UiKind : std::uint8_t { Other, Rect, Graphic, Group, Outline, Mask, Layout, Canvas };

/// Base of the UI components. Keeps the UI change counter: every property change that can move,
/// resize, show or hide something on a canvas bumps it, so the canvas layout is redone only when
/// something changed (together with `Node::LayoutEpoch`).
class UiComponent : public Component {
public:
    using Component::Component;
    /// What this component is to the canvas walks.
    virtual UiKind Kind() const { return UiKind::Other; }

    void OnEnable() override { MarkChanged(); }
    void OnDisable() override { MarkChanged(); }

    /// component as a UI component, or nullptr. Much cheaper than a dynamic_cast on the canvas
    /// walks' hot path: the answer is looked up once per concrete type.
    static UiComponent* From(Component* component);
    /// The first component of node of the given kind, or nullptr (a lookup without dynamic_cast).
    static UiComponent* FindOn(const Node& node, UiKind kind);

    /// Counts UI changes anywhere.
    static std::uint64_t Epoch() { return _epoch; }
    static void MarkChanged() { ++_epoch; }

private:
    static inline std::uint64_t _epoch = 0;
};

} // namespace Engine
