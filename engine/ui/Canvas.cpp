/*
 * Sizes and places canvases for a screen size that all of them share. Setters record a change with
 * MarkChanged, and ApplyPlacement later turns screen size, scale factor and optional camera view
 * into the root node's rectangle, position and scale. Enabling registers the canvas with the
 * scene's UiSystem, and disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Canvas::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a minimised window cannot produce an empty canvas size.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _screenWidth && height == _screenHeight) return;
    _screenWidth = width;
    _screenHeight = height;
    MarkChanged();
}

void Canvas::ForceUpdateCanvases() {
    if (Scene* scene = Scene::Active())
        if (auto* ui = scene->FindSystem<UiSystem>()) ui->UpdateLayout(true);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    _renderMode = mode;
    MarkChanged();
}

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    // The order is stored first, since sorting has to see the new value.
    if (Scene* scene = GetScene())
        if (auto* ui = scene->FindSystem<UiSystem>()) ui->SortCanvases();
    MarkChanged();
}

void Canvas::SetCameraView(std::function<CanvasCameraView()> view) {
    _cameraView = std::move(view);
    MarkChanged();
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetNode().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none, so one canvas unit is one pixel.
    if (!scaler || !scaler->Enabled()) return 1;
    return scaler->ComputeScaleFactor(static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
}

Vector2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Rect Canvas::CanvasRect() const {
    Vector2 size = Size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
    for (Node* n = GetNode().Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const { return GetNode().GetComponent<RectTransform>(); }

// On a 1080 x 1920 screen with factor 2, canvas point (10, 0) lands on pixel (560, 960);
// ScreenToCanvas takes it back.
Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    float s = ScaleFactor();
    return {_screenWidth * 0.5f + p.x * s, _screenHeight * 0.5f + p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    float s = ScaleFactor();
    return {(p.x - _screenWidth * 0.5f) / s, (p.y - _screenHeight * 0.5f) / s};
}

// Nested canvases are skipped because the outer one lays them out. For an overlay of 1080 x 1920
// with factor 2, the size is 540 x 960 units, the node stands at (540, 960) and its world scale is
// 2, so the rectangle covers the screen exactly.
void Canvas::ApplyPlacement() {
    if (!IsRootCanvas()) return;
    float s = ScaleFactor();
    Vector2 size = Size();
    if (auto* rect = GetRectTransform()) {
        rect->_anchorMin = rect->_anchorMax = {0, 0};
        rect->_pivot = {0.5f, 0.5f};
        rect->_sizeDelta = size;
        rect->_anchoredPosition = size * 0.5f;
    }
    Vector3 position{_screenWidth * 0.5f, _screenHeight * 0.5f, 0};
    float worldScale = s;
    if (_renderMode == CanvasRenderMode::ScreenSpaceCamera && _cameraView) {
        CanvasCameraView view = _cameraView();
        position = view.Center;
        worldScale = s * view.UnitsPerPixel;
    }
    Node& node = GetNode();
    // Written only when different, so an unchanged screen leaves the scene's change counter alone.
    Vector3 ps = node.Parent() ? node.Parent()->LossyScale() : Vector3::One();
    // Dividing by the parent's scale cancels it out; a parent scaled to zero leaves the value
    // undivided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    Vector3 localScale{div(worldScale, ps.x), div(worldScale, ps.y), 1};
    if (node.Rotation() != Quaternion::Identity()) node.SetRotation(Quaternion::Identity());
    // The tolerance grows with distance from the origin, as float rounding does: about 0.11 at
    // (540, 960).
    if (Vector3::Distance(node.Position(), position) > 1e-4f * std::max(1.0f, position.Magnitude()))
        node.SetPosition(position);
    if (node.LocalScale() != localScale) node.SetLocalScale(localScale);
}

void Canvas::OnEnable() {
    UiComponent::OnEnable();
    if (Scene* scene = GetScene()) scene->System<UiSystem>().Register(this);
}

void Canvas::OnDisable() {
    UiComponent::OnDisable();
    if (Scene* scene = GetScene())
        if (auto* ui = scene->FindSystem<UiSystem>()) ui->Unregister(this);
}

} // namespace Engine
