#pragma once
#include "engine/core/Component.h"

/// Makes its node pop in whenever it is shown: from a little smaller to its full size, easing
/// out (a page of a tab bar, say). Runs on real time, so it works while the game is paused.
class PopIn : public Engine::Behaviour<PopIn> {
public:
    /// Authored: the scale it starts from.
    float _from = 0.94f;
    /// Authored: seconds to full size.
    float _seconds = 0.22f;

    void OnEnable() override;
    void Update() override;

private:
    float _elapsed = -1; // -1: at rest
};
