/*
 * Runs one floating text as a coroutine: it copies the template, moves and scales the copy each
 * frame, then destroys it. After each wait it reads the record's fields again, so the record must
 * stay at its address until the text ends.
 */
#include "game/economy/TextAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Master {

Engine::Sequence TextAnimator::AnimateText(Engine::Node& parent, std::string str,
                                           Engine::Vector3 anchoredPosition) const {
    if (!_template) {
        Engine::Log::Error("TextAnimator: no label template");
        co_return;
    }
    Engine::Text* label = Engine::Instantiate<Engine::Text>(_template, &parent);
    if (!label) co_return;
    label->SetText(std::move(str));
    Engine::Node& node = label->GetNode();
    auto* rect = node.GetComponent<Engine::RectTransform>();
    const Engine::Vector3 startScale = node.LocalScale();
    float elapsed = 0;

    // The first update happens in the frame the text is made, before any wait.
    while (elapsed < _duration) {
        // With `_duration` 0 the loop is skipped, so nothing is divided by zero and the label goes
        // at once.
        elapsed += Engine::Time::Delta();
        const float a = Engine::Mathf::Clamp01(_curve.Evaluate(elapsed / _duration));
        if (rect)
            rect->SetAnchoredPosition(
                {anchoredPosition.x + _positionOffset.x * a, anchoredPosition.y + _positionOffset.y * a});
        // Worked from the starting scale, so frames don't add up: start 1, offset 0.5, a 0.5 gives
        // 1.25.
        node.SetLocalScale(startScale + _scaleOffset * a);
        co_await Engine::NextFrame{};
    }
    if (Engine::Scene* scene = node.GetScene()) scene->Destroy(&node);
}

} // namespace Master
