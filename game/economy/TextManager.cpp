/*
 * Turns a world position and a number or string into a running floating text. The static `AddText`
 * calls go through `Instance` to `CreateText`, which picks a style record, converts the position
 * to the canvas and starts the record's sequence on this component. Nothing is queued: each call
 * makes its own text.
 */
#include "game/economy/TextManager.h"

#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/presentation/GameUtils.h"

namespace Master {

void TextManager::Awake() { Instance = this; }

void TextManager::OnDestroy() {
    // If another manager has taken `Instance` meanwhile, the old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void TextManager::RemapReferences(const Engine::CloneMap& map) {
    for (TextAnimator& record : _textAnimators) map.Remap(record._template);
}

std::string TextManager::NumberText(float number, bool showSign) {
    // Rounded down before the sign is taken off: -2.5 shows as "-3", 2.7 as "+2".
    const double whole = std::floor(static_cast<double>(number));
    // The sign comes from the unrounded number: 0.4 gives "+0" and -0.5 gives "-1". Without
    // showSign a negative number loses its minus.
    std::string text = showSign ? (number >= 0 ? "+" : "-") : "";
    text += Engine::Format("{0}", static_cast<long long>(std::fabs(whole)));
    return text;
}

void TextManager::AddText(const Engine::Vector3& position, float number, TextType type, bool showSign) {
    if (!Instance) return;
    AddText(position, NumberText(number, showSign), type);
}

void TextManager::AddText(const Engine::Vector3& position, const std::string& text, TextType type) {
    if (!Instance) return;
    Instance->CreateText(position, text, type);
}

void TextManager::CreateText(const Engine::Vector3& position, const std::string& text, TextType type) {
    const TextAnimator* record = nullptr;
    for (const TextAnimator& candidate : _textAnimators)
        if (candidate.Type() == type) {
            record = &candidate;
            break;
        }
    if (!record) {
        Engine::Log::Error(Engine::Format("TextManager: no text animator for type {0}", static_cast<int>(type)));
        return;
    }
    if (!Helper::GameUtils::Instance) {
        Engine::Log::Error("TextManager: no canvas helper in the scene");
        return;
    }
    const Engine::Vector3 canvasPosition = Helper::GameUtils::Instance->WorldToCanvasPosition(position);
    // The sequence works on the record inside `_textAnimators`, so that list must not be resized
    // while a text runs.
    StartSequence(record->AnimateText(GetNode(), text, canvasPosition));
}

} // namespace Master
