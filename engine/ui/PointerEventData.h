#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Node;

/// What a UI element is told about a pointer press, release or click.
struct PointerEventData {
    /// -1 the mouse, 0 and up the fingers (the primary pointer is the mouse or the first finger).
    int PointerId = -1;
    /// The button: 0 primary.
    int Button = 0;
    /// Where the pointer is, pixels with the origin at the bottom left.
    Vector2 Position;
    /// Where the pointer went down, pixels with the origin at the bottom left.
    Vector2 PressPosition;
    /// The topmost UI element under the pointer now (nullptr: none).
    Node* Hit = nullptr;
    /// The topmost UI element that was under the pointer when it went down.
    Node* PressHit = nullptr;
};

} // namespace Engine
