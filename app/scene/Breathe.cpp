#include "app/scene/Breathe.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void Breathe::Update() {
    const double phase = Engine::Time::RealNow() / static_cast<double>(_period);
    const float s = 1 + _amount * 0.5f * (1 - static_cast<float>(std::cos(2 * Engine::Mathf::PI * phase)));
    GetNode().SetLocalScale({s, s, 1});
}
