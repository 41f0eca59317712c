/*
 * Appends the arguments of sound calls to public lists that a test can inspect afterwards. The
 * music setters also update the current state, so the getters answer as a real device would.
 * Install hands the recorder to Sound, which owns it from then on.
 */
#include "engine/audio/RecordingSoundBackend.h"

#include <algorithm>
#include <memory>

#include "engine/audio/Sound.h"

namespace Engine {

RecordingSoundBackend& RecordingSoundBackend::Install() {
    auto backend = std::make_unique<RecordingSoundBackend>();
    // Taken before the move below empties the pointer; the object itself stays where it is on the
    // heap.
    RecordingSoundBackend& recorder = *backend;
    Sound::SetBackend(std::move(backend));
    return recorder;
}

void RecordingSoundBackend::PlayOneShot(const AudioClipPtr& clip, const Vector3& worldPosition, float volume) {
    if (!clip) return;
    OneShots.push_back({clip->Name(), clip, worldPosition, volume});
}

void RecordingSoundBackend::SetMusic(AudioClipPtr clip) {
    MusicClips.push_back(clip);
    _music = std::move(clip);
}

void RecordingSoundBackend::SetMusicPlaying(bool playing) {
    MusicPlayingChanges.push_back(playing);
    _playing = playing;
}

void RecordingSoundBackend::SetMusicVolume(float volume) {
    // The raw value is recorded before clamping: 1.5 is listed as 1.5 while MusicVolume becomes 1.
    MusicVolumes.push_back(volume);
    MusicVolume = std::clamp(volume, 0.f, 1.f);
}

void RecordingSoundBackend::Haptic(HapticPreset preset) { Haptics.push_back(preset); }

void RecordingSoundBackend::Vibrate() { ++Vibrations; }

void RecordingSoundBackend::Clear() {
    OneShots.clear();
    MusicClips.clear();
    MusicPlayingChanges.clear();
    MusicVolumes.clear();
    Haptics.clear();
    Vibrations = 0;
}

} // namespace Engine
