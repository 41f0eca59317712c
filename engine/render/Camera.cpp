/*
 * Keeps a shared list of enabled cameras and converts points between the world and frame pixels.
 * OnEnable lists a camera; OnDisable, OnDestroy and the destructor unlist it, so Main does not
 * meet a destroyed one. The conversions work from the node's position, the pixel size and the half
 * height, read afresh on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace Engine {

std::vector<Camera*>& Camera::Live() {
    static std::vector<Camera*> live;
    return live;
}

Camera* Camera::Main() {
    auto& live = Live();
    for (Camera* c : live)
        if (c->GetNode().CompareTag("MainCamera")) return c;
    return live.empty() ? nullptr : live.front();
}

void Camera::SetPixelSize(int width, int height) {
    // A height of 0 would make Aspect and ScreenToWorldPoint divide by zero.
    _pixelWidth = std::max(1, width);
    _pixelHeight = std::max(1, height);
    DrawEpoch::Mark();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 eye = GetNode().Position();
    float ppu = PixelsPerUnit();
    // At 1080 x 1920 and half height 5 a unit is 192 pixels, so one unit right of the eye gives x
    // = 732.
    return {(world.x - eye.x) * ppu + 0.5f * static_cast<float>(_pixelWidth),
            (world.y - eye.y) * ppu + 0.5f * static_cast<float>(_pixelHeight), world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 eye = GetNode().Position();
    float unitsPerPixel = 1.0f / PixelsPerUnit();
    return {eye.x + (screen.x - 0.5f * static_cast<float>(_pixelWidth)) * unitsPerPixel,
            eye.y + (screen.y - 0.5f * static_cast<float>(_pixelHeight)) * unitsPerPixel, eye.z + screen.z};
}

Vector2 Camera::WorldToPixel(const Vector3& world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x, static_cast<float>(_pixelHeight) - s.y};
}

WorldRect Camera::ViewRect() const {
    Vector2 eye(GetNode().Position());
    return WorldRect::FromCenter(eye, {2 * _orthographicSize * Aspect(), 2 * _orthographicSize});
}

void Camera::OnEnable() {
    auto& live = Live();
    // Enabling twice must not list a camera twice; list order decides Main's fallback.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
    DrawEpoch::Mark();
}

void Camera::Unlist() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Camera::~Camera() { Unlist(); }

void Camera::OnDisable() {
    Unlist();
    DrawEpoch::Mark();
}
void Camera::OnDestroy() { Unlist(); }

} // namespace Engine
