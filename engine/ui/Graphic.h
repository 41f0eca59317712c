#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

/// What a graphic is, for the drawing pass.
enum class GraphicType : std::uint8_t { Image, Text, Other };

/// Base of what a UI element draws (images and text labels): a colour, whether the pointer can hit
/// it, and a tint that a button applies for its pressed and disabled looks. The element's rectangle
/// is the `RectTransform` on the same node. A graphic draws, and can be hit, while its component is
/// enabled and its node active.
class Graphic : public UiComponent {
public:
    UiKind Kind() const override { return UiKind::Graphic; }
    /// What this graphic is (the drawing pass draws images and text labels).
    virtual Engine::GraphicType GraphicType() const { return Engine::GraphicType::Other; }

    /// The authored colour (alpha included), components in [0, 1].
    Color GetColor() const { return _color; }
    void SetColor(Color color) { DrawEpoch::Set(_color, color); }
    /// Whether the pointer hits this graphic (and so is over the UI where it lies).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { DrawEpoch::Set(_raycastTarget, target); }
    /// A run-time multiplier of the colour, set by a `Button` for its state (white: none).
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { DrawEpoch::Set(_stateTint, tint); }
    /// The colour drawn before canvas-group alpha: the colour times the state tint.
    Color DrawColor() const { return _color * _stateTint; }

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _stateTint = Color::White();
};

} // namespace Engine
