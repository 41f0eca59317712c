#include "engine/backend/sdl/SdlSoundBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr int MusicChannel = 0;
constexpr int StartOneShotChannels = 32;
// Past this many overlapping one-shots the mix is noise anyway; more are dropped.
constexpr int MaxChannels = 256;
constexpr int FullVolume = 128;

int ChannelVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * FullVolume)); }

// While one lives, the process's standard error goes nowhere. The audio libraries under SDL
// (ALSA above all) print their own lines while SDL probes for a device; a machine without
// one then shows several lines of them before the game's own warning, which says it all.
class QuietStderr {
public:
#ifndef __EMSCRIPTEN__
    QuietStderr() {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
#endif
};

// Frames pulled from a music stream at once.
constexpr std::size_t PullFrames = 512;
// Device samples taken from the resampler at once.
constexpr std::size_t ConvertSamples = 4096;

} // namespace

struct SdlSoundBackend::MusicFeed {
    std::unique_ptr<AudioStream> source;
    int channels = 1;                    // the clip's
    int deviceChannels = 2;              // the device's
    SDL_AudioStream* resample = nullptr; // null: mixed from the stream's own samples
    std::vector<float> pulled;           // PullFrames frames of the clip
    std::vector<std::int16_t> converted; // ConvertSamples device samples

    MusicFeed() = default;
    MusicFeed(const MusicFeed&) = delete;
    MusicFeed& operator=(const MusicFeed&) = delete;
    ~MusicFeed() {
        if (resample) SDL_FreeAudioStream(resample);
    }

    // Pulls frames on until the resampler holds at least bytes; false when it fails.
    bool Fill(int bytes) {
        while (SDL_AudioStreamAvailable(resample) < bytes) {
            source->Read(pulled.data(), PullFrames);
            if (SDL_AudioStreamPut(resample, pulled.data(), static_cast<int>(pulled.size() * sizeof(float))) != 0)
                return false;
        }
        return true;
    }

    // Adds the next count device samples, times volume, into sum. Runs on the device's thread:
    // SDL's resampler reuses the buffers it grew while the feed was made, and takes no lock.
    void AddInto(int* sum, std::size_t count, int volume) {
        const auto devices = static_cast<std::size_t>(deviceChannels);
        if (!resample) {
            const auto own = static_cast<std::size_t>(channels);
            for (std::size_t done = 0; done < count;) {
                const std::size_t frames = std::min(PullFrames, (count - done) / devices);
                if (frames == 0) break;
                source->Read(pulled.data(), frames);
                int* to = sum + done;
                for (std::size_t f = 0; f < frames; ++f)
                    for (std::size_t c = 0; c < devices; ++c)
                        to[f * devices + c] += DeviceLevel(pulled[own == devices ? f * devices + c : f]) * volume;
                done += frames * devices;
            }
            return;
        }
        for (std::size_t done = 0; done < count;) {
            const std::size_t piece = std::min(ConvertSamples, count - done);
            const int bytes = static_cast<int>(piece * sizeof(std::int16_t));
            if (!Fill(bytes)) return;
            const int got = SDL_AudioStreamGet(resample, converted.data(), bytes);
            if (got <= 0) return;
            const std::size_t samples = static_cast<std::size_t>(got) / sizeof(std::int16_t);
            for (std::size_t i = 0; i < samples; ++i) sum[done + i] += converted[i] * volume;
            done += samples;
        }
    }
};

SdlSoundBackend::SdlSoundBackend() {
    bool started = false;
    {
        [[maybe_unused]] const QuietStderr quiet; // nothing to quiet in a browser
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started) {
            SDL_AudioSpec want{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = &SdlSoundBackend::MixInto;
            want.userdata = this;
            SDL_AudioSpec have{};
            // The device may pick its rate and channels; the samples stay 16-bit, which the
            // mixing below writes.
            _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (_device != 0) {
                _deviceRate = have.freq;
                _deviceChannels = have.channels;
                _bufferSamples = static_cast<std::size_t>(have.samples) * have.channels;
            }
        }
    }
    if (!started) {
        Log::Warning(fmt::format("Sound: no audio driver ({}); playing silently", SDL_GetError()));
        return;
    }
    if (_device == 0) {
        Log::Warning(fmt::format("Sound: no audio device ({}); playing silently", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _open = true;
    // Channel 0 belongs to the music; one-shots take the others (see FreeChannel).
    _channels = StartOneShotChannels + 1;
    _mixing.resize(static_cast<std::size_t>(_channels));
    SDL_PauseAudioDevice(_device, 0);
}

SdlSoundBackend::~SdlSoundBackend() {
    if (!_open) return;
    // Closing waits for the device's thread: no channel is read after this.
    SDL_CloseAudioDevice(_device);
    _feed.reset();
    _chunks.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundBackend::MixInto(void* self, std::uint8_t* stream, int length) {
    auto& backend = *static_cast<SdlSoundBackend*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    std::vector<int>& sum = backend._sum;
    sum.assign(count, 0);
    const int deviceChannels = backend._deviceChannels;
    for (Channel& channel : backend._mixing) {
        if (channel.feed) channel.feed->AddInto(sum.data(), count, channel.volume);
        if (!channel.sound) continue;
        std::size_t i = 0;
        while (i < count && channel.sound) {
            const Converted& sound = *channel.sound;
            const std::size_t run = std::min(count - i, sound.length - channel.position);
            if (!sound.samples.empty()) {
                const std::int16_t* from = sound.samples.data() + channel.position;
                for (std::size_t k = 0; k < run; ++k) sum[i + k] += from[k] * channel.volume;
            } else {
                const AudioClip& clip = *sound.clip;
                for (std::size_t k = 0; k < run; ++k)
                    sum[i + k] += DirectSample(clip, deviceChannels, channel.position + k) * channel.volume;
            }
            i += run;
            channel.position += run;
            if (channel.position < sound.length) break;
            channel.position = 0;
            if (!channel.loops) channel.sound = nullptr;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sum[i] / FullVolume, -32768, 32767));
}

void SdlSoundBackend::MixNext(std::int16_t* out, std::size_t samples) {
    if (!_open) {
        std::fill(out, out + samples, std::int16_t{0});
        return;
    }
    SDL_LockAudioDevice(_device);
    MixInto(this, reinterpret_cast<std::uint8_t*>(out), static_cast<int>(samples * sizeof(std::int16_t)));
    SDL_UnlockAudioDevice(_device);
}

void SdlSoundBackend::TakeOverMixing() {
    if (_open) SDL_PauseAudioDevice(_device, 1);
}

void SdlSoundBackend::Start(int channel, const Converted& sound, bool loops) {
    SDL_LockAudioDevice(_device);
    _mixing[static_cast<std::size_t>(channel)].sound = &sound;
    _mixing[static_cast<std::size_t>(channel)].position = 0;
    _mixing[static_cast<std::size_t>(channel)].loops = loops;
    SDL_UnlockAudioDevice(_device);
}

void SdlSoundBackend::Halt(int channel) {
    SDL_LockAudioDevice(_device);
    _mixing[static_cast<std::size_t>(channel)].sound = nullptr;
    _mixing[static_cast<std::size_t>(channel)].feed = nullptr;
    SDL_UnlockAudioDevice(_device);
}

bool SdlSoundBackend::Playing(int channel) const {
    SDL_LockAudioDevice(_device);
    const Channel& mixing = _mixing[static_cast<std::size_t>(channel)];
    const bool playing = mixing.sound != nullptr || mixing.feed != nullptr;
    SDL_UnlockAudioDevice(_device);
    return playing;
}

void SdlSoundBackend::SetVolume(int channel, float volume) {
    SDL_LockAudioDevice(_device);
    _mixing[static_cast<std::size_t>(channel)].volume = ChannelVolume(volume);
    SDL_UnlockAudioDevice(_device);
}

int SdlSoundBackend::PlayingOneShots() const {
    if (!_open) return 0;
    int count = 0;
    for (int channel = MusicChannel + 1; channel < _channels; ++channel)
        if (Playing(channel)) ++count;
    return count;
}

bool SdlSoundBackend::IsMusicSounding() const { return _open && Playing(MusicChannel); }

bool SdlSoundBackend::MixesDirectly(const AudioClip& clip, int deviceRate, int deviceChannels) {
    // SDL spreads mono over two channels as two copies (over more it mixes its own way).
    return clip.SampleRate() == deviceRate &&
           (clip.Channels() == deviceChannels || (clip.Channels() == 1 && deviceChannels == 2));
}

std::vector<std::int16_t> SdlSoundBackend::DeviceSamples(const AudioClip& clip, int deviceRate, int deviceChannels) {
    std::vector<std::int16_t> converted;
    const bool compact = clip.IsCompact();
    SDL_AudioStream* stream =
        SDL_NewAudioStream(compact ? AUDIO_S16SYS : AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()),
                           clip.SampleRate(), AUDIO_S16SYS, static_cast<Uint8>(deviceChannels), deviceRate);
    if (!stream) return converted;
    const void* samples = compact ? static_cast<const void*>(clip.Levels().data()) : clip.Samples().data();
    const std::size_t sampleBytes = compact ? sizeof(std::int16_t) : sizeof(float);
    const std::size_t count = clip.FrameCount() * static_cast<std::size_t>(clip.Channels());
    // SDL's resampler keeps back the last few hundred frames it was given until more come, and
    // flushing does not give them out: silence after the clip pushes them through, and the copy
    // is then cut to the clip's own length.
    const std::vector<float> silence(static_cast<std::size_t>(std::max(1024, clip.SampleRate() / 10)) *
                                         static_cast<std::size_t>(clip.Channels()),
                                     0.f);
    if (SDL_AudioStreamPut(stream, samples, static_cast<int>(count * sampleBytes)) == 0 &&
        SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size() * sampleBytes)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        const int available = std::max(0, SDL_AudioStreamAvailable(stream));
        converted.resize(static_cast<std::size_t>(available) / sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(stream, converted.data(),
                                           static_cast<int>(converted.size() * sizeof(std::int16_t)));
        // Whole frames only, so a looping clip keeps its channels in step.
        const std::size_t frame = static_cast<std::size_t>(deviceChannels);
        const auto frames = static_cast<std::size_t>(
            std::llround(static_cast<double>(clip.FrameCount()) * deviceRate / clip.SampleRate()));
        const std::size_t kept =
            std::min(static_cast<std::size_t>(std::max(0, got)) / sizeof(std::int16_t), frames * frame);
        converted.resize(kept - kept % frame);
    }
    SDL_FreeAudioStream(stream);
    return converted;
}

std::size_t SdlSoundBackend::ConvertedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, converted] : _chunks) bytes += converted.samples.size() * sizeof(std::int16_t);
    return bytes;
}

const SdlSoundBackend::Converted* SdlSoundBackend::ChunkFor(const AudioClipPtr& clip) {
    if (auto found = _chunks.find(clip.get()); found != _chunks.end()) return &found->second;
    if (clip->FrameCount() == 0) return nullptr;

    Converted converted{clip, {}, 0};
    if (MixesDirectly(*clip, _deviceRate, _deviceChannels)) {
        // No copy: the mixing converts each sample as it goes.
        converted.length = clip->FrameCount() * static_cast<std::size_t>(_deviceChannels);
    } else {
        converted.samples = DeviceSamples(*clip, _deviceRate, _deviceChannels);
        converted.length = converted.samples.size();
    }
    if (converted.length == 0) {
        Log::Warning(fmt::format("Sound: cannot convert clip '{}' ({})", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    // The map's entries stay where they are: channels point at them.
    return &_chunks.emplace(clip.get(), std::move(converted)).first->second;
}

int SdlSoundBackend::FreeChannel() {
    for (int channel = MusicChannel + 1; channel < _channels; ++channel)
        if (!Playing(channel)) return channel;
    if (_channels >= MaxChannels) return -1;
    const int first = _channels;
    SDL_LockAudioDevice(_device);
    _channels = std::min(MaxChannels, _channels * 2);
    _mixing.resize(static_cast<std::size_t>(_channels));
    SDL_UnlockAudioDevice(_device);
    return first;
}

void SdlSoundBackend::PlayOneShot(const AudioClipPtr& clip, const Vector3&, float volume) {
    if (!_open || !clip) return;
    if (clip->IsStreamed()) {
        Log::Warning(fmt::format("Sound: '{}' is made as it plays and plays as music only", clip->Name()));
        return;
    }
    const Converted* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // The volume goes on the idle channel before it starts, so not one buffer plays at the
    // channel's previous volume.
    SetVolume(channel, volume);
    Start(channel, *chunk, false);
}

std::unique_ptr<SdlSoundBackend::MusicFeed> SdlSoundBackend::FeedFor(const AudioClip& clip) const {
    if (clip.FrameCount() == 0) return nullptr;
    auto feed = std::make_unique<MusicFeed>();
    feed->source = clip.OpenStream();
    if (!feed->source) return nullptr;
    feed->channels = clip.Channels();
    feed->deviceChannels = _deviceChannels;
    feed->pulled.resize(PullFrames * static_cast<std::size_t>(clip.Channels()));
    if (MixesDirectly(clip, _deviceRate, _deviceChannels)) return feed;
    feed->resample = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(),
                                        AUDIO_S16SYS, static_cast<Uint8>(_deviceChannels), _deviceRate);
    feed->converted.resize(ConvertSamples);
    // The resampler's buffers grow here, on the main thread, to what a device buffer takes.
    const auto ahead = static_cast<int>(std::max(_bufferSamples, ConvertSamples) * sizeof(std::int16_t));
    if (!feed->resample || !feed->Fill(ahead)) {
        Log::Warning(fmt::format("Sound: cannot convert music '{}' ({})", clip.Name(), SDL_GetError()));
        return nullptr;
    }
    return feed;
}

void SdlSoundBackend::RestartMusic() {
    if (!_open) return;
    Halt(MusicChannel);
    // The device no longer reads the old feed.
    _feed.reset();
    if (!_playing || !_music) return;
    if (_music->IsStreamed()) {
        std::unique_ptr<MusicFeed> feed = FeedFor(*_music);
        if (!feed) return;
        SetVolume(MusicChannel, _musicVolume);
        SDL_LockAudioDevice(_device);
        _mixing[MusicChannel].feed = feed.get();
        SDL_UnlockAudioDevice(_device);
        _feed = std::move(feed);
        return;
    }
    const Converted* chunk = ChunkFor(_music);
    if (!chunk) return;
    SetVolume(MusicChannel, _musicVolume);
    Start(MusicChannel, *chunk, true);
}

void SdlSoundBackend::SetMusic(AudioClipPtr clip) {
    if (clip == _music) return;
    _music = std::move(clip);
    if (_playing) RestartMusic();
}

void SdlSoundBackend::SetMusicPlaying(bool playing) {
    if (playing == _playing) return;
    _playing = playing;
    RestartMusic();
}

void SdlSoundBackend::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    if (_open) SetVolume(MusicChannel, _musicVolume);
}

} // namespace Engine
