/*
 * Synthesises the game's effect clips and writes its music as a score of notes. The first call to
 * Get runs Make, which describes each sound through Effect or Jingle, renders it and packs it down
 * to 16-bit levels; later calls return that same set. Music takes a separate path: MusicPiece
 * writes the score and MakeMusic opens a stream on it, but neither stores anything. Music returns
 * just what SetMusic last put in the shared slot, so the clip has to be made and then set before a
 * reader can find it.
 */
#include "app/scene/GameSounds.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/MusicSynth.h"

namespace {

using Engine::ClipSynth;
using Engine::MusicNote;
using Engine::MusicSynth;
using Engine::MusicVoice;
using Engine::PitchSlide;
using Engine::ToneDef;
using Engine::ToneEnvelope;
using Engine::ToneHarmonic;
using Engine::Waveform;

// Effects are short: a lower rate keeps them small and cheap to mix.
constexpr int EffectRate = 32000;

// Describes one tone that slides from one frequency to the other over its duration; nothing is
// rendered until KeptTone gets the result. Equal frequencies give a steady pitch, as for the coin
// at 1568. An envelope or harmonic left out falls back to the defaults of its own type.
ToneDef Effect(std::string name, Waveform wave, float from, float to, float seconds, float volume,
               ToneEnvelope envelope = {}, ToneHarmonic harmonic = {}) {
    return {.Name = std::move(name),
            .Wave = wave,
            .StartFrequency = from,
            .EndFrequency = to,
            .Duration = seconds,
            .Envelope = envelope,
            .Volume = volume,
            .Harmonic = harmonic,
            .SampleRate = EffectRate};
}

// A little tune played once: notes as (MIDI number, start beat, length in beats).
struct JingleNote {
    // A MIDI number, where 12 steps make an octave: 72 and 84 are the same note an octave apart.
    float midi;
    // Counted in beats from the start of the tune, so notes may overlap or leave gaps, and their
    // order in the list does not matter.
    float start;
    float length;
};

// Renders a tune with one voice. Times are in beats, so the tempo sets the real length: half a
// beat at tempo 400 lasts 0.075 seconds. The volume becomes the peak of the whole piece, not the
// level of a single note.
Engine::AudioClipPtr Jingle(std::string name, float tempo, Waveform wave, float volume,
                            std::initializer_list<JingleNote> notes) {
    Engine::MusicDef def;
    def.Name = std::move(name);
    def.Tempo = tempo;
    def.SampleRate = EffectRate;
    def.Peak = volume;
    MusicVoice voice;
    voice.Tone = {.Wave = wave,
                  .Envelope = {.Attack = 0.004f, .Decay = 0.08f, .Sustain = 0.55f, .Release = 0.12f},
                  .Harmonic = {.Wave = Waveform::Sine, .Ratio = 2, .Level = 0.3f}};
    // The piece has this one voice, so the notes below leave their voice number at its default.
    def.Voices.push_back(voice);
    float end = 0;
    for (const JingleNote& n : notes) {
        def.Notes.push_back({.Midi = n.midi, .Start = n.start, .Length = n.length});
        // Takes the latest end over all notes, not that of the last one listed, so a long early
        // note still counts.
        end = std::max(end, n.start + n.length);
    }
    // Room for the last release, so nothing wraps round to the start.
    def.Beats = end + 0.12f * tempo / 60.0f + 0.05f;
    // The loop renderer is used for a sound played once, which is why the length above has to
    // include the tail. For the goal tune the notes end at beat 1.5, the 0.12 second release adds
    // 0.8 beats at tempo 400 and the margin 0.05, giving 2.35 beats or about 0.35 seconds.
    return Engine::AudioClip::Compact(*MusicSynth::Loop(def));
}

// Effects are kept for the program's life as 16-bit levels: half the memory of their float
// samples, and what the device is given anyway.
Engine::AudioClipPtr KeptTone(const ToneDef& def) { return Engine::AudioClip::Compact(*ClipSynth::Tone(def)); }

// Renders the whole set in one go, so the first caller of Get pays for all of it. A field added to
// GameSounds needs a line here, or its clip pointer stays empty.
GameSounds Make() {
    GameSounds s;
    s.Button = KeptTone(Effect("button", Waveform::Sine, 900, 1350, 0.06f, 0.5f,
                               {.Attack = 0.002f, .Decay = 0.02f, .Sustain = 0.5f, .Release = 0.03f},
                               {.Wave = Waveform::Sine, .Ratio = 2, .Level = 0.25f}));
    // The harmonic sits slightly off the octave (2.01 instead of 2), so it drifts against the main
    // wave and roughens the sound.
    s.Shoot = KeptTone(Effect("shoot", Waveform::Triangle, 260, 980, 0.14f, 0.45f,
                              {.Attack = 0.003f, .Decay = 0.05f, .Sustain = 0.6f, .Release = 0.06f},
                              {.Wave = Waveform::Square, .Ratio = 2.01f, .Level = 0.12f}));
    // Falls in pitch where the shot rises, which lets the player tell the two apart by ear.
    s.Cancel = KeptTone(Effect("cancel", Waveform::Triangle, 640, 300, 0.13f, 0.4f));
    s.Land = KeptTone(Effect("land", Waveform::Sine, 210, 95, 0.11f, 0.6f,
                             {.Attack = 0.002f, .Decay = 0.04f, .Sustain = 0.4f, .Release = 0.05f},
                             {.Wave = Waveform::Noise, .Ratio = 9, .Level = 0.18f}));
    s.Fall = KeptTone(Effect("fall", Waveform::Triangle, 820, 210, 0.32f, 0.22f,
                             {.Attack = 0.01f, .Decay = 0.1f, .Sustain = 0.5f, .Release = 0.12f}));
    s.Pop = KeptTone(Effect("pop", Waveform::Sine, 620, 1500, 0.075f, 0.42f,
                            {.Attack = 0.001f, .Decay = 0.025f, .Sustain = 0.35f, .Release = 0.03f},
                            {.Wave = Waveform::Triangle, .Ratio = 1.5f, .Level = 0.35f}));
    // Start and end are equal, so the pitch holds still. The harmonic at 1.5 times, 2352 Hz, adds
    // the fifth above it.
    s.Coin = KeptTone(Effect("coin", Waveform::Square, 1568, 1568, 0.12f, 0.22f,
                             {.Attack = 0.001f, .Decay = 0.03f, .Sustain = 0.45f, .Release = 0.07f},
                             {.Wave = Waveform::Sine, .Ratio = 1.5f, .Level = 0.6f}));
    s.Star = KeptTone(Effect("star", Waveform::Sine, 1760, 2640, 0.12f, 0.3f,
                             {.Attack = 0.002f, .Decay = 0.03f, .Sustain = 0.5f, .Release = 0.07f},
                             {.Wave = Waveform::Sine, .Ratio = 2, .Level = 0.4f}));
    s.Diamond = KeptTone(Effect("diamond", Waveform::Triangle, 2093, 3136, 0.16f, 0.3f,
                                {.Attack = 0.002f, .Decay = 0.04f, .Sustain = 0.5f, .Release = 0.09f},
                                {.Wave = Waveform::Sine, .Ratio = 1.5f, .Level = 0.5f}));
    s.Slider = KeptTone(Effect("slider", Waveform::Triangle, 330, 880, 0.5f, 0.22f,
                               {.Attack = 0.02f, .Decay = 0.1f, .Sustain = 0.7f, .Release = 0.15f}));
    // In each jingle the last note is the longest. Here it starts at beat 0.5 and lasts one beat,
    // so the notes end at 1.5.
    s.Goal = Jingle("goal", 400, Waveform::Triangle, 0.5f, {{88, 0, 0.5f}, {95, 0.5f, 1}});
    s.Complete = Jingle("complete", 360, Waveform::Square, 0.45f,
                        {{72, 0, 0.5f}, {76, 0.5f, 0.5f}, {79, 1, 0.5f}, {84, 1.5f, 2}});
    s.Division = Jingle("division", 420, Waveform::Triangle, 0.5f, {{79, 0, 0.5f}, {84, 0.5f, 0.5f}, {88, 1, 1.5f}});
    // The longest of the jingles: its notes end at beat 4.5, which is 0.9 seconds at tempo 300,
    // before the release is added.
    s.RankUp = Jingle("rank", 300, Waveform::Square, 0.5f,
                      {{67, 0, 0.5f}, {72, 0.5f, 0.5f}, {76, 1, 0.5f}, {79, 1.5f, 0.5f}, {84, 2, 0.5f}, {88, 2.5f, 2}});
    s.NewLevel = Jingle("new-level", 380, Waveform::Triangle, 0.45f, {{76, 0, 0.5f}, {81, 0.5f, 0.5f}, {86, 1, 1.5f}});
    return s;
}

// The one place the music clip lives. Returning a reference lets SetMusic write the same pointer
// that Music reads, and a static inside the function exists from its first use, whatever order
// other files' statics start in.
Engine::AudioClipPtr& MusicSlot() {
    static Engine::AudioClipPtr clip;
    return clip;
}

} // namespace

const GameSounds& GameSounds::Get() {
    // The language runs this initialiser once, even if several threads make the first call
    // together.
    static const GameSounds sounds = Make();
    return sounds;
}

// Returns a reference to the slot itself, so a caller that keeps the reference sees a later
// SetMusic, while one that copies the pointer keeps the old clip.
const Engine::AudioClipPtr& GameSounds::Music() { return MusicSlot(); }

// Replaces the slot's pointer. The former clip lives on for as long as someone else still shares
// it.
void GameSounds::SetMusic(Engine::AudioClipPtr clip) { MusicSlot() = std::move(clip); }

// Each call builds a new stream; the caller owns it and passes it to SetMusic if the scene is to
// use it.
Engine::AudioClipPtr GameSounds::MakeMusic() { return MusicSynth::Stream(MusicPiece()); }

Engine::MusicDef GameSounds::MusicPiece() {
    // A bouncy loop in C major: four bars of I-V-vi-IV with bass, chords, a lead line and light
    // drums.
    Engine::MusicDef def;
    def.Name = "music";
    def.Tempo = 112;
    // Four bars of four beats. At tempo 112 one pass takes 16 * 60 / 112, about 8.57 seconds. The
    // chords and the lead below both have to fill exactly this length for the loop to join up.
    def.Beats = 16;
    def.SampleRate = 22050;
    def.Peak = 0.55f;
    enum Voice { Bass, Pad, Lead, Hat, Kick };
    // One slot for each name in the enum above. Notes refer to voices by these numbers, so a new
    // voice needs both a name and a larger size.
    def.Voices.resize(5);
    def.Voices[Bass].Tone = {.Wave = Waveform::Triangle,
                             .Envelope = {.Attack = 0.005f, .Decay = 0.12f, .Sustain = 0.55f, .Release = 0.08f},
                             .Volume = 0.9f};
    // A slow attack lets the chords swell in under the tune. The harmonic at 2.005 is just off the
    // octave, so it drifts slowly against the main wave.
    def.Voices[Pad].Tone = {.Wave = Waveform::Sine,
                            .Envelope = {.Attack = 0.08f, .Decay = 0.3f, .Sustain = 0.6f, .Release = 0.3f},
                            .Volume = 0.28f,
                            .Harmonic = {.Wave = Waveform::Sine, .Ratio = 2.005f, .Level = 0.3f}};
    def.Voices[Lead].Tone = {.Wave = Waveform::Square,
                             .Envelope = {.Attack = 0.01f, .Decay = 0.1f, .Sustain = 0.5f, .Release = 0.1f},
                             .Volume = 0.32f,
                             .PulseWidth = 0.25f,
                             .VibratoRate = 5.5f,
                             .VibratoDepth = 0.12f};
    def.Voices[Hat].Tone = {.Wave = Waveform::Noise,
                            .Envelope = {.Attack = 0.001f, .Decay = 0.03f, .Sustain = 0.1f, .Release = 0.03f},
                            .Volume = 0.16f};
    // The kick's slide (end over start frequency) bends each of its notes down to 40 percent.
    def.Voices[Kick].Tone = {.Wave = Waveform::Sine,
                             .StartFrequency = 2,
                             .EndFrequency = 0.8f,
                             .Envelope = {.Attack = 0.002f, .Decay = 0.08f, .Sustain = 0.3f, .Release = 0.06f},
                             .Volume = 0.7f};

    // Chord roots per bar (C G Am F) and their triads.
    const int roots[4] = {48, 43, 45, 41};
    // Semitones from root to third: 4 makes a major chord, 3 a minor one. In the third bar, root
    // 45 an octave up gives the pad 57, 60 and 64, which is A minor.
    const int thirds[4] = {4, 4, 3, 4};
    for (int bar = 0; bar < 4; ++bar) {
        // The bar's first beat within the loop: 0, 4, 8, 12.
        const float b = static_cast<float>(bar * 4);
        const int root = roots[bar];
        // Bass: root on 1 and 3, the fifth on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            // One octave below the chord root, plus seven semitones on the second and fourth
            // beats. The first bar plays 36, 43, 36, 43.
            const float midi = static_cast<float>(root - 12 + (beat % 2 == 1 ? 7 : 0));
            def.Notes.push_back({.Midi = midi, .Start = b + beat, .Length = 0.7f, .Voice = Bass, .Velocity = 0.9f});
        }
        // Pad: the triad held for the bar.
        for (int interval : {0, thirds[bar], 7})
            def.Notes.push_back({.Midi = static_cast<float>(root + 12 + interval),
                                 .Start = b,
                                 .Length = 3.6f,
                                 .Voice = Pad,
                                 .Velocity = 0.7f});
        // Drums: kick on 1 and 3, hats on every off-beat.
        for (int beat : {0, 2})
            def.Notes.push_back({.Frequency = 110, .Start = b + beat, .Length = 0.15f, .Voice = Kick});
        // Hats fall halfway between beats, at 0.5, 1.5, 2.5 and 3.5 of the bar, with the second
        // and fourth softer.
        for (int beat = 0; beat < 4; ++beat)
            def.Notes.push_back({.Frequency = 7000,
                                 .Start = b + beat + 0.5f,
                                 .Length = 0.05f,
                                 .Voice = Hat,
                                 .Velocity = beat % 2 == 0 ? 0.8f : 0.55f});
    }
    // Lead: a pentatonic tune over the chords: a call and its answer.
    const std::vector<std::pair<float, float>> tune{{76, 1},    {79, 0.5f}, {81, 0.5f}, {79, 1}, {76, 1}, {74, 1},
                                                    {76, 0.5f}, {79, 0.5f}, {74, 2},    {72, 1}, {76, 1}, {79, 1},
                                                    {81, 1},    {79, 1.5f}, {76, 0.5f}, {72, 2}};
    // Running start time of the next lead note. The lengths in the table add up to 16 beats, the
    // length of the loop; a changed tune has to keep that sum.
    float at = 0;
    for (auto [midi, length] : tune) {
        // Each note sounds for 85 percent of its slot, so repeated or neighbouring notes stay
        // apart. The first starts at 0 and sounds for 0.85 beats, yet the second still starts at
        // 1.
        def.Notes.push_back({.Midi = midi, .Start = at, .Length = length * 0.85f, .Voice = Lead, .Velocity = 0.8f});
        at += length;
    }
    return def;
}
