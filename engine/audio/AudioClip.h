#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A looping sound made a piece at a time as it plays, in place of samples held whole.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    /// Writes the next frames (float samples in [-1, 1], interleaved when stereo) into out;
    /// after the loop's last frame comes its first again. Takes no lock and allocates nothing:
    /// the audio thread calls it.
    virtual void Read(float* out, std::size_t frames) = 0;
};

/// A sound: float samples in [-1, 1], interleaved when stereo, either held in memory or made as
/// it plays by a stream (music). Immutable once built and shared between everything that plays
/// it through `AudioClipPtr`.
class AudioClip {
public:
    /// Takes the samples as they are. channels must be 1 (mono) or 2 (stereo, left first) and
    /// sampleRate (frames per second) positive; a trailing half frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// A shared clip, the form the sound backends and sources take.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples);

    /// Opens a new stream from the loop's first frame; called on the main thread.
    using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;
    /// A clip made as it plays: a loop of frameCount frames that open streams, holding no
    /// samples (`Samples` is empty). The sound backends play it as music only.
    static std::shared_ptr<const AudioClip> CreateStreamed(std::string name, int sampleRate, int channels,
                                                           std::size_t frameCount, StreamOpener open);

    /// The same sound kept as 16-bit levels (each sample clamped to [-1, 1], times 32767 and
    /// rounded: what a 16-bit device is given) in half the memory; `Samples` of the result is
    /// empty and `Levels` holds them. For effects kept for the program's life.
    static std::shared_ptr<const AudioClip> Compact(const AudioClip& clip);

    /// The name it was built with (shown in logs and recorded by tests).
    const std::string& Name() const { return _name; }
    /// Frames per second.
    int SampleRate() const { return _sampleRate; }
    /// 1 for mono, 2 for stereo.
    int Channels() const { return _channels; }
    /// Every sample, interleaved by frame; empty for a streamed or compact clip.
    const std::vector<float>& Samples() const { return _samples; }
    /// Every sample of a compact clip as a 16-bit level (see `Compact`); empty otherwise.
    const std::vector<std::int16_t>& Levels() const { return _levels; }
    /// Whether the samples are held as 16-bit levels.
    bool IsCompact() const { return _compact; }
    /// Number of frames (one sample per channel each), of the loop when streamed.
    std::size_t FrameCount() const { return _frames; }
    /// Whether the clip is made as it plays (see `CreateStreamed`).
    bool IsStreamed() const { return static_cast<bool>(_open); }
    /// A new stream from the first frame; null for a clip held in memory.
    std::unique_ptr<AudioStream> OpenStream() const { return _open ? _open() : nullptr; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    /// The largest absolute sample value held (0 for an empty or streamed clip).
    float Peak() const;

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
    std::vector<std::int16_t> _levels;
    bool _compact = false;
    std::size_t _frames = 0;
    StreamOpener _open;
};

/// How clips are passed around: shared and read-only.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Engine
