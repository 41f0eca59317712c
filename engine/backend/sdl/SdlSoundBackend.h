#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/ISoundBackend.h"

namespace Engine {

/// The desktop sound backend on SDL's own audio device, mixing its channels itself (no mixer
/// library, whose decoders and synthesizers the game never uses). A clip at the device's rate
/// (in the device's channels, or mono into two: the game's own) is mixed from its own samples, each
/// converted as it is mixed; any other is converted to 16-bit samples in the device's layout the
/// first time it plays, and that copy is kept for the backend's life (so is the clip). One-shots play on a pool of mixing channels that grows (up
/// to 255) when every channel is busy; music loops on a channel of its own. The 2D game has one listener, so a one-shot's position does not change
/// how it sounds. Music made as it plays (a streamed clip) is pulled from its stream by the
/// device's thread a buffer at a time, through SDL's resampler when its rate or channels are not
/// the device's, so no copy of it is ever held whole. Desktops have no haptics: presets and
/// vibration do nothing.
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
    /// Clips made ready for the device so far (mixed from their own samples or copied).
    std::size_t ConvertedClips() const { return _chunks.size(); }
    /// Bytes of the converted copies kept (none for clips mixed from their own samples).
    std::size_t ConvertedBytes() const;

    /// Whether clip can be mixed from its own samples into a device of this rate and these
    /// channels: the same rate, and the device's own channels or mono into two.
    static bool MixesDirectly(const AudioClip& clip, int deviceRate, int deviceChannels);
    /// Sample i (interleaved in the device's channels) of a clip that MixesDirectly, as 16-bit:
    /// the value SDL's conversion to the device's layout gives (clamped to [-1, 1], times 32767,
    /// rounded to the nearest; SDL truncates instead for the few samples at the ends of a
    /// buffer that its vector code does not reach, at most 1 apart).
    static std::int16_t DirectSample(const AudioClip& clip, int deviceChannels, std::size_t i) {
        const std::size_t from = clip.Channels() == deviceChannels ? i : i / static_cast<std::size_t>(deviceChannels);
        return clip.IsCompact() ? clip.Levels()[from] : DeviceLevel(clip.Samples()[from]);
    }
    /// One float sample as the device's 16-bit one, as `DirectSample` converts it.
    static std::int16_t DeviceLevel(float sample) {
        return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    }
    /// The whole clip in the device's layout (rate, channels, 16-bit) by SDL's conversion (of a
    /// compact clip, from its levels); empty when it cannot be converted.
    static std::vector<std::int16_t> DeviceSamples(const AudioClip& clip, int deviceRate, int deviceChannels);

    /// Mixes the next samples (interleaved in the device's channels) into out, as the device's
    /// callback does, with the device's own thread held off meanwhile: what benchmarks and tests
    /// measure and listen to. Writes silence when no device is open.
    void MixNext(std::int16_t* out, std::size_t samples);
    /// Stops the device's own thread from mixing: from then on only `MixNext` mixes, so a test
    /// or benchmark hears every sample from the first.
    void TakeOverMixing();
    /// The device's frames per second and channels (0 when silent).
    int DeviceRate() const { return _deviceRate; }
    int DeviceChannels() const { return _deviceChannels; }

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
        std::vector<std::int16_t> samples; // interleaved, in the device's rate and channels;
                                            // empty when the clip is mixed from its own
        std::size_t length = 0;             // samples in the device's layout
    };
    /// The music when it is made as it plays: its stream and what converts it.
    struct MusicFeed;
    /// One mixing channel; read by the device's thread, changed with the device locked.
    struct Channel {
        const Converted* sound = nullptr; // nullptr: idle (unless fed)
        MusicFeed* feed = nullptr;        // the music's channel only: a streamed clip
        std::size_t position = 0;         // next sample
        int volume = 128;                 // of 128
        bool loops = false;
    };

    const Converted* ChunkFor(const AudioClipPtr& clip);
    std::unique_ptr<MusicFeed> FeedFor(const AudioClip& clip) const;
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
    std::size_t _bufferSamples = 0; // of one device buffer
    std::vector<Channel> _mixing;
    std::unique_ptr<MusicFeed> _feed; // the streamed music playing, if any
    std::vector<int> _sum; // the device thread's scratch
    std::unordered_map<const AudioClip*, Converted> _chunks;
    AudioClipPtr _music;
    bool _playing = false;
    float _musicVolume = 1;
};

} // namespace Engine
