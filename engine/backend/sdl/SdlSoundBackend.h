#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/ISoundBackend.h"

struct Mix_Chunk;

namespace Engine {

/// The desktop sound backend on SDL2_mixer. Each clip is converted to the device's format the
/// first time it plays and kept for the backend's life (so is the clip itself). One-shots play
/// on a pool of mixing channels that grows (up to 255) when every channel is busy; music loops on a
/// channel of its own. The 2D game has one listener, so a one-shot's position does not change
/// how it sounds. Desktops have no haptics: presets and vibration do nothing.
class SdlSoundBackend final : public ISoundBackend {
public:
    /// Opens the default audio device (SDL_AUDIODRIVER chooses the driver; "dummy" serves
    /// headless machines). When none opens, logs one warning and stays silent for its life.
    SdlSoundBackend();
    ~SdlSoundBackend() override;
    SdlSoundBackend(const SdlSoundBackend&) = delete;
    SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

    /// Whether an audio device is open (false: every call is silent).
    bool IsOpen() const { return _open; }
    /// Mixing channels for one-shots right now (0 when silent).
    int OneShotChannels() const { return _open ? _channels - 1 : 0; }
    /// One-shots sounding right now.
    int PlayingOneShots() const;
    /// Whether the music channel is sounding right now (false when silent).
    bool IsMusicSounding() const;
    /// Clips converted so far.
    std::size_t ConvertedClips() const { return _chunks.size(); }

    void PlayOneShot(const AudioClipPtr& clip, const Vector3& worldPosition, float volume) override;
    void SetMusic(AudioClipPtr clip) override;
    const AudioClipPtr& Music() const override { return _music; }
    void SetMusicPlaying(bool playing) override;
    bool IsMusicPlaying() const override { return _playing; }
    void SetMusicVolume(float volume) override;
    void Haptic(HapticPreset) override {}
    void Vibrate() override {}

private:
    struct Converted {
        AudioClipPtr clip;               // keeps the key's address from being reused
        std::vector<std::uint8_t> bytes; // the chunk plays straight from here
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();
    void RestartMusic();

    bool _open = false;
    int _channels = 0; // allocated mixing channels, music's included
    int _deviceRate = 0;
    std::uint16_t _deviceFormat = 0;
    int _deviceChannels = 0;
    std::unordered_map<const AudioClip*, Converted> _chunks;
    AudioClipPtr _music;
    bool _playing = false;
    float _musicVolume = 1;
};

} // namespace Engine
