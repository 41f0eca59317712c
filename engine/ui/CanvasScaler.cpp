#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ComputeScaleFactor(float width, float height) const {
    constexpr float Smallest = 1e-4f;
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(_scaleFactor, Smallest);
    float widthRatio = std::max(width, 1.0f) / std::max(_referenceResolution.x, 1.0f);
    float heightRatio = std::max(height, 1.0f) / std::max(_referenceResolution.y, 1.0f);
    float factor = 1;
    switch (_matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight:
        // Blending the logarithms keeps the blend fair: halving the width and doubling the
        // height at 0.5 leaves the factor at 1.
        factor = std::exp2(Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), _matchWidthOrHeight));
        break;
    case ScreenMatchMode::Expand: factor = std::min(widthRatio, heightRatio); break;
    case ScreenMatchMode::Shrink: factor = std::max(widthRatio, heightRatio); break;
    }
    return std::max(factor, Smallest);
}

} // namespace Engine
