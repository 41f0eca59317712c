#include "game/presentation/GameUtils.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Helper {

void GameUtils::Awake() {
    Instance = this;
    _camera = Engine::Camera::Main();
    _canvas = GetScene() ? GetScene()->FindFirst<Engine::Canvas>() : nullptr;
    _canvasTransform = _canvas ? _canvas->GetRectTransform() : nullptr;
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
