#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

/// Whether canvas units are a fixed number of pixels, or follow the screen size against a reference.
enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

/// How a screen of another shape than the reference is matched: by blending the width and height
/// ratios (`MatchWidthOrHeight`), by the smaller ratio (`Expand`: the whole reference fits, the
/// canvas grows in one direction) or by the larger ratio (`Shrink`: the canvas never exceeds the
/// reference in either direction).
enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };

/// On a canvas node: how many pixels one canvas unit covers for the current screen.
class CanvasScaler : public Behaviour<CanvasScaler, UiComponent> {
public:
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) {
        _scaleMode = mode;
        MarkChanged();
    }
    /// The resolution the layout is authored for, pixels (portrait 1080 x 1920 by default).
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) {
        _referenceResolution = resolution;
        MarkChanged();
    }
    ScreenMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(ScreenMatchMode mode) {
        _matchMode = mode;
        MarkChanged();
    }
    /// With `MatchWidthOrHeight`: 0 follows the width, 1 the height, between blends them
    /// (geometrically, so 0.5 is fair to both).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) {
        _matchWidthOrHeight = Mathf::Clamp01(match);
        MarkChanged();
    }
    /// The factor of `ConstantPixelSize`.
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float factor) {
        _scaleFactor = factor;
        MarkChanged();
    }

    /// Pixels per canvas unit for a screen of width x height pixels (always above 0).
    float ComputeScaleFactor(float width, float height) const;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
};

} // namespace Engine
