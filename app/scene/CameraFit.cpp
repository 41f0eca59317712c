#include "app/scene/CameraFit.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/render/Camera.h"

void CameraFit::Apply() {
    if (!_camera) return;
    const float halfHeight = std::max(_halfSize.y, _halfSize.x / _camera->Aspect());
    if (_camera->OrthographicSize() != halfHeight) _camera->SetOrthographicSize(halfHeight);
}

void CameraFit::RemapReferences(const Engine::CloneMap& map) { map.Remap(_camera); }
