#include "app/scene/Breathe.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void Breathe::Update() {
    const double phase = Engine::Time::RealNow() / static_cast<double>(_period);
    float s = 1 + _amount * 0.5f * (1 - static_cast<float>(std::cos(2 * Engine::Mathf::PI * phase)));
    // In steps of a hundredth: the few sizes that gives are drawn once and then reused.
    s = std::round(s * 100) / 100;
    if (GetNode().LocalScale().x != s) GetNode().SetLocalScale({s, s, 1});
}
