#include "engine/backend/sdl/SdlSoundBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr int MusicChannel = 0;
constexpr int StartOneShotChannels = 32;
// Past this many overlapping one-shots the mix is noise anyway; more are dropped.
constexpr int MaxChannels = 256;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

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

} // namespace

SdlSoundBackend::SdlSoundBackend() {
    bool started = false;
    bool opened = false;
    {
        [[maybe_unused]] const QuietStderr quiet; // nothing to quiet in a browser
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = started && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!started) {
        Log::Warning(fmt::format("Sound: no audio driver ({}); playing silently", SDL_GetError()));
        return;
    }
    if (!opened) {
        Log::Warning(fmt::format("Sound: no audio device ({}); playing silently", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&_deviceRate, &_deviceFormat, &_deviceChannels);
    _open = true;
    // Channel 0 belongs to the music; one-shots take the others (see FreeChannel).
    _channels = Mix_AllocateChannels(StartOneShotChannels + 1);
}

SdlSoundBackend::~SdlSoundBackend() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : _chunks) Mix_FreeChunk(converted.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlSoundBackend::PlayingOneShots() const {
    if (!_open) return 0;
    int count = 0;
    for (int channel = MusicChannel + 1; channel < _channels; ++channel)
        if (Mix_Playing(channel)) ++count;
    return count;
}

bool SdlSoundBackend::IsMusicSounding() const { return _open && Mix_Playing(MusicChannel) != 0; }

Mix_Chunk* SdlSoundBackend::ChunkFor(const AudioClipPtr& clip) {
    if (auto found = _chunks.find(clip.get()); found != _chunks.end()) return found->second.chunk;
    if (clip->FrameCount() == 0) return nullptr;

    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(),
                                                 _deviceFormat, static_cast<Uint8>(_deviceChannels), _deviceRate);
    if (!stream) {
        Log::Warning(fmt::format("Sound: cannot convert clip '{}' ({})", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    const auto& samples = clip->Samples();
    Converted converted{clip, {}, nullptr};
    if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        converted.bytes.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        const int got = SDL_AudioStreamGet(stream, converted.bytes.data(), static_cast<int>(converted.bytes.size()));
        converted.bytes.resize(static_cast<std::size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    if (converted.bytes.empty()) {
        Log::Warning(fmt::format("Sound: cannot convert clip '{}' ({})", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
    if (!converted.chunk) {
        Log::Warning(fmt::format("Sound: cannot load clip '{}' ({})", clip->Name(), Mix_GetError()));
        return nullptr;
    }
    // Moving the vector into the map keeps its buffer, which the chunk points at.
    return _chunks.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

int SdlSoundBackend::FreeChannel() {
    for (int channel = MusicChannel + 1; channel < _channels; ++channel)
        if (!Mix_Playing(channel)) return channel;
    if (_channels >= MaxChannels) return -1;
    const int first = _channels;
    _channels = Mix_AllocateChannels(std::min(MaxChannels, _channels * 2));
    return first < _channels ? first : -1;
}

void SdlSoundBackend::PlayOneShot(const AudioClipPtr& clip, const Vector3&, float volume) {
    if (!_open || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // The volume goes on the idle channel before it starts, so not one buffer plays at the
    // channel's previous volume.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlSoundBackend::RestartMusic() {
    if (!_open) return;
    Mix_HaltChannel(MusicChannel);
    if (!_playing || !_music) return;
    Mix_Chunk* chunk = ChunkFor(_music);
    if (!chunk) return;
    Mix_Volume(MusicChannel, MixerVolume(_musicVolume));
    Mix_PlayChannel(MusicChannel, chunk, -1);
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
    if (_open) Mix_Volume(MusicChannel, MixerVolume(_musicVolume));
}

} // namespace Engine
