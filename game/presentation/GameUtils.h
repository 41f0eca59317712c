#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace Engine

namespace Helper {

/// The canvas helper: converts world positions to positions on the UI canvas, so rewards and
/// floating texts can start where something happened on the board. One per scene.
class GameUtils : public Engine::Behaviour<GameUtils> {
public:
    /// The scene's canvas helper, set at creation and cleared when it is destroyed.
    static inline GameUtils* Instance = nullptr;

    // Authored.
    /// True when the canvas is drawn by a camera in screen space (canvas positions are
    /// anchored positions from the canvas centre); false when it overlays the screen (canvas
    /// positions are screen pixels).
    bool _screenSpaceCamera = false;

    // Taken at creation.
    /// The scene's main camera.
    Engine::Camera* _camera = nullptr;
    /// The first canvas of the scene.
    Engine::Canvas* _canvas = nullptr;
    /// The canvas's rectangle.
    Engine::RectTransform* _canvasTransform = nullptr;
    /// Its rectangle (canvas units) at creation; refreshed only by `OnCanvasResized`.
    Engine::Rect _canvasRect;

    /// Without `_screenSpaceCamera`: the camera's screen point of position (x, y pixels, z the
    /// distance in front of the camera). With it: `GetAnchoredPosition` (position) with z 0.
    Engine::Vector3 WorldToCanvasPosition(const Engine::Vector3& position) const;
    /// The anchored position on the canvas (from its centre) of a world position: the screen
    /// point scaled by canvas size / camera pixel size, less half the canvas's size offset.
    Engine::Vector2 GetAnchoredPosition(const Engine::Vector3& position) const;

    /// The canvas changed size (a resized window): reads its rectangle again. Call once the
    /// canvas's own placement has been applied for the new size.
    void OnCanvasResized();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Helper
