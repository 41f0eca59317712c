/*
 * Keeps a booster button's interactable state in step with the launcher and the balance, and on a
 * click pays and then starts the booster. Launcher state is polled every frame, while
 * affordability arrives through SetAffordable and is cached between calls.
 */
#include "game/shooter/BoosterButton.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/economy/QuickShopItem.h"
#include "game/shooter/Shooter.h"

void BoosterButton::Awake() {
    if (!_button) _button = GetComponent<Engine::Button>();
    if (_button) _button->OnClick().AddListener(this, &BoosterButton::Use);
    Refresh();
}

void BoosterButton::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_shooter);
    map.Remap(_button);
    map.Remap(_quickBuy);
}

void BoosterButton::Update() { Refresh(); }

void BoosterButton::Refresh() {
    if (_button) _button->SetInteractable(IsAllowed() && IsAffordable());
}

bool BoosterButton::IsAffordable() const { return !_quickBuy || _affordable; }

void BoosterButton::SetAffordable(bool affordable) {
    _affordable = affordable;
    Refresh();
}

bool BoosterButton::IsAllowed() const {
    // Use relies on this result for a null launcher, because it calls through _shooter afterwards.
    if (!_shooter) return false;
    return IsShapeBooster(_booster) ? _shooter->CanUseShapeBooster() : _shooter->CanUseBoardBooster();
}

void BoosterButton::Use() {
    // Both checks come before the payment: the quick buy itself takes the price unasked.
    if (!IsAllowed()) return;
    if (_quickBuy) {
        // Asks the quick buy directly at the click instead of relying on the cached flag.
        if (!_quickBuy->CanBuy()) return;
        _quickBuy->Buy();
    }
    (_shooter->*BoosterDefinitionOf(_booster).Action)();
}
