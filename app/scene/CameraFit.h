#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

/// Keeps a world rectangle of `_halfSize` (half width, half height, world units) in view
/// whatever the shape of the frame: the camera's height grows for frames narrower than the
/// rectangle, and wider frames see more at the sides. With `_keepBottomEdge` the rectangle's
/// bottom edge stays on the frame's (the camera rises by the height it gained), so what is laid
/// out along the bottom of the screen stays against the world there; otherwise the camera keeps
/// its place and the height is gained at both ends. The program sets the camera's pixel size;
/// this follows it every frame.
class CameraFit : public Engine::Behaviour<CameraFit> {
public:
    /// Authored: the camera to fit.
    Engine::Camera* _camera = nullptr;
    /// Authored: half the width and half the height that must stay in view, world units.
    Engine::Vector2 _halfSize{6, 10.667f};
    /// Authored: keep the rectangle's bottom edge on the frame's (the camera's position at
    /// creation is the rectangle's centre).
    bool _keepBottomEdge = false;

    /// Sets the camera's orthographic size for its current pixel size.
    void Apply();
    void Awake() override;
    void LateUpdate() override { Apply(); }
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// World y of the rectangle's bottom edge, taken at creation.
    float _bottomY = 0;
};
