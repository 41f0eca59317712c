/*
 * Builds sound clips in one of three forms: float samples, 16-bit levels, or an opener that makes
 * streams. The constructor trims the samples to whole frames and derives the frame count.
 * CreateStreamed and Compact pass it no samples, then fill in the private fields themselves before
 * returning the clip as const.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _samples(std::move(samples)) {
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    // A stereo buffer with an odd count would shift left and right after the last frame.
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
    _frames = _samples.size() / static_cast<std::size_t>(_channels);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::CreateStreamed(std::string name, int sampleRate, int channels,
                                                           std::size_t frameCount, StreamOpener open) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::vector<float>{});
    // Set after construction because the constructor counted 0 frames from the empty buffer.
    clip->_frames = frameCount;
    clip->_open = std::move(open);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Compact(const AudioClip& clip) {
    auto compact = std::make_shared<AudioClip>(clip._name, clip._sampleRate, clip._channels, std::vector<float>{});
    compact->_frames = clip._frames;
    // A streamed clip holds no samples to keep: it stays streamed.
    compact->_open = clip._open;
    compact->_compact = !clip._open;
    compact->_levels.reserve(clip._samples.size());
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767, -1 becomes -32767 and
    // 0.25 becomes 8192.
    for (float s : clip._samples)
        compact->_levels.push_back(static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    // An already compact clip has no float samples, so the loop above added nothing and its levels
    // are copied unchanged.
    if (clip._compact) compact->_levels = clip._levels;
    return compact;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : _samples) peak = std::fmax(peak, std::fabs(s));
    // Dividing by the factor Compact multiplied with brings a level of 32767 back to 1.
    for (std::int16_t level : _levels) peak = std::fmax(peak, std::fabs(static_cast<float>(level) / 32767.0f));
    return peak;
}

} // namespace Engine
