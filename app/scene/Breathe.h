#pragma once
#include "engine/core/Component.h"

/// Makes its node swell and shrink gently for ever (a control that asks to be pressed). Runs on
/// real time, so it keeps breathing while the game is paused.
class Breathe : public Engine::Behaviour<Breathe> {
public:
    /// Authored: how much the scale grows at its largest (0.06: 6 percent).
    float _amount = 0.06f;
    /// Authored: seconds of one breath.
    float _period = 1.4f;

    void Update() override;
};
