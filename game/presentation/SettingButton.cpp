/*
 * Flips a stored on/off value on pointer down and tells the listeners. Waking and pressing both
 * end in SetEnabled with the value read from the settings.
 */
#include "game/presentation/SettingButton.h"

#include "engine/core/CloneMap.h"
#include "engine/storage/Settings.h"
#include "game/presentation/Audio.h"

namespace Vantorel::Scripts {

bool SettingButton::IsEnabled() const { return Engine::Settings::GetInt(Key(), _defaultValue ? 1 : 0) == 1; }

void SettingButton::IsEnabled(bool isEnabled) { Engine::Settings::SetInt(Key(), isEnabled ? 1 : 0); }

void SettingButton::SetEnabled(bool isEnabled) {
    _onChange.Invoke(isEnabled);
    // A button with its own key may still have `_setting` at its default, Music; the key test
    // keeps it from driving the music.
    if (_key.empty() && _setting == Setting::Music) Master::Audio::CheckMusic();
}

void SettingButton::OnClick() {
    // A stored 2 reads as off, so a press writes 1.
    IsEnabled(!IsEnabled());
    // Played after the write, so switching sound effects off is already silent.
    Master::Audio::PressButton();
    SetEnabled(IsEnabled());
}

void SettingButton::Awake() { SetEnabled(IsEnabled()); }

void SettingButton::OnPointerDown(const Engine::PointerEventData&) { OnClick(); }

void SettingButton::RemapReferences(const Engine::CloneMap& map) { map.Remap(_onChange); }

} // namespace Vantorel::Scripts
