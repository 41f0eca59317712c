/*
 * Offsets a node's local height by a share of how far the camera's top edge passes a reference
 * height.
 */
#include "app/scene/SkyRise.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

void SkyRise::Awake() {
    // Read before Apply moves the node; each later height is computed from this value, so rises
    // never add up.
    _baseY = GetNode().LocalPosition().y;
    Apply();
}

void SkyRise::Apply() {
    if (!_camera) return;
    const float top = _camera->GetNode().Position().y + _camera->OrthographicSize();
    // With a reference top of 5, a top of 7 and a share of 0.5 the node rises by 1.
    const float y = _baseY + std::max(0.0f, top - _referenceTop) * _share;
    Engine::Vector3 position = GetNode().LocalPosition();
    if (position.y == y) return;
    position.y = y;
    GetNode().SetLocalPosition(position);
}

void SkyRise::RemapReferences(const Engine::CloneMap& map) { map.Remap(_camera); }
