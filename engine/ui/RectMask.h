#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

/// Clips what lies under its node to its rectangle (drawing and hits alike), as scrolling lists need.
class RectMask : public Behaviour<RectMask, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Mask; }
};

} // namespace Engine
