#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/ISoundBackend.h"

namespace Engine {

/// The desktop sound backend on SDL's own audio device, mixing its channels itself (no mixer
/// library, whose decoders and synthesizers the game never uses). Each clip is converted to
/// 16-bit samples in the device's layout the first time it plays and kept for the backend's
/// life (so is the clip itself). One-shots play on a pool of mixing channels that grows (up
/// to 255) when every channel is busy; music loops on a channel of its own. The 2D game has one listener, so a one-shot's position does not change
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
        AudioClipPtr clip;                  // keeps the key's address from being reused
        std::vector<std::int16_t> samples; // interleaved, in the device's rate and channels
    };
    /// One mixing channel; read by the device's thread, changed with the device locked.
    struct Channel {
        const Converted* sound = nullptr; // nullptr: idle
        std::size_t position = 0;         // next sample
        int volume = 128;                 // of 128
        bool loops = false;
    };

    const Converted* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();
    void RestartMusic();
    void Start(int channel, const Converted& sound, bool loops);
    void Halt(int channel);
    bool Playing(int channel) const;
    void SetVolume(int channel, float volume);
    static void MixInto(void* self, std::uint8_t* stream, int length);

    bool _open = false;
    std::uint32_t _device = 0;
    int _channels = 0; // allocated mixing channels, music's included
    int _deviceRate = 0;
    int _deviceChannels = 0;
    std::vector<Channel> _mixing;
    std::vector<int> _sum; // the device thread's scratch
    std::unordered_map<const AudioClip*, Converted> _chunks;
    AudioClipPtr _music;
    bool _playing = false;
    float _musicVolume = 1;
};

} // namespace Engine
