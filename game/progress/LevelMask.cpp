/*
 * Switches parts of the screen by comparing the stored level with an authored one. Awake makes the
 * comparison once and hands the result to Mask, so a later change of the stored level has no
 * effect until Mask is called again.
 */
#include "game/progress/LevelMask.h"

#include <stdexcept>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"

namespace Vantorel::Scripts {

void LevelMask::Awake() { Mask(Compare(GameData::Level(), _level, _comparison)); }

bool LevelMask::Compare(int leftValue, int rightValue, Comparison comparison) {
    switch (comparison) {
    case Comparison::Equal: return leftValue == rightValue;
    case Comparison::Lesser: return leftValue < rightValue;
    case Comparison::Greater: return leftValue > rightValue;
    case Comparison::LesserOrEqual: return leftValue <= rightValue;
    case Comparison::GreaterOrEqual: return leftValue >= rightValue;
    }
    // Reached only when the enum holds a number outside its enumerators, for example from a cast.
    throw std::out_of_range(Engine::Format("comparison: {0} is not a comparison (Equal 0 to GreaterOrEqual 4)",
                                           static_cast<int>(comparison)));
}

void LevelMask::Mask(bool isActive) {
    if (_target) _target->SetActive(isActive);
    if (_alternative) _alternative->SetActive(!isActive);
    if (_levelText) _levelText->SetText(isActive ? std::string() : Engine::Format("Lvl. {0}", _level + 1));
    // Raised last, so listeners find the nodes and the label already switched.
    _onMask.Invoke(isActive);
}

void LevelMask::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_levelText);
    map.Remap(_target);
    map.Remap(_alternative);
    map.Remap(_onMask);
}

} // namespace Vantorel::Scripts
