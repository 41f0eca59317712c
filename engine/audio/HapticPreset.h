#pragma once

namespace Engine {

/// A device vibration pattern. The numbers are fixed: authored sound records store them.
enum class HapticPreset {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

} // namespace Engine
