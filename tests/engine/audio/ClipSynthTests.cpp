#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Random.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace Engine;
using AudioTest::CrossingFrequency;
using AudioTest::Rms;

namespace {

// A plain tone whose level stays at 1 between short fades, so measurements see the oscillator.
ToneDef Flat(Waveform wave, float frequency, float duration) {
    return {.Wave = wave,
            .StartFrequency = frequency,
            .Duration = duration,
            .Envelope = {.Attack = 0.001f, .Decay = 0, .Sustain = 1, .Release = 0.001f},
            .Volume = 1};
}

} // namespace

TEST(ClipSynthTone, LengthFollowsDurationAndRate) {
    struct Case {
        float duration;
        int rate;
        std::size_t frames;
    };
    for (Case c : {Case{0.25f, 44100, 11025}, Case{1.0f, 22050, 22050}, Case{0.1f, 48000, 4800},
                   Case{0.00001f, 44100, 0}, Case{0, 44100, 0}, Case{-1, 44100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.rate);
        auto clip = ClipSynth::Tone({.Name = "blip", .Duration = c.duration, .SampleRate = c.rate});
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "blip");
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_NEAR(clip->Length(), static_cast<float>(c.frames) / c.rate, 1e-6);
    }
}

// Every waveform fades in from and out to silence, even with no authored attack or release:
// a clip that starts or stops at full level clicks.
TEST(ClipSynthTone, StartsAndEndsInSilenceForEveryWaveform) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        ToneDef def{.Wave = wave,
                    .StartFrequency = 3000,
                    .Duration = 0.2f,
                    .Envelope = {.Attack = 0, .Decay = 0, .Sustain = 1, .Release = 0},
                    .Volume = 1};
        auto clip = ClipSynth::Tone(def);
        const auto& s = clip->Samples();
        ASSERT_GT(s.size(), 1000u);
        EXPECT_LT(std::fabs(s.front()), 1e-6);
        EXPECT_LT(std::fabs(s.back()), 1e-6);
        // The first and last quarter millisecond stay well below the body of the tone.
        EXPECT_LT(Rms(*clip, 0, 0.00025), 0.3);
        EXPECT_LT(Rms(*clip, 0.19975, 0.2), 0.3);
        EXPECT_GT(Rms(*clip, 0.05, 0.15), 0.5);
    }
}

TEST(ClipSynthTone, EnvelopeShapesTheLevel) {
    ToneDef def = Flat(Waveform::Square, 2000, 1.0f);
    def.Envelope = {.Attack = 0.1f, .Decay = 0.1f, .Sustain = 0.5f, .Release = 0.2f};
    auto clip = ClipSynth::Tone(def);
    // Square waves sit at ±level, so the RMS of a window is the envelope's level there.
    EXPECT_NEAR(Rms(*clip, 0.045, 0.055), 0.5, 0.05);  // half way up the attack
    EXPECT_NEAR(Rms(*clip, 0.098, 0.102), 1.0, 0.05);  // the top
    EXPECT_NEAR(Rms(*clip, 0.3, 0.7), 0.5, 0.02);      // sustained
    EXPECT_NEAR(Rms(*clip, 0.895, 0.905), 0.25, 0.03); // half way down the release
}

TEST(ClipSynthTone, EnvelopeLongerThanTheToneIsScaledIntoIt) {
    ToneDef def = Flat(Waveform::Square, 2000, 0.1f);
    def.Envelope = {.Attack = 0.2f, .Decay = 0, .Sustain = 1, .Release = 0.2f};
    auto clip = ClipSynth::Tone(def);
    EXPECT_EQ(clip->FrameCount(), 4410u);
    EXPECT_NEAR(clip->Peak(), 1.0, 0.02); // attack and release halved: the peak is at the middle
    EXPECT_NEAR(Rms(*clip, 0.0, 0.01), 0.1, 0.03);
    EXPECT_LT(std::fabs(clip->Samples().back()), 1e-6);
}

TEST(ClipSynthTone, PeakIsTheVolumeAndNeverAboveOne) {
    struct Case {
        ToneDef def;
        float peak;
    };
    ToneDef square = Flat(Waveform::Square, 500, 0.2f);
    ToneDef stacked = square;
    stacked.Harmonic = {.Wave = Waveform::Square, .Ratio = 1, .Level = 1}; // in phase: sums to twice
    ToneDef quiet = square;
    quiet.Volume = 0.3f;
    ToneDef loud = square;
    loud.Volume = 4; // clamped
    for (const Case& c : {Case{square, 1}, Case{stacked, 1}, Case{quiet, 0.3f}, Case{loud, 1}}) {
        auto clip = ClipSynth::Tone(c.def);
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_NEAR(clip->Peak(), c.peak, 1e-3);
    }
}

TEST(ClipSynthTone, FrequencyMatchesAndSlides) {
    struct Case {
        const char* name;
        float start, end;
        PitchSlide slide;
        double atStart, atMiddle, atEnd; // Hz measured over 10% windows
    };
    // Exponential: the middle of 200 -> 800 is the geometric mean, 400 Hz; linear: 500 Hz.
    for (const Case& c : {Case{"steady", 440, 0, PitchSlide::Exponential, 440, 440, 440},
                          Case{"exponential up", 200, 800, PitchSlide::Exponential, 214, 400, 746},
                          Case{"linear up", 200, 800, PitchSlide::Linear, 230, 500, 770},
                          Case{"linear down", 1000, 250, PitchSlide::Linear, 962, 625, 288}}) {
        SCOPED_TRACE(c.name);
        ToneDef def = Flat(Waveform::Sine, c.start, 1.0f);
        def.EndFrequency = c.end;
        def.Slide = c.slide;
        auto clip = ClipSynth::Tone(def);
        EXPECT_NEAR(CrossingFrequency(*clip, 0.0, 0.1), c.atStart, c.atStart * 0.05);
        EXPECT_NEAR(CrossingFrequency(*clip, 0.45, 0.55), c.atMiddle, c.atMiddle * 0.05);
        EXPECT_NEAR(CrossingFrequency(*clip, 0.9, 1.0), c.atEnd, c.atEnd * 0.05);
    }
}

TEST(ClipSynthTone, VibratoWobblesThePitch) {
    auto spread = [](float depth) {
        ToneDef def = Flat(Waveform::Sine, 440, 1.0f);
        def.VibratoRate = 5;
        def.VibratoDepth = depth;
        auto clip = ClipSynth::Tone(def);
        double low = 1e9, high = 0;
        for (double t = 0.05; t < 0.9; t += 0.025) {
            double f = CrossingFrequency(*clip, t, t + 0.025);
            low = std::min(low, f);
            high = std::max(high, f);
        }
        return high / low;
    };
    EXPECT_LT(spread(0), 1.06);
    // Two semitones either side is a ratio of 1.26 between top and bottom; windows blur it a little.
    EXPECT_GT(spread(2), 1.15);
}

TEST(ClipSynthTone, PulseWidthSetsTheSquareDuty) {
    for (float width : {0.5f, 0.25f, 0.1f}) {
        ToneDef def = Flat(Waveform::Square, 100, 0.5f);
        def.PulseWidth = width;
        auto clip = ClipSynth::Tone(def);
        int high = 0;
        for (float s : clip->Samples()) high += s > 0 ? 1 : 0;
        EXPECT_NEAR(static_cast<double>(high) / clip->FrameCount(), width, 0.02);
    }
}

TEST(ClipSynthTone, SameDefinitionGivesTheSameSamples) {
    ToneDef noise{.Wave = Waveform::Noise,
                  .StartFrequency = 20000,
                  .EndFrequency = 500,
                  .Duration = 0.3f,
                  .VibratoRate = 6,
                  .VibratoDepth = 1,
                  .Harmonic = {.Wave = Waveform::Noise, .Ratio = 0.5f, .Level = 0.5f},
                  .Seed = 7};
    EXPECT_EQ(ClipSynth::Tone(noise)->Samples(), ClipSynth::Tone(noise)->Samples());
    ToneDef other = noise;
    other.Seed = 8;
    EXPECT_NE(ClipSynth::Tone(noise)->Samples(), ClipSynth::Tone(other)->Samples());
}

TEST(ClipSynthTone, NoiseLeavesTheGameRandomAlone) {
    Random::InitState(42);
    const float expected = Random::Value();
    Random::InitState(42);
    ClipSynth::Tone({.Wave = Waveform::Noise, .StartFrequency = 20000, .Duration = 0.1f});
    EXPECT_EQ(Random::Value(), expected);
}

TEST(ClipSynthTone, HighNoiseHissesLowNoiseRumbles) {
    auto hiss = ClipSynth::Tone(Flat(Waveform::Noise, 22050, 0.5f));
    auto rumble = ClipSynth::Tone(Flat(Waveform::Noise, 200, 0.5f));
    EXPECT_GT(CrossingFrequency(*hiss, 0.1, 0.4), 5000);
    EXPECT_LT(CrossingFrequency(*rumble, 0.1, 0.4), 300);
    EXPECT_GT(Rms(*rumble, 0.1, 0.4), 0.3); // still loud, only darker
}

TEST(ClipSynthTone, MidiNumbersMapToFrequencies) {
    EXPECT_FLOAT_EQ(ClipSynth::MidiToFrequency(69), 440);
    EXPECT_FLOAT_EQ(ClipSynth::MidiToFrequency(81), 880);
    EXPECT_NEAR(ClipSynth::MidiToFrequency(60), 261.63, 0.01);
    EXPECT_NEAR(ClipSynth::MidiToFrequency(21), 27.5, 1e-4);
}

TEST(ClipSynthTone, SineIsAPureSine) {
    auto clip = ClipSynth::Tone(Flat(Waveform::Sine, 441, 0.5f));
    const auto& s = clip->Samples();
    double worst = 0;
    // Away from the fades the level is exactly 1, so the samples are sin(2π f t) itself.
    for (std::size_t i = 2000; i < 20000; ++i) {
        const double expected = std::sin(2 * 3.141592653589793 * 441.0 * static_cast<double>(i) / 44100.0);
        worst = std::max(worst, std::fabs(s[i] - expected));
    }
    EXPECT_LT(worst, 1e-3);
}

// Sound made as it plays renders its tones a piece at a time: the pieces, of any size, join
// into the tone rendered whole, for every waveform, both slides, with and without vibrato and
// a harmonic (noise has its own), scaled by a note's velocity.
TEST(ToneRendererPieces, JoinIntoTheWholeTone) {
    std::vector<ToneDef> tones;
    std::uint32_t seed = 3;
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise})
        for (PitchSlide slide : {PitchSlide::Linear, PitchSlide::Exponential})
            for (bool wobble : {false, true})
                tones.push_back(
                    {.Wave = wave,
                     .StartFrequency = 330,
                     .EndFrequency = wobble ? 990.f : 110.f,
                     .Slide = slide,
                     .Duration = 0.21f,
                     .Envelope = {.Attack = 0.02f, .Decay = 0.05f, .Sustain = 0.6f, .Release = 0.07f},
                     .PulseWidth = 0.3f,
                     .VibratoRate = wobble ? 6.f : 0.f,
                     .VibratoDepth = 0.7f,
                     .Harmonic = {.Wave = wobble ? Waveform::Noise : Waveform::Square, .Ratio = 1.5f, .Level = 0.4f},
                     .Seed = seed++,
                     .SampleRate = 22050});
    for (const ToneDef& def : tones) {
        const std::size_t frames = ClipSynth::FrameCount(def);
        std::vector<float> whole(frames, 0.f);
        ClipSynth::Render(def, whole.data(), frames, 0.6f);
        for (std::size_t piece : {1u, 3u, 16u, 17u, 255u, 256u, 257u, 1000u}) {
            ToneRenderer renderer(def, 0.6f);
            ASSERT_EQ(renderer.Frames(), frames);
            std::vector<float> joined(frames + 7, 0.f);
            for (std::size_t at = 0; at < frames;) {
                const std::size_t added = renderer.Render(joined.data() + at, piece);
                ASSERT_EQ(added, std::min(piece, frames - at));
                at += added;
            }
            EXPECT_EQ(renderer.Render(joined.data() + frames, 7), 0u) << "nothing after the end";
            joined.resize(frames);
            EXPECT_EQ(joined, whole) << "wave " << static_cast<int>(def.Wave) << ", seed " << def.Seed << ", pieces of "
                                     << piece;
        }
    }
}
