/*
 * Passes one level's state to the widgets of its strip item. LevelMap copies an item and then
 * calls the setters, each of which changes only the widgets it has a reference to, so a template
 * may leave any of them unset. The selected and completed flags are also kept in fields, so they
 * can be read back and sent to the animator again on enable.
 */
#include "game/progress/LevelItem.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/presentation/Utils.h"
#include "game/progress/LevelMap.h"

namespace Vantorel::Scripts {

const int LevelItem::Selected = Engine::Animator::StringToHash("Selected");
const int LevelItem::Completed = Engine::Animator::StringToHash("Completed");

void LevelItem::SetSelected(bool isSelected) {
    _isSelected = isSelected;
    if (_animator) _animator->SetBool(Selected, isSelected);
}

void LevelItem::SetCompleted(bool isCompleted) {
    _isCompleted = isCompleted;
    if (_animator) _animator->SetBool(Completed, isCompleted);
}

void LevelItem::SetColor(const Vantorel::LevelMap::LevelColors& colors) { SetColor(colors.First, colors.Second); }

void LevelItem::SetColor(Engine::Color backgroundColor, Engine::Color outlineColor) {
    if (_iconBackground) _iconBackground->SetColor(backgroundColor);
    if (_iconOutline) _iconOutline->SetEffectColor(outlineColor);
}

void LevelItem::SetText(std::string text) {
    if (_levelText) _levelText->SetText(std::move(text));
}

void LevelItem::SetIcon(std::string sprite) {
    if (_iconImage) _iconImage->SetPicture(std::move(sprite));
}

void LevelItem::SetPopup(std::string sprite) {
    // Nothing in this class hides the popup again, so an item that gets no popup keeps the state
    // its template was authored with.
    if (_popup) _popup->SetActive(true);
    if (_popupImage) _popupImage->SetPicture(std::move(sprite));
}

void LevelItem::SetLinked(bool isLinked) {
    if (_link) _link->SetActive(isLinked);
}

void LevelItem::SetDifficulty(Vantorel::LevelMap::LevelDifficulty difficulty) {
    if (!_difficulty) return;
    // Normal switches off the whole container, so the child chosen below stays out of sight with
    // it.
    _difficulty->SetActive(difficulty != Vantorel::LevelMap::LevelDifficulty::Normal);
    const int index = static_cast<int>(difficulty);
    // A value without a matching child changes no mark.
    if (index >= 0 && index < _difficulty->ChildCount())
        Helper::Utils::SetChildVisible(*_difficulty->Child(index), true);
}

void LevelItem::OnEnable() {
    SetSelected(_isSelected);
    SetCompleted(_isCompleted);
}

void LevelItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_animator);
    map.Remap(_levelText);
    map.Remap(_iconImage);
    map.Remap(_iconBackground);
    map.Remap(_iconOutline);
    map.Remap(_difficulty);
    map.Remap(_popup);
    map.Remap(_popupImage);
    map.Remap(_link);
}

} // namespace Vantorel::Scripts
