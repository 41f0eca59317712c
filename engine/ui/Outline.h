#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

/// Draws an outline around the image or text label on the same node, in its effect colour.
class Outline : public Behaviour<Outline, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Outline; }

    Color EffectColor() const { return _effectColor; }
    void SetEffectColor(Color color) { DrawEpoch::Set(_effectColor, color); }
    /// Width of the outline, canvas units.
    float EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(float distance) { DrawEpoch::Set(_effectDistance, distance); }

private:
    Color _effectColor{0, 0, 0, 0.5f};
    float _effectDistance = 2;
};

} // namespace Engine
