#include "game/shooter/BoosterButton.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/shooter/Shooter.h"

void BoosterButton::Awake() {
    if (!_button) _button = GetComponent<Engine::Button>();
    if (_button) _button->OnClick().AddListener(this, &BoosterButton::Use);
    Refresh();
}

void BoosterButton::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_shooter);
    map.Remap(_button);
}

void BoosterButton::Update() { Refresh(); }

void BoosterButton::Refresh() {
    if (_button) _button->SetInteractable(IsAllowed());
}

bool BoosterButton::IsAllowed() const {
    if (!_shooter) return false;
    return IsShapeBooster(_booster) ? _shooter->CanUseShapeBooster() : _shooter->CanUseBoardBooster();
}

void BoosterButton::Use() {
    if (_shooter) (_shooter->*BoosterDefinitionOf(_booster).Action)();
}
