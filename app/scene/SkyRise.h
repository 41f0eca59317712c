#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Camera;
}

/// Raises its node by a share of the height a screen taller than the reference frame gains at
/// the top: the camera keeps the board on the bottom edge, so the extra height opens between the
/// counters along the top and the goals panel on the board, and scenery laid out with shares
/// there (a horizon low, a moon higher up) fills that band as one picture at every height. On the
/// reference frame and wider ones the node stays where it was placed. Follows the camera every
/// frame, moving the node only when the height changes.
class SkyRise : public Engine::Behaviour<SkyRise> {
public:
    /// Authored: the camera whose view's top is followed.
    Engine::Camera* _camera = nullptr;
    /// Authored: world y of the view's top on the reference frame.
    float _referenceTop = 0;
    /// Authored: the share (0 to 1) of the gained height the node rises by.
    float _share = 0.5f;

    /// Places the node for the camera's present view.
    void Apply();
    void Awake() override;
    void LateUpdate() override { Apply(); }
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// Local y of the node as placed, taken at creation.
    float _baseY = 0;
};
