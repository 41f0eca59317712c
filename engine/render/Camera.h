#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/render/WorldRect.h"

namespace Engine {

/// What a camera fills its frame with before the world is drawn.
enum class CameraClear : std::uint8_t {
    SolidColor, ///< the camera's background colour
    Sky,        ///< the scene's sky material (`RenderSettings::Sky`); the background colour without one
};

/// The authored settings of a camera, for `AddComponent<Camera>(CameraDef{...})`.
struct CameraDef {
    /// Half the height of the view in world units.
    float OrthographicSize = 5;
    Color BackgroundColor = Color::Hex(0x1E2A44);
    CameraClear ClearFlags = CameraClear::SolidColor;
    /// Size of the frame it draws into, pixels.
    int PixelWidth = 1080;
    int PixelHeight = 1920;
};

/// An orthographic camera looking along +z from its node's position (the node's rotation is not
/// used). Screen points are in pixels with the origin at the bottom left of the frame and the
/// depth (world z minus the camera's z) in z; draw-list pixels have their origin at the top left.
/// The main camera (`Main`) is the one the world is drawn with and the one the game converts
/// pointer positions with; the program sets its pixel size to the frame's whenever it changes.
class Camera final : public Behaviour<Camera> {
public:
    Camera() = default;
    explicit Camera(const CameraDef& def)
        : _orthographicSize(def.OrthographicSize),
          _backgroundColor(def.BackgroundColor),
          _clearFlags(def.ClearFlags),
          _pixelWidth(def.PixelWidth),
          _pixelHeight(def.PixelHeight) {}
    Camera(const Camera& other) = default;
    ~Camera() override;

    /// The first live camera whose node is tagged "MainCamera", else the first live camera, else
    /// nullptr. Live: enabled on an active node of a scene.
    static Camera* Main();

    /// Half the view's height in world units (positive).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) {
        _orthographicSize = halfHeight > 1e-4f ? halfHeight : 1e-4f;
        DrawEpoch::Mark();
    }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { DrawEpoch::Set(_backgroundColor, color); }
    CameraClear ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClear flags) { DrawEpoch::Set(_clearFlags, flags); }

    /// Size of the target frame in pixels (at least 1 x 1).
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);
    /// Width over height of the frame.
    float Aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }
    /// Pixels per world unit.
    float PixelsPerUnit() const { return static_cast<float>(_pixelHeight) / (2 * _orthographicSize); }

    /// A world point to a screen point: x, y in pixels from the bottom left, z the depth in
    /// front of the camera (world z minus the camera's z), in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// A screen point (pixels from the bottom left, z the depth in front of the camera) to the
    /// world point at that depth: world z = camera z + screen z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// A world point to draw-list pixels (origin top left, y down).
    Vector2 WorldToPixel(const Vector3& world) const;
    /// The world rectangle the camera sees.
    WorldRect ViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<Camera*>& Live();
    void Unlist();

    float _orthographicSize = 5;
    Color _backgroundColor = Color::Hex(0x1E2A44);
    CameraClear _clearFlags = CameraClear::SolidColor;
    int _pixelWidth = 1080;
    int _pixelHeight = 1920;
};

} // namespace Engine
