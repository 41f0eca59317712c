#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class RectTransform;

/// How a canvas is placed: over the screen in pixels, or on a plane in front of the camera.
enum class CanvasRenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

/// Where a camera canvas stands in the world: the world point seen at the centre of the screen
/// and the world size of one screen pixel (an orthographic camera: 2 x its half height over the
/// screen height in pixels). The camera's side fills it in.
struct CanvasCameraView {
    Vector3 Center;
    float UnitsPerPixel = 0.01f;
};

/// The root of a UI hierarchy: its node's subtree is drawn over the frame and receives the pointer.
/// The canvas covers the whole screen; with a `CanvasScaler` on the same node its size in canvas
/// units is the screen size divided by the scale factor, so layouts authored for the reference
/// resolution fit every window. Its node needs a `RectTransform` (the factories add one): the
/// canvas drives it, with the size offset equal to the canvas size, pivot at the centre and
/// anchors at (0, 0), so `GetRect()` reads (-w/2, -h/2, w, h).
///
/// Overlay: the canvas node is placed so that the world position of a UI node is its pixel
/// position (origin bottom left). Camera: the canvas node stands at the camera view's centre,
/// scaled so one canvas unit covers `ScaleFactor` pixels of the camera's view.
///
/// A canvas under another canvas is not a root: it is laid out and drawn as part of the outer one.
/// Root canvases are drawn by increasing `SortingOrder` (equal orders: in the order they were
/// enabled), so the last drawn is on top and is hit first.
class Canvas : public Behaviour<Canvas, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Canvas; }
    /// The size of the frame every canvas covers, pixels. The backend sets it at start and on
    /// every window resize; it is 1080 x 1920 until then.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth() { return _screenWidth; }
    static int ScreenHeight() { return _screenHeight; }
    static Vector2 ScreenSize() { return {static_cast<float>(_screenWidth), static_cast<float>(_screenHeight)}; }
    /// Computes every pending layout of the active scene's canvases now (they are otherwise
    /// computed at the end of each frame, before drawing and before hit testing).
    static void ForceUpdateCanvases();

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    /// Where a camera canvas stands, asked each time the canvas is laid out. Without one a camera
    /// canvas is placed like an overlay.
    void SetCameraView(std::function<CanvasCameraView()> view);

    /// Canvas units to pixels: from the `CanvasScaler` on this node, 1 without one.
    float ScaleFactor() const;
    /// The canvas size in canvas units (the screen size over the scale factor).
    Vector2 Size() const;
    /// The canvas rectangle in its own space: (-w/2, -h/2, w, h).
    Rect CanvasRect() const;
    /// Whether no canvas lies above this one.
    bool IsRootCanvas() const;
    /// The rectangle on this canvas's node.
    RectTransform* GetRectTransform() const;

    /// A point of canvas space (canvas units from the centre) to screen pixels (origin bottom left), and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    /// Sizes the canvas rectangle and places the canvas node for the current screen (the layout pass).
    void ApplyPlacement();

    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    std::function<CanvasCameraView()> _cameraView;

    static inline int _screenWidth = 1080;
    static inline int _screenHeight = 1920;
};

} // namespace Engine
