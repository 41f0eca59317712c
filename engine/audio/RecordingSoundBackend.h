#pragma once
#include <string>
#include <vector>

#include "engine/audio/ISoundBackend.h"

namespace Engine {

/// A sound backend for tests that plays nothing and writes down every call, in order.
class RecordingSoundBackend final : public ISoundBackend {
public:
    /// One `PlayOneShot` call (volume as passed, not clamped).
    struct OneShot {
        std::string ClipName;
        AudioClipPtr Clip;
        Vector3 Position;
        float Volume = 0;
    };

    /// Installs a new recorder as `Sound`'s backend and returns it; it lives until replaced.
    static RecordingSoundBackend& Install();

    void PlayOneShot(const AudioClipPtr& clip, const Vector3& worldPosition, float volume) override;
    void SetMusic(AudioClipPtr clip) override;
    const AudioClipPtr& Music() const override { return _music; }
    void SetMusicPlaying(bool playing) override;
    bool IsMusicPlaying() const override { return _playing; }
    void SetMusicVolume(float volume) override;
    void Haptic(HapticPreset preset) override;
    void Vibrate() override;

    /// Forgets every record; the current music clip, playing state and volume stay.
    void Clear();

    /// Every one-shot with a clip (a null clip plays nothing and is not recorded).
    std::vector<OneShot> OneShots;
    /// Each `SetMusic` call's clip, null ones included.
    std::vector<AudioClipPtr> MusicClips;
    /// Each `SetMusicPlaying` call's argument, repeats included.
    std::vector<bool> MusicPlayingChanges;
    /// Each `SetMusicVolume` call's argument.
    std::vector<float> MusicVolumes;
    /// Each `Haptic` call's preset, `None` included.
    std::vector<HapticPreset> Haptics;
    /// How many times `Vibrate` was called.
    int Vibrations = 0;
    /// The last music volume set (clamped to 0..1).
    float MusicVolume = 1;

private:
    AudioClipPtr _music;
    bool _playing = false;
};

} // namespace Engine
