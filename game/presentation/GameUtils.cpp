#include "game/presentation/GameUtils.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Helper {

namespace {

/// The scene's main camera, whether or not the camera has woken yet: a camera joins the live
/// list only when it is enabled, which for a camera node further down the scene comes after
/// this helper's creation. A camera tagged "MainCamera" first, else the first live camera,
/// else the first enabled camera of the scene.
Engine::Camera* SceneMainCamera(const Engine::Scene* scene) {
    const std::vector<Engine::Camera*> cameras =
        scene ? scene->FindAll<Engine::Camera>() : std::vector<Engine::Camera*>{};
    for (Engine::Camera* camera : cameras)
        if (camera->Enabled() && camera->GetNode().CompareTag("MainCamera")) return camera;
    if (Engine::Camera* live = Engine::Camera::Main()) return live;
    for (Engine::Camera* camera : cameras)
        if (camera->Enabled()) return camera;
    return nullptr;
}

} // namespace

void GameUtils::Awake() {
    Instance = this;
    _camera = SceneMainCamera(GetScene());
    _canvas = GetScene() ? GetScene()->FindFirst<Engine::Canvas>() : nullptr;
    _canvasTransform = _canvas ? _canvas->GetRectTransform() : nullptr;
    if (_canvasTransform) _canvasRect = _canvasTransform->GetRect();
}

void GameUtils::OnCanvasResized() {
    if (_canvasTransform) _canvasRect = _canvasTransform->GetRect();
}

void GameUtils::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Engine::Vector3 GameUtils::WorldToCanvasPosition(const Engine::Vector3& position) const {
    if (!_screenSpaceCamera) return _camera->WorldToScreenPoint(position);
    const Engine::Vector2 anchored = GetAnchoredPosition(position);
    return {anchored.x, anchored.y, 0};
}

Engine::Vector2 GameUtils::GetAnchoredPosition(const Engine::Vector3& position) const {
    const Engine::Vector3 screen = _camera->WorldToScreenPoint(position);
    // The pixel size is the camera's now; the canvas rectangle is the one read at creation.
    const Engine::Vector2 sizeOffset = _canvasTransform->SizeDelta();
    const float x = screen.x * (_canvasRect.width / static_cast<float>(_camera->PixelWidth())) - sizeOffset.x * 0.5f;
    const float y = screen.y * (_canvasRect.height / static_cast<float>(_camera->PixelHeight())) - sizeOffset.y * 0.5f;
    return {x, y};
}

} // namespace Helper
