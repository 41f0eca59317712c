#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

/// Keeps a world rectangle of `_halfSize` (half width, half height, world units) in view
/// around the camera whatever the shape of the frame: the camera's height grows for frames
/// narrower than the rectangle, and wider frames see more at the sides. The program sets the
/// camera's pixel size; this follows it every frame.
class CameraFit : public Engine::Behaviour<CameraFit> {
public:
    /// Authored: the camera to fit.
    Engine::Camera* _camera = nullptr;
    /// Authored: half the width and half the height that must stay in view, world units.
    Engine::Vector2 _halfSize{6, 10.667f};

    /// Sets the camera's orthographic size for its current pixel size.
    void Apply();
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void RemapReferences(const Engine::CloneMap& map) override;
};
