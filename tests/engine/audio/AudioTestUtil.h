/*
 * Measures the pitch and loudness of one channel of a clip over a window in seconds, so audio
 * tests can judge a sound by how it is heard instead of by exact samples.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace AudioTest {

/// The frequency a window of a mono signal crosses zero at: crossings / 2 per second.
inline double CrossingFrequency(const Engine::AudioClip& clip, double fromSeconds, double toSeconds, int channel = 0) {
    const auto& s = clip.Samples();
    const int ch = clip.Channels();
    const auto from = static_cast<std::size_t>(fromSeconds * clip.SampleRate());
    const auto to = std::min(clip.FrameCount(), static_cast<std::size_t>(toSeconds * clip.SampleRate()));
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        const float a = s[(i - 1) * ch + channel], b = s[i * ch + channel];
        // Zero counts as positive, so -0.1, 0, 0.1 is one crossing and not two.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) ++crossings;
    }
    // Each cycle crosses zero twice: 88 crossings in 0.1 s give 440 Hz.
    return crossings / 2.0 / (static_cast<double>(to - from) / clip.SampleRate());
}

/// Root mean square of one channel over a window in seconds.
inline double Rms(const Engine::AudioClip& clip, double fromSeconds, double toSeconds, int channel = 0) {
    const auto& s = clip.Samples();
    const int ch = clip.Channels();
    const auto from = static_cast<std::size_t>(fromSeconds * clip.SampleRate());
    const auto to = std::min(clip.FrameCount(), static_cast<std::size_t>(toSeconds * clip.SampleRate()));
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i * ch + channel]) * s[i * ch + channel];
    // A window that starts at or past the clip's end has no frames and reads as silence.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

} // namespace AudioTest
