/*
 * Takes the larger of the two half heights the rectangle needs, then raises the camera to match
 * when the bottom edge is kept.
 */
#include "app/scene/CameraFit.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

void CameraFit::Awake() {
    if (_camera) _bottomY = _camera->GetNode().Position().y - _halfSize.y;
    Apply();
}

void CameraFit::Apply() {
    if (!_camera) return;
    // Half size 6 by 10.667 at aspect 0.5: the width needs 6 / 0.5 = 12, so 12 wins.
    const float halfHeight = std::max(_halfSize.y, _halfSize.x / _camera->Aspect());
    if (_camera->OrthographicSize() != halfHeight) _camera->SetOrthographicSize(halfHeight);
    if (!_keepBottomEdge) return;
    Engine::Node& node = _camera->GetNode();
    Engine::Vector3 position = node.Position();
    const float y = _bottomY + halfHeight;
    if (position.y != y) {
        position.y = y;
        node.SetPosition(position);
    }
}

void CameraFit::RemapReferences(const Engine::CloneMap& map) { map.Remap(_camera); }
