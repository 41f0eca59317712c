#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"

namespace Engine {

/// The authored settings of a line, for `AddComponent<LineRenderer>(LineDef{...})`.
struct LineDef {
    Vector3 Start;
    Vector3 End;
    /// Width in world units.
    float Width = 0.1f;
    Color LineColor = Color::White();
    /// Points in world space (true) or in the node's local space (false).
    bool UseWorldSpace = true;
};

/// A straight line between two points drawn over the world (the launcher's preview line). It is
/// drawn while the component is enabled and its node active, after every renderer and particle.
class LineRenderer final : public Behaviour<LineRenderer> {
public:
    LineRenderer() = default;
    explicit LineRenderer(const LineDef& def)
        : _points{def.Start, def.End},
          _width(def.Width),
          _color(def.LineColor),
          _useWorldSpace(def.UseWorldSpace) {}

    /// Always 2: the line has a start (0) and an end (1).
    int PositionCount() const { return 2; }
    /// Point index (0 or 1; other indices are ignored), in the line's space.
    void SetPosition(int index, const Vector3& point) {
        if (index == 0 || index == 1) _points[index] = point;
        DrawEpoch::Mark();
    }
    Vector3 GetPosition(int index) const { return _points[index == 1 ? 1 : 0]; }
    /// Point index in world space.
    Vector3 WorldPosition(int index) const;

    /// Width in world units.
    float Width() const { return _width; }
    void SetWidth(float width) { DrawEpoch::Set(_width, width); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { DrawEpoch::Set(_color, color); }
    bool UseWorldSpace() const { return _useWorldSpace; }

    void OnEnable() override { DrawEpoch::Mark(); }
    void OnDisable() override { DrawEpoch::Mark(); }
    void SetUseWorldSpace(bool world) { DrawEpoch::Set(_useWorldSpace, world); }

private:
    Vector3 _points[2];
    float _width = 0.1f;
    Color _color = Color::White();
    bool _useWorldSpace = true;
};

} // namespace Engine
