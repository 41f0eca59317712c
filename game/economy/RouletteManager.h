#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Roulette {

/// A needle swinging back and forth over a dial of multipliers, showing the multiplier under
/// it ("x2", "x3", ...) until `Finish` stops it. Each frame while enabled the phase moves on by
/// `_cursorSpeed` cycles per second (back to 0 past 1), the curve turns it into the needle's
/// travel, and the first threshold above the travel names the multiplier.
class RouletteManager : public Engine::Behaviour<RouletteManager> {
public:
    // Authored.
    /// The multiplier shown; shown at creation.
    int _multiplier = 2;
    /// The needle, turned about its z axis.
    Engine::Node* _cursor = nullptr;
    /// Needle cycles per second.
    float _cursorSpeed = 0;
    /// Maps the cycle's phase (0 to 1) to the needle's travel (0 to 1).
    Engine::AnimationCurve _cursorCurve;
    /// The needle's angle in degrees at travel 0 (x) and travel 1 (y).
    Engine::Vector2 _cursorRotation;
    /// Ascending travel thresholds, one per multiplier: below the first x1, below the second x2...
    std::vector<float> _multiplierValues;
    /// Shows the multiplier.
    Engine::Text* _multiplierText = nullptr;

    /// The cycle's phase, in [0, 1].
    float _value = 0;

    /// Sets the multiplier and shows it as "x{0}".
    void SetMultiplier(int multiplier);
    int GetMultiplier() const { return _multiplier; }
    /// Stops the needle and freezes the multiplier (the enabled flag goes off); a second call
    /// does nothing. useMultiplier is not read.
    void Finish(bool useMultiplier);

    /// Shows `_multiplier`.
    void Awake() override;
    /// Moves the needle on by the frame time and picks the multiplier under it.
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Roulette
