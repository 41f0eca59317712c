#pragma once
#include "engine/core/Component.h"

/// Sinks the floating texts still rising from play under an overlay's veil when the overlay
/// opens (a recap, the pause panel): the texts live above the overlays, so that an overlay's own
/// (an XP gain, a word of praise) show over its card, and a "+3" of the last pops would show
/// undimmed over the veil. When its node is shown, every text then on `_texts` moves to `_under`,
/// a layer drawn under the overlays, where it ends its rise dimmed like the board; texts made
/// afterwards stay on top.
class TextsUnderVeil : public Engine::Behaviour<TextsUnderVeil> {
public:
    /// Authored: the layer the floating texts are made on, over the overlays.
    Engine::Node* _texts = nullptr;
    /// Authored: the layer under the overlays the texts of play move to (covering the canvas,
    /// as `_texts` does, so they keep their place).
    Engine::Node* _under = nullptr;

    void OnEnable() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};
