#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A sound held in memory: float samples in [-1, 1], interleaved when stereo. Immutable once
/// built and shared between everything that plays it through `AudioClipPtr`.
class AudioClip {
public:
    /// Takes the samples as they are. channels must be 1 (mono) or 2 (stereo, left first) and
    /// sampleRate (frames per second) positive; a trailing half frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// A shared clip, the form the sound backends and sources take.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples);

    /// The name it was built with (shown in logs and recorded by tests).
    const std::string& Name() const { return _name; }
    /// Frames per second.
    int SampleRate() const { return _sampleRate; }
    /// 1 for mono, 2 for stereo.
    int Channels() const { return _channels; }
    /// Every sample, interleaved by frame.
    const std::vector<float>& Samples() const { return _samples; }
    /// Number of frames (one sample per channel each).
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    /// Length in seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    /// The largest absolute sample value (0 for an empty clip).
    float Peak() const;

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};

/// How clips are passed around: shared and read-only.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Engine
