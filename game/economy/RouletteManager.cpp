#include "game/economy/RouletteManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Roulette {

void RouletteManager::Awake() { SetMultiplier(_multiplier); }

void RouletteManager::SetMultiplier(int multiplier) {
    _multiplier = multiplier;
    if (_multiplierText) _multiplierText->SetText(Engine::Format("x{0}", multiplier));
}

void RouletteManager::Finish(bool /*useMultiplier*/) {
    if (Enabled()) SetEnabled(false);
}

void RouletteManager::Update() {
    _value += Engine::Time::Delta() * _cursorSpeed;
    // The phase starts again at 0; what went past 1 is dropped.
    if (_value > 1) _value = 0;
    const float c = _cursorCurve.Evaluate(_value);
    if (_cursor) {
        const float a = _cursorRotation.x + (_cursorRotation.y - _cursorRotation.x) * Engine::Mathf::Clamp01(c);
        _cursor->SetLocalEulerAngles({0, 0, a});
    }
    // The thresholds see the travel before it is limited, so an overshooting curve can pass
    // the last one and keep the multiplier it had.
    for (size_t i = 0; i < _multiplierValues.size(); ++i)
        if (c < _multiplierValues[i]) {
            SetMultiplier(static_cast<int>(i) + 1);
            break;
        }
}

void RouletteManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_cursor);
    map.Remap(_multiplierText);
}

} // namespace Roulette
