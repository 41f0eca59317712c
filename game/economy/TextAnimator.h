#pragma once
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/economy/TextType.h"

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Master {

/// One style of floating text (authored record held by the `TextManager`): a label template
/// that drifts by `_positionOffset` and grows by `_scaleOffset` over `_duration`, shaped by
/// `_curve`, and is then removed.
struct TextAnimator {
    /// The style this record serves.
    Master::TextType _type = Master::TextType::Normal;
    /// The label copied for each text (on a template node carrying a rectangle).
    Engine::Text* _template = nullptr;
    /// Lifetime of one text, seconds of game time.
    float _duration = 0;
    /// Progress of the drift and growth over the lifetime, evaluated at [0, 1] and clamped.
    Engine::AnimationCurve _curve;
    /// Drift by the end, canvas units (x and y used).
    Engine::Vector3 _positionOffset;
    /// Added to the label's scale by the end.
    Engine::Vector3 _scaleOffset;

    /// The style this record serves.
    Master::TextType Type() const { return _type; }

    /// The sequence of one floating text: copies the template under parent, shows str at
    /// anchoredPosition (x, y; z unused), updates in the frame it starts and every frame after,
    /// and destroys the label in the first frame that begins with its lifetime spent. Start it
    /// on a component that outlives the text (the manager); the record must outlive it too.
    Engine::Sequence AnimateText(Engine::Node& parent, std::string str, Engine::Vector3 anchoredPosition) const;
};

} // namespace Master
