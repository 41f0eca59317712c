/*
 * Computes the fog tint for a depth and restores the default look.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

Color RenderSettings::ApplyFog(Color c, float depth) {
    if (!_fog) return c;
    // With the defaults, depth 30 gives 10 / 40 = 0.25. An end not beyond the start makes a hard
    // step, avoiding division by zero.
    float t = _fogEnd > _fogStart ? Mathf::Clamp01((depth - _fogStart) / (_fogEnd - _fogStart))
                                  : (depth >= _fogStart ? 1.0f : 0.0f);
    Color f = Color::Lerp(c, _fogColor, t);
    f.a = c.a;
    return f;
}

void RenderSettings::Reset() {
    _fog = false;
    _fogColor = Color::Hex(0x808080);
    _fogStart = 20;
    _fogEnd = 60;
    _sky.reset();
}

} // namespace Engine
