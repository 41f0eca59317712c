#pragma once
#include "engine/audio/HapticPreset.h"
#include "engine/core/Component.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class MusicSource;
}
namespace Vantorel::Scripts {
class SettingButton;
}

namespace Master {

/// Plays every sound effect and haptic pulse of the game and switches the music on and off,
/// obeying the three switches. One per scene, reached through `Instance`; the static
/// operations do nothing while there is none.
class Audio : public Engine::Behaviour<Audio> {
public:
    /// The scene's audio player, set at creation and cleared when it is destroyed.
    static inline Audio* Instance = nullptr;

    // Authored. A missing switch is not an error: a missing sound switch lets every sound
    // play, a missing haptics switch every preset, and a missing music switch keeps the music off.
    Vantorel::Scripts::SettingButton* _musicButton = nullptr;
    Vantorel::Scripts::SettingButton* _soundButton = nullptr;
    Vantorel::Scripts::SettingButton* _hapticsButton = nullptr;
    /// The background music; enabled while music is on.
    Engine::MusicSource* _musicPlayer = nullptr;
    /// The sound of a pressed button.
    SimpleSound _buttonSound;

    /// `Play` (sound) on `Instance`; nothing without one.
    static void PlaySound(const SimpleSound& sound);
    /// Plays `Instance`'s button sound; nothing without one.
    static void PressButton();
    /// `UpdateMusic` on `Instance`; nothing without one.
    static void CheckMusic();

    /// Plays the sound's haptic (when haptics are on), then, unless sound effects are off or
    /// the record has no clip, its clip once at the audio node's world position and volume.
    void Play(const SimpleSound& sound);
    /// Plays preset unless it is `None` or the haptics switch is assigned and off.
    void PlayHaptics(Engine::HapticPreset preset);
    /// Haptics switch assigned and on: the Selection preset; assigned and off: nothing; no
    /// switch: the device's plain vibration. isSuccess does not change the result.
    void PlayHaptics(bool isSuccess);
    /// Enables the music source when the music switch is assigned and on, disables it otherwise.
    void UpdateMusic();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Master
