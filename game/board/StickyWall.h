#pragma once
#include "engine/core/Component.h"

/// A trigger zone that turns every bubble entering it into an anchor.
class StickyWall : public Engine::Behaviour<StickyWall> {
public:
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};
