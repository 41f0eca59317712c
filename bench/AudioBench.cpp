/*
 * Times sound synthesis at two scales: a 16-second music loop, in mono and in stereo, and two
 * short effects. Each benchmark prepares its definition before the timed loop, so an iteration
 * covers the synthesis and the release of the clip's handle. Handing the sample pointer to
 * DoNotOptimize keeps the compiler from dropping work whose result nothing reads.
 */
#include <benchmark/benchmark.h>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/MusicSynth.h"

using namespace Engine;

namespace {

// A 16-second loop at 120 beats per minute (32 beats) in the manner of a casual game's theme:
// a plucked lead with vibrato, a detuned bass, three-note pad chords, kick, snare and hats.
MusicDef ThemeLoop(bool stereo) {
    // 32 beats at 120 a minute last 32 * 60 / 120 = 16 seconds; the note loop below has to cover
    // the same 32 beats.
    MusicDef def{.Name = "theme", .Tempo = 120, .Beats = 32, .Stereo = stereo};
    // Notes pick a voice by its position in this list, so reordering it means changing the Voice
    // numbers below.
    def.Voices = {
        {.Tone = {.Wave = Waveform::Square,
                  .Envelope = {.Attack = 0.005f, .Decay = 0.1f, .Sustain = 0.5f, .Release = 0.1f},
                  .Volume = 0.5f,
                  .PulseWidth = 0.3f,
                  .VibratoRate = 5,
                  .VibratoDepth = 0.2f},
         .Pan = 0.2f},
        {.Tone = {.Wave = Waveform::Saw,
                  .Envelope = {.Attack = 0.01f, .Decay = 0.05f, .Sustain = 0.8f, .Release = 0.05f},
                  .Volume = 0.6f,
                  .Harmonic = {.Wave = Waveform::Saw, .Ratio = 1.005f, .Level = 0.7f}},
         .Pan = -0.1f},
        {.Tone = {.Wave = Waveform::Triangle,
                  .Envelope = {.Attack = 0.2f, .Decay = 0.2f, .Sustain = 0.6f, .Release = 0.4f},
                  .Volume = 0.25f,
                  .Harmonic = {.Wave = Waveform::Sine, .Ratio = 2, .Level = 0.3f}},
         .Pan = -0.4f},
        {.Tone = {.Wave = Waveform::Sine,
                  .StartFrequency = 150,
                  .EndFrequency = 40,
                  .Envelope = {.Attack = 0.001f, .Decay = 0.15f, .Sustain = 0, .Release = 0.02f},
                  .Volume = 0.9f}},
        {.Tone = {.Wave = Waveform::Noise,
                  .Envelope = {.Attack = 0.001f, .Decay = 0.12f, .Sustain = 0, .Release = 0.03f},
                  .Volume = 0.5f}},
        {.Tone = {.Wave = Waveform::Noise,
                  .Envelope = {.Attack = 0.001f, .Decay = 0.03f, .Sustain = 0, .Release = 0.01f},
                  .Volume = 0.2f},
         .Pan = 0.3f},
    };
    const int melody[] = {72, 74, 76, 79, 76, 74, 72, 67};
    const int roots[] = {48, 45, 41, 43};
    for (int beat = 0; beat < 32; ++beat) {
        const float b = static_cast<float>(beat);
        // Each root holds for eight beats: beat 7 still has 48, beat 8 moves to 45.
        const int root = roots[(beat / 8) % 4];
        // The second half plays the melody two semitones higher: beat 17 gives 74 + 2 = 76.
        def.Notes.push_back(
            {.Midi = float(melody[beat % 8] + (beat >= 16 ? 2 : 0)), .Start = b, .Length = 0.45f, .Voice = 0});
        // The off-beat note reads the melody three steps ahead, wrapping round: beat 6 takes entry
        // 9 % 8 = 1, which is 74. It is not raised in the second half.
        def.Notes.push_back(
            {.Midi = float(melody[(beat + 3) % 8]), .Start = b + 0.5f, .Length = 0.45f, .Voice = 0, .Velocity = 0.7f});
        def.Notes.push_back({.Midi = float(root - 12), .Start = b, .Length = 0.9f, .Voice = 1});
        def.Notes.push_back({.Frequency = 150, .Start = b, .Length = 0.1f, .Voice = 3});
        if (beat % 2 == 1) def.Notes.push_back({.Frequency = 9000, .Start = b, .Length = 0.1f, .Voice = 4});
        for (int h = 0; h < 4; ++h)
            def.Notes.push_back({.Frequency = 20000, .Start = b + 0.25f * h, .Length = 0.05f, .Voice = 5});
        // A major chord an octave above the root, once every four beats: 48 gives 60, 64 and 67.
        if (beat % 4 == 0)
            for (int third : {0, 4, 7})
                def.Notes.push_back({.Midi = float(root + 12 + third), .Start = b, .Length = 3.8f, .Voice = 2});
    }
    return def;
}

void BM_MusicLoop16s(benchmark::State& state) {
    const MusicDef def = ThemeLoop(state.range(0) != 0);
    std::size_t frames = 0;
    for (auto _ : state) {
        auto clip = MusicSynth::Loop(def);
        frames = clip->FrameCount();
        benchmark::DoNotOptimize(clip->Samples().data());
    }
    // Eight notes a beat make 256; 16 snares and 8 chords of three bring the count to 296, in mono
    // and stereo alike.
    state.counters["notes"] = static_cast<double>(def.Notes.size());
    state.counters["seconds"] = static_cast<double>(frames) / 44100.0;
}
BENCHMARK(BM_MusicLoop16s)->Arg(0)->Arg(1)->ArgName("stereo")->Unit(benchmark::kMillisecond);

// One short tone that combines a two-octave fall (880 to 220), vibrato and a second waveform.
void BM_EffectTone(benchmark::State& state) {
    const ToneDef def{.Name = "pop",
                      .Wave = Waveform::Square,
                      .StartFrequency = 880,
                      .EndFrequency = 220,
                      .Duration = 0.15f,
                      .VibratoRate = 12,
                      .VibratoDepth = 0.5f,
                      .Harmonic = {.Wave = Waveform::Sine, .Ratio = 1.5f, .Level = 0.4f}};
    for (auto _ : state) {
        auto clip = ClipSynth::Tone(def);
        benchmark::DoNotOptimize(clip->Samples().data());
    }
}
BENCHMARK(BM_EffectTone)->Unit(benchmark::kMicrosecond);

// Noise with no vibrato or harmonic, lasting 0.3 seconds against the pop's 0.15, so compare the
// two per second of sound.
void BM_NoiseBurst(benchmark::State& state) {
    const ToneDef def{
        .Name = "burst", .Wave = Waveform::Noise, .StartFrequency = 20000, .EndFrequency = 1000, .Duration = 0.3f};
    for (auto _ : state) {
        auto clip = ClipSynth::Tone(def);
        benchmark::DoNotOptimize(clip->Samples().data());
    }
}
BENCHMARK(BM_NoiseBurst)->Unit(benchmark::kMicrosecond);

} // namespace
