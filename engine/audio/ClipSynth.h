#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// The shape of one cycle of a synthesised voice.
enum class Waveform {
    Sine,
    Square, ///< High for `PulseWidth` of each cycle, low for the rest.
    Triangle,
    Saw,   ///< Rising ramp.
    Noise, ///< A new seeded random level twice per cycle: high frequencies hiss, low ones rumble.
};

/// How the frequency moves from `StartFrequency` to `EndFrequency` over a tone.
enum class PitchSlide {
    Linear,      ///< The same number of hertz each second.
    Exponential, ///< The same number of semitones each second (falls back to linear through 0 Hz).
};

/// Loudness over a tone, in seconds and levels 0..1. The release is part of the tone's
/// duration, so a tone always ends in silence; when attack, decay and release together are
/// longer than the tone they are shortened in proportion.
struct ToneEnvelope {
    float Attack = 0.005f; ///< Seconds from silence to full level.
    float Decay = 0.05f;   ///< Seconds from full level down to `Sustain`.
    float Sustain = 0.7f;  ///< Level held between the decay and the release.
    float Release = 0.05f; ///< Seconds from the held level to silence at the end.
};

/// A second oscillator mixed into a tone: an overtone, a fifth or a slightly detuned copy.
struct ToneHarmonic {
    Waveform Wave = Waveform::Sine;
    float Ratio = 2; ///< Its frequency as a multiple of the main one (2 = an octave up).
    float Level = 0; ///< Its loudness against the main voice (1 = equal); 0 leaves it out.
};

/// Describes one synthesised sound effect or note: `ClipSynth::Tone({.Wave = Waveform::Square,
/// .StartFrequency = 880, .EndFrequency = 440, .Duration = 0.15f})`.
struct ToneDef {
    std::string Name = "tone";
    Waveform Wave = Waveform::Sine;
    float StartFrequency = 440; ///< Hz at the start.
    float EndFrequency = 0;     ///< Hz at the end; 0 keeps `StartFrequency` (no slide).
    PitchSlide Slide = PitchSlide::Exponential;
    float Duration = 0.25f; ///< Seconds, release included.
    ToneEnvelope Envelope{};
    float Volume = 0.8f;     ///< Peak level 0..1 of the finished tone.
    float PulseWidth = 0.5f; ///< Fraction of each cycle a square wave is high (0.05..0.95).
    float VibratoRate = 0;   ///< Hz of the pitch wobble; 0 for none.
    float VibratoDepth = 0;  ///< Semitones either side of the pitch at the wobble's peak.
    ToneHarmonic Harmonic{};
    std::uint32_t Seed = 1; ///< Seeds the noise; the same definition always gives the same clip.
    int SampleRate = 44100; ///< Frames per second of the clip.
};

/// Renders one tone a piece at a time, for sound made as it plays: the pieces joined are
/// exactly the samples `ClipSynth::Render` writes for the whole tone. Holds no buffer and
/// allocates nothing, so the audio thread may copy and run one.
class ToneRenderer {
public:
    /// A tone of no frames.
    ToneRenderer() = default;
    /// Ready to render def from its first frame, scaled by gain.
    explicit ToneRenderer(const ToneDef& def, float gain = 1);

    /// Frames of the whole tone.
    std::size_t Frames() const { return _total; }
    /// Frames rendered so far.
    std::size_t Position() const { return _at; }
    /// Adds the next frames of the tone into out[0 .. frames), fewer when the tone ends first;
    /// returns how many were added.
    std::size_t Render(float* out, std::size_t frames);

private:
    // Frames worked on at once, on the stack.
    static constexpr std::size_t Block = 256;
    struct Oscillator {
        std::uint32_t phase = 0;
        std::uint32_t noise = 0; // the noise generator's state
        float level = 0;         // the noise's held level
    };
    // One straight piece of the envelope over frames [begin, stop).
    struct Ramp {
        std::size_t begin = 0, stop = 0;
        float first = 0, step = 0;
    };
    void RenderBlock(float* out, std::size_t frames);

    std::size_t _total = 0, _at = 0;
    Waveform _wave = Waveform::Sine, _harmonicWave = Waveform::Sine;
    float _mainGain = 0, _harmonicGain = 0, _harmonicRatio = 1, _pulseWidth = 0.5f;
    bool _harmonic = false;
    Oscillator _main, _over;
    // The slide: four interleaved chains of cycles per frame, or a straight line.
    bool _exponential = false;
    double _chain[4] = {};
    double _ratio4 = 1, _lineStart = 0, _lineStep = 0;
    // The vibrato, worked out every 16 frames and interpolated between.
    bool _vibrato = false;
    float _vibratoBlockPhase = 0, _vibratoOctaves = 0, _vibratoPhase = 0;
    float _vibratoFactor = 1, _vibratoNext = 1, _vibratoStep = 0;
    Ramp _ramps[4];
};

/// Builds sound effects from `ToneDef` descriptions: deterministic, mono, float samples.
/// Cheap enough to build every clip of the game at start.
class ClipSynth {
public:
    /// A new mono clip named def.Name. A duration of 0 or less gives an empty clip.
    static AudioClipPtr Tone(const ToneDef& def);

    /// Frames that def lasts at its sample rate.
    static std::size_t FrameCount(const ToneDef& def);

    /// Adds def's tone, scaled by gain, into out[0 .. frames): the building block of music.
    /// frames is normally `FrameCount(def)`; a shorter buffer cuts the tone off.
    static void Render(const ToneDef& def, float* out, std::size_t frames, float gain = 1);

    /// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz, 60 = middle C).
    static float MidiToFrequency(float midi);
};

} // namespace Engine
