#include "engine/audio/AudioClip.h"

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
    clip->_frames = frameCount;
    clip->_open = std::move(open);
    return clip;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : _samples) peak = std::fmax(peak, std::fabs(s));
    return peak;
}

} // namespace Engine
