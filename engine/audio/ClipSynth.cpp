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

// Adds gain × one waveform into dst, stepping the phase by incs[i] × ratio cycles each frame and
// carrying the oscillator's state on to the next piece. One loop per waveform keeps the switch
// out of the per-sample path.
template <Waveform Wave, typename State>
void AddOscillator(State& state, float* dst, const float* incs, std::size_t frames, float ratio, float gain,
                   float pulseWidth) {
    std::uint32_t phase = state.phase;
    if constexpr (Wave == Waveform::Noise) {
        NoiseSource noise(state.noise);
        float level = state.level;
        for (std::size_t i = 0; i < frames; ++i) {
            dst[i] += level * gain;
            // A new level twice per cycle, or every frame once that is faster than the frames.
            const float half = 2 * incs[i] * ratio;
            const std::uint32_t step = half >= 1 ? 0xFFFFFFFFu : PhaseStep(half, 1);
            const std::uint32_t next = phase + step;
            if (next < phase || half >= 1) level = noise.Next();
            phase = next;
        }
        state.noise = noise.state;
        state.level = level;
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
    state.phase = phase;
}

template <typename State>
void AddWave(State& state, Waveform wave, float* dst, const float* incs, std::size_t frames, float ratio, float gain,
             float pulseWidth) {
    switch (wave) {
    case Waveform::Sine: AddOscillator<Waveform::Sine>(state, dst, incs, frames, ratio, gain, pulseWidth); break;
    case Waveform::Square: AddOscillator<Waveform::Square>(state, dst, incs, frames, ratio, gain, pulseWidth); break;
    case Waveform::Triangle:
        AddOscillator<Waveform::Triangle>(state, dst, incs, frames, ratio, gain, pulseWidth);
        break;
    case Waveform::Saw: AddOscillator<Waveform::Saw>(state, dst, incs, frames, ratio, gain, pulseWidth); break;
    case Waveform::Noise: AddOscillator<Waveform::Noise>(state, dst, incs, frames, ratio, gain, pulseWidth); break;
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

// The level of a straight ramp at frame begin, and its change per frame: `from` at frame
// rampStart, `to` at frame rampEnd.
void RampLevels(std::size_t begin, double rampStart, double rampEnd, float from, float to, float& first, float& step) {
    const double span = rampEnd - rampStart;
    const double perFrame = span > 0 ? (to - from) / span : 0.0;
    first = static_cast<float>(from + perFrame * (static_cast<double>(begin) - rampStart));
    step = static_cast<float>(perFrame);
}

} // namespace

float ClipSynth::MidiToFrequency(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

std::size_t ClipSynth::FrameCount(const ToneDef& def) {
    if (!(def.Duration > 0) || def.SampleRate <= 0) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(def.Duration) * def.SampleRate));
}

ToneRenderer::ToneRenderer(const ToneDef& def, float gain) {
    _total = ClipSynth::FrameCount(def);
    if (_total == 0) return;
    const int rate = def.SampleRate;
    const std::size_t total = _total;
    const float volume = std::clamp(def.Volume, 0.f, 1.f) * gain;
    const float harmonicLevel = std::max(0.f, def.Harmonic.Level);
    // Dividing by the summed levels keeps the mix of both oscillators inside [-1, 1].
    _mainGain = volume / (1 + harmonicLevel);
    _harmonicGain = _mainGain * harmonicLevel;
    _harmonic = _harmonicGain > 0 && std::isfinite(def.Harmonic.Ratio);
    _harmonicRatio = def.Harmonic.Ratio;
    _wave = def.Wave;
    _harmonicWave = def.Harmonic.Wave;
    _pulseWidth = std::clamp(def.PulseWidth, 0.05f, 0.95f);
    _main.noise = def.Seed ? def.Seed : 0x9E3779B9u;
    const std::uint32_t overSeed = def.Seed * 2654435761u + 1;
    _over.noise = overSeed ? overSeed : 0x9E3779B9u;

    // A frequency that is not a finite number would make the phase steps undefined: it is silent.
    const double f0 = std::isfinite(def.StartFrequency) ? std::max(0.f, def.StartFrequency) : 0.0;
    const double f1 = def.EndFrequency > 0 && std::isfinite(def.EndFrequency) ? def.EndFrequency : f0;
    const double steps = total > 1 ? static_cast<double>(total - 1) : 1.0;
    _exponential = def.Slide == PitchSlide::Exponential && f0 > 0 && f1 > 0;
    // Stepping by a constant ratio (or difference) avoids a pow per frame.
    const double ratio = _exponential ? std::pow(f1 / f0, 1.0 / steps) : 1.0;
    _lineStep = _exponential ? 0.0 : (f1 - f0) / steps / rate;
    _lineStart = f0 / rate;
    // Four interleaved chains, each a multiply by ratio⁴, so no multiply waits on the one before it.
    _ratio4 = ratio * ratio * ratio * ratio;
    _chain[0] = f0 / rate;
    _chain[1] = f0 / rate * ratio;
    _chain[2] = f0 / rate * ratio * ratio;
    _chain[3] = f0 / rate * ratio * ratio * ratio;
    _vibrato = def.VibratoRate > 0 && def.VibratoDepth != 0 && std::isfinite(def.VibratoRate * def.VibratoDepth);
    if (_vibrato) {
        _vibratoBlockPhase = def.VibratoRate * 16 / static_cast<float>(rate);
        _vibratoOctaves = def.VibratoDepth / 12.f;
    }

    // The envelope as straight segments: attack, decay, sustain, then a release that reaches
    // exactly zero on the last frame.
    const EnvelopeFrames env(def.Envelope, static_cast<double>(total), rate);
    const double lastFrame = static_cast<double>(total - 1);
    const double releaseStart = std::max(0.0, static_cast<double>(total) - env.release);
    const double decayStart = std::min(env.attack, releaseStart);
    const double sustainStart = std::min(env.attack + env.decay, releaseStart);
    auto frameAt = [&](double edge) { return std::min(total, static_cast<std::size_t>(std::ceil(edge))); };
    const std::size_t a = frameAt(decayStart), d = frameAt(sustainStart), r = frameAt(releaseStart);
    const struct {
        std::size_t begin, stop;
        double rampStart, rampEnd;
        float from, to;
    } pieces[4] = {{0, a, 0, env.attack, 0, 1},
                   {a, d, env.attack, env.attack + env.decay, 1, env.sustain},
                   {d, r, 0, 1, env.sustain, env.sustain},
                   {r, total, releaseStart, lastFrame, env.Held(releaseStart), 0}};
    for (int i = 0; i < 4; ++i) {
        const auto& p = pieces[i];
        _ramps[i].begin = p.begin;
        _ramps[i].stop = std::max(p.begin, p.stop);
        RampLevels(p.begin, p.rampStart, p.rampEnd, p.from, p.to, _ramps[i].first, _ramps[i].step);
    }
}

std::size_t ToneRenderer::Render(float* out, std::size_t frames) {
    frames = std::min(frames, _total - _at);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t piece = std::min(Block, frames - done);
        RenderBlock(out + done, piece);
        done += piece;
    }
    return frames;
}

void ToneRenderer::RenderBlock(float* out, std::size_t frames) {
    // Cycles per frame of the main oscillator, frame by frame: the slide, then the vibrato.
    float incs[Block];
    const std::size_t at = _at;
    if (_exponential) {
        // The chains in registers: frame i takes chain i mod 4.
        double c[4] = {_chain[0], _chain[1], _chain[2], _chain[3]};
        const double ratio4 = _ratio4;
        std::size_t k = 0;
        for (; k < frames && ((at + k) & 3) != 0; ++k) {
            incs[k] = static_cast<float>(c[(at + k) & 3]);
            c[(at + k) & 3] *= ratio4;
        }
        for (; k + 4 <= frames; k += 4)
            for (std::size_t j = 0; j < 4; ++j) {
                incs[k + j] = static_cast<float>(c[j]);
                c[j] *= ratio4;
            }
        for (; k < frames; ++k) {
            incs[k] = static_cast<float>(c[(at + k) & 3]);
            c[(at + k) & 3] *= ratio4;
        }
        for (std::size_t j = 0; j < 4; ++j) _chain[j] = c[j];
    } else {
        const double start = _lineStart, step = _lineStep;
        for (std::size_t k = 0; k < frames; ++k)
            incs[k] = static_cast<float>(start + step * static_cast<double>(static_cast<std::int64_t>(at + k)));
    }
    if (_vibrato) {
        // The wobble is slow next to the sample rate: its pitch factor is worked out every 16
        // frames and interpolated between, sparing an exp2 per frame.
        constexpr std::size_t Every = 16;
        float phase = _vibratoPhase, factor = _vibratoFactor, next = _vibratoNext, step = _vibratoStep;
        for (std::size_t k = 0; k < frames;) {
            const std::size_t inBlock = (at + k) % Every;
            if (inBlock == 0) {
                phase += _vibratoBlockPhase;
                phase -= std::floor(phase);
                next = static_cast<float>(std::exp2(_vibratoOctaves * std::sin(TwoPi * phase)));
                step = (next - factor) / Every;
            }
            const std::size_t run = std::min(Every - inBlock, frames - k);
            for (std::size_t j = 0; j < run; ++j) incs[k + j] *= factor + step * static_cast<float>(inBlock + j);
            k += run;
            if (inBlock + run == Every) factor = next;
        }
        _vibratoPhase = phase;
        _vibratoFactor = factor;
        _vibratoNext = next;
        _vibratoStep = step;
    }

    float wave[Block] = {};
    AddWave(_main, _wave, wave, incs, frames, 1, _mainGain, _pulseWidth);
    if (_harmonic) AddWave(_over, _harmonicWave, wave, incs, frames, _harmonicRatio, _harmonicGain, _pulseWidth);

    // Each level from its ramp's own start rather than a running sum, so long ramps do not drift.
    for (const Ramp& ramp : _ramps) {
        const std::size_t from = std::max(ramp.begin, at), to = std::min(ramp.stop, at + frames);
        if (from >= to) continue;
        const float first = ramp.first, step = ramp.step;
        const auto k0 = static_cast<std::int32_t>(from - ramp.begin);
        const auto count = static_cast<std::int32_t>(to - from);
        float* o = out + (from - at);
        const float* w = wave + (from - at);
        for (std::int32_t k = 0; k < count; ++k) o[k] += w[k] * (first + step * static_cast<float>(k0 + k));
    }
    _at += frames;
}

void ClipSynth::Render(const ToneDef& def, float* out, std::size_t frames, float gain) {
    ToneRenderer(def, gain).Render(out, frames);
}

AudioClipPtr ClipSynth::Tone(const ToneDef& def) {
    std::vector<float> samples(FrameCount(def), 0.f);
    Render(def, samples.data(), samples.size());
    return AudioClip::Create(def.Name, def.SampleRate > 0 ? def.SampleRate : 44100, 1, std::move(samples));
}

} // namespace Engine
