#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/render/Material.h"

namespace Engine {

/// The look of the whole world: fog and sky. These are program-wide statics, like the choice of
/// world they serve: a world's definition sets them when it is shown, they survive scene reloads,
/// and `Reset` brings back the defaults (program start, tests).
///
/// Fog is linear in depth: a look at depth d in front of the camera (its z minus the camera's) is
/// blended towards the fog colour by (d - start) / (end - start), clamped to [0, 1]. With the
/// defaults the board (depth about 10) stays clear and scenery far behind it fades into the fog.
class RenderSettings {
public:
    /// Whether fog blends distant looks towards the fog colour.
    static bool Fog() { return _fog; }
    static void SetFog(bool on) { DrawEpoch::Set(_fog, on); }
    static Color FogColor() { return _fogColor; }
    static void SetFogColor(Color color) { DrawEpoch::Set(_fogColor, color); }
    /// Depths in world units where fog starts and where it is complete.
    static float FogStartDistance() { return _fogStart; }
    static float FogEndDistance() { return _fogEnd; }
    static void SetFogDistances(float start, float end) {
        _fogStart = start;
        DrawEpoch::Set(_fogEnd, end);
    }
    /// The colour c as seen at depth through the fog (c itself when fog is off); alpha is kept.
    static Color ApplyFog(Color c, float depth);

    /// The sky material that cameras clearing with `CameraClear::Sky` draw: a vertical blend from
    /// its main colour (top) to its second colour (bottom), under its main texture when it has one.
    static const MaterialPtr& Sky() { return _sky; }
    static void SetSky(MaterialPtr sky) { DrawEpoch::Set(_sky, std::move(sky)); }

    /// Back to the defaults: fog off, grey, from 20 to 60 units; no sky.
    static void Reset();

private:
    static inline bool _fog = false;
    static inline Color _fogColor = Color::Hex(0x808080);
    static inline float _fogStart = 20;
    static inline float _fogEnd = 60;
    static inline MaterialPtr _sky;
};

} // namespace Engine
