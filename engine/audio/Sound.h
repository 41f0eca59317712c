#pragma once
#include <memory>

#include "engine/audio/ISoundBackend.h"

namespace Engine {

/// The installed sound backend, reachable from anywhere. Survives scene reloads. Until a
/// backend is installed (and after `SetBackend(nullptr)`) a silent one answers every call.
class Sound {
public:
    /// Replaces the backend; the previous one is destroyed (its sounds stop). nullptr restores
    /// the silent backend. Call on the main thread, outside of sound calls.
    static void SetBackend(std::unique_ptr<ISoundBackend> backend);
    /// The backend in use; never null.
    static ISoundBackend& Backend();
};

/// Plays nothing but keeps the music state, so code that reads it back behaves as with a
/// device. The default backend of `Sound`, and the headless runner's.
class SilentSoundBackend final : public ISoundBackend {
public:
    void PlayOneShot(const AudioClipPtr&, const Vector3&, float) override {}
    void SetMusic(AudioClipPtr clip) override { _music = std::move(clip); }
    const AudioClipPtr& Music() const override { return _music; }
    void SetMusicPlaying(bool playing) override { _playing = playing; }
    bool IsMusicPlaying() const override { return _playing; }
    void SetMusicVolume(float) override {}
    void Haptic(HapticPreset) override {}
    void Vibrate() override {}

private:
    AudioClipPtr _music;
    bool _playing = false;
};

} // namespace Engine
