/*
 * Filters sounds, haptic pulses and music through the player's switches. The static helpers
 * forward to the Instance that Awake sets and OnDestroy clears. Sounds and haptics ask their
 * switch at each play, but the music source changes only when UpdateMusic runs, so a change of the
 * music switch needs a CheckMusic call to take effect.
 */
#include "game/presentation/Audio.h"

#include "engine/audio/MusicSource.h"
#include "engine/audio/Sound.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "game/presentation/SettingButton.h"

namespace Master {

void Audio::PlaySound(const SimpleSound& sound) {
    if (Instance) Instance->Play(sound);
}

void Audio::PressButton() {
    if (Instance) Instance->Play(Instance->_buttonSound);
}

void Audio::CheckMusic() {
    if (Instance) Instance->UpdateMusic();
}

void Audio::Play(const SimpleSound& sound) {
    // The haptic comes first and does not depend on the sound switch or the clip.
    PlayHaptics(sound.Haptic);
    if (_soundButton && !_soundButton->IsEnabled()) return;
    if (!sound.Clip) return;
    Engine::Sound::Backend().PlayOneShot(sound.Clip, GetNode().Position(), sound.Volume);
}

void Audio::PlayHaptics(Engine::HapticPreset preset) {
    if (preset == Engine::HapticPreset::None) return;
    if (_hapticsButton && !_hapticsButton->IsEnabled()) return;
    Engine::Sound::Backend().Haptic(preset);
}

void Audio::PlayHaptics(bool /*isSuccess*/) {
    if (_hapticsButton) {
        if (_hapticsButton->IsEnabled()) Engine::Sound::Backend().Haptic(Engine::HapticPreset::Selection);
        return;
    }
    Engine::Sound::Backend().Vibrate();
}

void Audio::UpdateMusic() {
    const bool on = _musicButton && _musicButton->IsEnabled();
    if (_musicPlayer) _musicPlayer->SetEnabled(on);
}

void Audio::Awake() {
    Instance = this;
    UpdateMusic();
}

void Audio::OnDestroy() {
    // Another Audio may have replaced this one in Instance already; the test keeps a late
    // destruction from clearing the newer pointer.
    if (Instance == this) Instance = nullptr;
}

void Audio::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_musicButton);
    map.Remap(_soundButton);
    map.Remap(_hapticsButton);
    map.Remap(_musicPlayer);
}

} // namespace Master
