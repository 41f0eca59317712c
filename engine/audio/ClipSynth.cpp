#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

constexpr double TwoPi = 6.283185307179586;

// Our own small generator so that a clip never depends on the game's random state.
struct NoiseSource {
    std::uint32_t state;
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.f / 4294967295.f) - 1;
    }
};

// A phase is a 32-bit fraction of a cycle: adding to it wraps by itself, so the per-frame
// chain of dependent work is a single integer add.
constexpr double PhaseOne = 4294967296.0;
constexpr float PhaseToUnit = 1.f / 16777216.f; // of the top 24 bits

// The phase step for a number of cycles per frame; whole cycles fall away as a wrap would.
inline std::uint32_t PhaseStep(float cyclesPerFrame, float ratio) {
    const double c = static_cast<double>(cyclesPerFrame) * ratio;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(c * PhaseOne));
}

// One cycle of a sine in 4096 steps (and the first again, so an entry always has a next one).
constexpr int SineBits = 12;
const float* SineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t((1u << SineBits) + 1);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(TwoPi * static_cast<double>(i) / (1u << SineBits)));
        return t;
    }();
    return table.data();
}

// sin(2π·phase) from the table with straight lines between its entries: a few operations a
// sample, and within 3e-7 of the true sine.
inline float TableSine(const float* table, std::uint32_t phase) {
    const std::uint32_t index = phase >> (32 - SineBits);
    const float frac = static_cast<float>((phase >> (32 - SineBits - 12)) & 0xFFFu) * (1.f / 4096.f);
    const float a = table[index];
    return a + (table[index + 1] - a) * frac;
}

// Adds gain × one waveform into dst, stepping the phase by incs[i] × ratio cycles each frame.
// One loop per waveform keeps the switch out of the per-sample path.
template <Waveform Wave>
void AddOscillator(float* dst, const float* incs, std::size_t frames, float ratio, float gain, float pulseWidth,
                   std::uint32_t seed) {
    std::uint32_t phase = 0;
    if constexpr (Wave == Waveform::Noise) {
        NoiseSource noise(seed);
        float level = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            dst[i] += level * gain;
            // A new level twice per cycle, or every frame once that is faster than the frames.
            const float half = 2 * incs[i] * ratio;
            const std::uint32_t step = half >= 1 ? 0xFFFFFFFFu : PhaseStep(half, 1);
            const std::uint32_t next = phase + step;
            if (next < phase || half >= 1) level = noise.Next();
            phase = next;
        }
    } else {
        const auto high = static_cast<std::uint32_t>(static_cast<double>(pulseWidth) * PhaseOne);
        const float* table = SineTable();
        for (std::size_t i = 0; i < frames; ++i) {
            const float x = static_cast<float>(phase >> 8) * PhaseToUnit;
            float v;
            if constexpr (Wave == Waveform::Sine)
                v = TableSine(table, phase);
            else if constexpr (Wave == Waveform::Square)
                v = phase < high ? 1.f : -1.f;
            else if constexpr (Wave == Waveform::Triangle)
                v = 1 - 4 * std::fabs(x - 0.5f);
            else
                v = 2 * x - 1;
            dst[i] += v * gain;
            phase += PhaseStep(incs[i], ratio);
        }
    }
}

void AddWave(Waveform wave, float* dst, const float* incs, std::size_t frames, float ratio, float gain,
             float pulseWidth, std::uint32_t seed) {
    switch (wave) {
    case Waveform::Sine: AddOscillator<Waveform::Sine>(dst, incs, frames, ratio, gain, pulseWidth, seed); break;
    case Waveform::Square: AddOscillator<Waveform::Square>(dst, incs, frames, ratio, gain, pulseWidth, seed); break;
    case Waveform::Triangle: AddOscillator<Waveform::Triangle>(dst, incs, frames, ratio, gain, pulseWidth, seed); break;
    case Waveform::Saw: AddOscillator<Waveform::Saw>(dst, incs, frames, ratio, gain, pulseWidth, seed); break;
    case Waveform::Noise: AddOscillator<Waveform::Noise>(dst, incs, frames, ratio, gain, pulseWidth, seed); break;
    }
}

// Attack, decay and release lengths in frames.
struct EnvelopeFrames {
    double attack, decay, release;
    float sustain;

    EnvelopeFrames(const ToneEnvelope& e, double frames, int rate) {
        attack = std::max(0.0, static_cast<double>(e.Attack) * rate);
        decay = std::max(0.0, static_cast<double>(e.Decay) * rate);
        release = std::max(0.0, static_cast<double>(e.Release) * rate);
        sustain = std::clamp(e.Sustain, 0.f, 1.f);
        // Even an authored zero attack or release fades over a millisecond so the tone does not click.
        double minFade = std::min(rate * 0.001, frames / 4);
        attack = std::max(attack, minFade);
        release = std::max(release, minFade);
        double sum = attack + decay + release;
        if (sum > frames && sum > 0) {
            double k = frames / sum;
            attack *= k;
            decay *= k;
            release *= k;
        }
    }

    // The level before the release starts, at frame i.
    float Held(double i) const {
        if (i < attack) return static_cast<float>(i / attack);
        i -= attack;
        if (i < decay) return static_cast<float>(1 - (1 - sustain) * (i / decay));
        return sustain;
    }
};

// Adds src × a straight ramp into out over frames [begin, stop): the ramp has level `from` at
// frame rampStart and `to` at frame rampEnd.
void AddRamp(float* out, const float* src, std::size_t begin, std::size_t stop, double rampStart, double rampEnd,
             float from, float to) {
    if (begin >= stop) return;
    const double span = rampEnd - rampStart;
    const double step = span > 0 ? (to - from) / span : 0.0;
    const auto first = static_cast<float>(from + step * (static_cast<double>(begin) - rampStart));
    const auto fstep = static_cast<float>(step);
    // Each level from its own offset rather than a running sum, so long ramps do not drift.
    const auto count = static_cast<std::int32_t>(stop - begin);
    float* o = out + begin;
    const float* s = src + begin;
    for (std::int32_t k = 0; k < count; ++k) o[k] += s[k] * (first + fstep * static_cast<float>(k));
}

} // namespace

float ClipSynth::MidiToFrequency(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

std::size_t ClipSynth::FrameCount(const ToneDef& def) {
    if (!(def.Duration > 0) || def.SampleRate <= 0) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(def.Duration) * def.SampleRate));
}

void ClipSynth::Render(const ToneDef& def, float* out, std::size_t frames, float gain) {
    const std::size_t total = FrameCount(def);
    frames = std::min(frames, total);
    if (frames == 0) return;
    const int rate = def.SampleRate;
    const float volume = std::clamp(def.Volume, 0.f, 1.f) * gain;
    const float harmonicLevel = std::max(0.f, def.Harmonic.Level);
    // Dividing by the summed levels keeps the mix of both oscillators inside [-1, 1].
    const float mainGain = volume / (1 + harmonicLevel);
    const float harmonicGain = mainGain * harmonicLevel;

    // Cycles per frame of the main oscillator, frame by frame: the slide, then the vibrato.
    std::vector<float> incs(frames);
    // A frequency that is not a finite number would make the phase steps undefined: it is silent.
    const double f0 = std::isfinite(def.StartFrequency) ? std::max(0.f, def.StartFrequency) : 0.0;
    const double f1 = def.EndFrequency > 0 && std::isfinite(def.EndFrequency) ? def.EndFrequency : f0;
    const double steps = total > 1 ? static_cast<double>(total - 1) : 1.0;
    const bool exponential = def.Slide == PitchSlide::Exponential && f0 > 0 && f1 > 0;
    // Stepping by a constant ratio (or difference) avoids a pow per frame.
    const double ratio = exponential ? std::pow(f1 / f0, 1.0 / steps) : 1.0;
    const double delta = exponential ? 0.0 : (f1 - f0) / steps / rate;
    if (exponential) {
        // Four interleaved chains, each a multiply by ratio⁴, so no multiply waits on the one
        // before it.
        const double ratio4 = ratio * ratio * ratio * ratio;
        double c[4] = {f0 / rate, f0 / rate * ratio, f0 / rate * ratio * ratio, f0 / rate * ratio * ratio * ratio};
        std::size_t i = 0;
        for (; i + 4 <= frames; i += 4)
            for (int k = 0; k < 4; ++k) {
                incs[i + k] = static_cast<float>(c[k]);
                c[k] *= ratio4;
            }
        for (int k = 0; i < frames; ++i, ++k) incs[i] = static_cast<float>(c[k]);
    } else {
        const double start = f0 / rate;
        for (std::size_t i = 0; i < frames; ++i)
            incs[i] = static_cast<float>(start + delta * static_cast<double>(static_cast<std::int64_t>(i)));
    }
    if (def.VibratoRate > 0 && def.VibratoDepth != 0 && std::isfinite(def.VibratoRate * def.VibratoDepth)) {
        // The wobble is slow next to the sample rate: its pitch factor is worked out every
        // Block frames and interpolated between, sparing an exp2 per frame.
        constexpr std::size_t Block = 16;
        const float blockPhase = def.VibratoRate * Block / static_cast<float>(rate);
        const float octaves = def.VibratoDepth / 12.f;
        float phase = 0;
        float factor = 1;
        for (std::size_t start = 0; start < frames; start += Block) {
            phase += blockPhase;
            phase -= std::floor(phase);
            const auto next = static_cast<float>(std::exp2(octaves * std::sin(TwoPi * phase)));
            const float step = (next - factor) / Block;
            const std::size_t count = std::min(frames - start, Block);
            for (std::size_t k = 0; k < count; ++k) incs[start + k] *= factor + step * static_cast<float>(k);
            factor = next;
        }
    }

    std::vector<float> wave(frames, 0.f);
    const float pulseWidth = std::clamp(def.PulseWidth, 0.05f, 0.95f);
    AddWave(def.Wave, wave.data(), incs.data(), frames, 1, mainGain, pulseWidth, def.Seed);
    if (harmonicGain > 0 && std::isfinite(def.Harmonic.Ratio))
        AddWave(def.Harmonic.Wave, wave.data(), incs.data(), frames, def.Harmonic.Ratio, harmonicGain, pulseWidth,
                def.Seed * 2654435761u + 1);

    // The envelope as straight segments: attack, decay, sustain, then a release that reaches
    // exactly zero on the last frame.
    const EnvelopeFrames env(def.Envelope, static_cast<double>(total), rate);
    const double lastFrame = static_cast<double>(total - 1);
    const double releaseStart = std::max(0.0, static_cast<double>(total) - env.release);
    const double decayStart = std::min(env.attack, releaseStart);
    const double sustainStart = std::min(env.attack + env.decay, releaseStart);
    auto frameAt = [&](double edge) { return std::min(frames, static_cast<std::size_t>(std::ceil(edge))); };
    const std::size_t a = frameAt(decayStart), d = frameAt(sustainStart), r = frameAt(releaseStart);
    const float* w = wave.data();
    AddRamp(out, w, 0, a, 0, env.attack, 0, 1);
    AddRamp(out, w, a, d, env.attack, env.attack + env.decay, 1, env.sustain);
    AddRamp(out, w, d, r, 0, 1, env.sustain, env.sustain);
    AddRamp(out, w, r, frames, releaseStart, lastFrame, env.Held(releaseStart), 0);
}

AudioClipPtr ClipSynth::Tone(const ToneDef& def) {
    std::vector<float> samples(FrameCount(def), 0.f);
    Render(def, samples.data(), samples.size());
    return AudioClip::Create(def.Name, def.SampleRate > 0 ? def.SampleRate : 44100, 1, std::move(samples));
}

} // namespace Engine
