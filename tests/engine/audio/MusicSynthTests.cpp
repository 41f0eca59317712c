/*
 * Renders small MusicDef scores through MusicSynth::Loop and measures the clips that come back,
 * mainly by loudness (Rms) and pitch (CrossingFrequency) over windows given in seconds. Each score
 * places notes in beats, and a note picks a voice that supplies its wave, envelope, volume and
 * pan. Most tests leave Tempo at its default and turn beats into seconds with Beat, so they hold
 * only while that default is 120. Windows keep clear of attacks and releases, which lets silence
 * be compared with exactly 0. The last test covers NoteNumber, which turns note names into MIDI
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/MusicSynth.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace Engine;
using AudioTest::CrossingFrequency;
using AudioTest::Rms;

namespace {

// Full sustain and no decay keep the level flat once the 5 ms attack is over, so loudness can be
// compared between windows. The default release of 0.05 s is why silence checks begin 0.06 s after
// a note ends.
MusicVoice Lead(float release = 0.05f, float pan = 0) {
    return {.Tone = {.Wave = Waveform::Sine,
                     .Envelope = {.Attack = 0.005f, .Decay = 0, .Sustain = 1, .Release = release},
                     .Volume = 1},
            .Pan = pan};
}

// At 120 beats per minute a beat lasts half a second.
constexpr double Beat = 0.5;

} // namespace

TEST(MusicSynthLoop, LengthComesFromBeatsOrTheLastNote) {
    // A beat count given explicitly wins over the notes: 16 beats at 120 a minute are 8 s, though
    // the only note ends after one beat.
    MusicDef def{.Tempo = 120, .Beats = 16, .Voices = {Lead()}, .Notes = {{.Start = 0, .Length = 1}}};
    auto clip = MusicSynth::Loop(def);
    EXPECT_EQ(clip->FrameCount(), 8u * 44100u);
    EXPECT_EQ(clip->Channels(), 1);

    // With Beats at 0 the length comes from the end of the last note: 2 + 1.5 = 3.5 beats, or 1.75
    // s, which is 77175 frames.
    def.Beats = 0;
    def.Notes = {{.Start = 0, .Length = 1}, {.Start = 2, .Length = 1.5f}};
    EXPECT_EQ(MusicSynth::Loop(def)->FrameCount(), static_cast<std::size_t>(3.5 * Beat * 44100));

    def.Tempo = 90;
    def.Beats = 3; // two seconds
    def.Stereo = true;
    clip = MusicSynth::Loop(def);
    EXPECT_EQ(clip->FrameCount(), 2u * 44100u);
    EXPECT_EQ(clip->Channels(), 2);
    // Samples are counted per channel, so two seconds of stereo hold 2 * 2 * 44100 values while
    // FrameCount stays at 2 * 44100.
    EXPECT_EQ(clip->Samples().size(), 4u * 44100u);
}

TEST(MusicSynthLoop, NotesSoundWhereTheyArePlaced) {
    // The pitch can come from a MIDI number, where 69 is 440 Hz, or from a frequency given
    // directly. The notes sound from 1.0 to 1.5 s and from 2.5 to 3.5 s.
    MusicDef def{.Beats = 8,
                 .Voices = {Lead()},
                 .Notes = {{.Midi = 69, .Start = 2, .Length = 1}, {.Frequency = 1000, .Start = 5, .Length = 2}}};
    auto clip = MusicSynth::Loop(def);
    EXPECT_EQ(Rms(*clip, 0, 2 * Beat - 0.01), 0);
    EXPECT_NEAR(CrossingFrequency(*clip, 2 * Beat + 0.02, 3 * Beat - 0.02), 440, 10);
    EXPECT_EQ(Rms(*clip, 3 * Beat + 0.06, 5 * Beat - 0.01), 0); // after the release, before the next
    EXPECT_NEAR(CrossingFrequency(*clip, 5 * Beat + 0.02, 7 * Beat - 0.02), 1000, 10);
    EXPECT_EQ(Rms(*clip, 7 * Beat + 0.06, 8 * Beat), 0);
}

TEST(MusicSynthLoop, VoiceSlideBendsEveryNote) {
    MusicVoice bend = Lead();
    // Only the ratio of these two matters, here one half; the note gives the actual pitch. The 800
    // Hz note therefore ends near 400, and the 400 Hz note starts again from its own pitch instead
    // of carrying on downwards. At tempo 60 a beat is one second, so the windows below read
    // directly as beats.
    bend.Tone.StartFrequency = 100;
    bend.Tone.EndFrequency = 50; // each note falls an octave over its length
    MusicDef def{.Tempo = 60,
                 .Beats = 4,
                 .Voices = {bend},
                 .Notes = {{.Frequency = 800, .Start = 0, .Length = 2}, {.Frequency = 400, .Start = 2, .Length = 2}}};
    auto clip = MusicSynth::Loop(def);
    EXPECT_NEAR(CrossingFrequency(*clip, 0.0, 0.1), 777, 30);
    EXPECT_NEAR(CrossingFrequency(*clip, 1.9, 2.0), 412, 20);
    EXPECT_NEAR(CrossingFrequency(*clip, 2.0, 2.1), 389, 20);
}

TEST(MusicSynthLoop, RingingPastTheEndWrapsToTheStart) {
    // The last note is let go at the very end of the loop; its half-second release must be
    // heard at the start of the next time round, or the loop has a seam.
    MusicDef def{.Beats = 4, .Voices = {Lead(0.5f)}, .Notes = {{.Start = 3, .Length = 1}}};
    auto clip = MusicSynth::Loop(def);
    // The release does not lengthen the loop: it stays at 4 beats, 88200 frames.
    EXPECT_EQ(clip->FrameCount(), static_cast<std::size_t>(4 * Beat * 44100));
    EXPECT_GT(Rms(*clip, 0, 0.1), 0.2);
    // The wrapped tail is over at 0.5 s, and the note itself starts at 1.5 s, so the stretch
    // between them must be silent.
    EXPECT_EQ(Rms(*clip, 0.55, 3 * Beat - 0.01), 0);
    // A note placed past the end lands where it would on the next time round.
    MusicDef late{.Beats = 4, .Voices = {Lead()}, .Notes = {{.Start = 5, .Length = 1}}};
    // Beat 5 of a 4-beat loop is beat 1 of the next round, so the note sounds from 0.5 to 1.0 s.
    auto wrapped = MusicSynth::Loop(late);
    EXPECT_GT(Rms(*wrapped, Beat + 0.05, 2 * Beat - 0.05), 0.2);
    EXPECT_EQ(Rms(*wrapped, 0, Beat - 0.01), 0);
}

TEST(MusicSynthLoop, MixIsNormalisedToItsPeak) {
    // Eight full-volume square voices stacked on one chord would reach 8 without normalising.
    MusicVoice square = Lead();
    square.Tone.Wave = Waveform::Square;
    MusicDef def{.Beats = 4, .Voices = {square}};
    // The notes run from 48 to 76 in steps of 4 and last the whole loop, so they overlap
    // throughout.
    for (int i = 0; i < 8; ++i) def.Notes.push_back({.Midi = 48.f + 4 * i, .Start = 0, .Length = 4});
    for (float peak : {0.9f, 0.5f, 1.0f}) {
        def.Peak = peak;
        EXPECT_NEAR(MusicSynth::Loop(def)->Peak(), peak, 1e-5);
    }
    // A quiet piece is raised to the peak too, so authored voice volumes are relative.
    MusicVoice quiet = Lead();
    quiet.Tone.Volume = 0.05f;
    def = {.Beats = 2, .Voices = {quiet}, .Notes = {{.Length = 1}}, .Peak = 0.8f};
    EXPECT_NEAR(MusicSynth::Loop(def)->Peak(), 0.8f, 1e-5);
}

TEST(MusicSynthLoop, VoiceVolumesAndVelocitiesKeepTheirBalance) {
    MusicVoice loud = Lead();
    MusicVoice soft = Lead();
    soft.Tone.Volume = 0.5f;
    MusicDef def{.Beats = 6,
                 .Voices = {loud, soft},
                 .Notes = {{.Start = 0, .Length = 1, .Voice = 0},
                           {.Start = 2, .Length = 1, .Voice = 1},
                           {.Start = 4, .Length = 1, .Voice = 0, .Velocity = 0.25f}}};
    auto clip = MusicSynth::Loop(def);
    // Normalising scales the whole mix, so absolute levels say nothing about balance. The first
    // note serves as the reference, and the others are checked as ratios to it: 0.5 from the
    // voice's volume, 0.25 from the note's velocity.
    const double first = Rms(*clip, 0.05, Beat - 0.05);
    EXPECT_NEAR(Rms(*clip, 2 * Beat + 0.05, 3 * Beat - 0.05) / first, 0.5, 0.01);
    EXPECT_NEAR(Rms(*clip, 4 * Beat + 0.05, 5 * Beat - 0.05) / first, 0.25, 0.01);
}

TEST(MusicSynthLoop, StereoPlacesVoicesByPan) {
    // The notes must not overlap, or one voice would leak into another's window. The third lasts
    // 0.9 beats for that reason: it ends at 1.95 s, and its 0.05 s release finishes exactly at the
    // 2 s loop end instead of wrapping onto the first note.
    MusicDef def{.Beats = 4,
                 .Voices = {Lead(0.05f, -1), Lead(0.05f, 1), Lead(0.05f, 0)},
                 .Notes = {{.Start = 0, .Length = 1, .Voice = 0},
                           {.Start = 1.5f, .Length = 1, .Voice = 1},
                           {.Start = 3, .Length = 0.9f, .Voice = 2}},
                 .Stereo = true};
    auto clip = MusicSynth::Loop(def);
    // The last argument picks the channel, 0 for left and 1 for right.
    EXPECT_GT(Rms(*clip, 0.05, 0.45, 0), 0.3);
    EXPECT_LT(Rms(*clip, 0.05, 0.45, 1), 1e-4);
    EXPECT_LT(Rms(*clip, 0.8, 1.2, 0), 1e-4);
    EXPECT_GT(Rms(*clip, 0.8, 1.2, 1), 0.3);
    // Centred: equal in both, each at 1/√2 of a full-side voice.
    const double left = Rms(*clip, 1.55, 1.9, 0), right = Rms(*clip, 1.55, 1.9, 1);
    EXPECT_NEAR(left, right, 1e-4);
    // At 1/√2 in each channel the two powers add up to 0.5 + 0.5 = 1, so a centred voice carries
    // as much power as one panned fully to a side.
    EXPECT_NEAR(left / Rms(*clip, 0.05, 0.45, 0), std::sqrt(0.5), 0.01);
}

TEST(MusicSynthLoop, SameDefinitionGivesTheSameSamples) {
    MusicVoice drum{.Tone = {.Wave = Waveform::Noise,
                             .StartFrequency = 8000,
                             .EndFrequency = 2000,
                             .Envelope = {.Attack = 0.001f, .Decay = 0.05f, .Sustain = 0, .Release = 0.02f}}};
    MusicDef def{.Beats = 4, .Voices = {drum}};
    for (int i = 0; i < 4; ++i) def.Notes.push_back({.Frequency = 8000, .Start = float(i), .Length = 0.25f});
    auto a = MusicSynth::Loop(def), b = MusicSynth::Loop(def);
    EXPECT_EQ(a->Samples(), b->Samples());
    // Each hit has its own noise: repeated hits are not copies of one another.
    const auto& s = a->Samples();
    const std::size_t beatFrames = static_cast<std::size_t>(Beat * 44100);
    // Compares samples 100 to 2000 of the first hit with the same stretch one beat (22050 frames)
    // later. That range lies after the 1 ms attack and before the decay ends at about 51 ms, so
    // both sides hold sounding noise, not matching silence.
    EXPECT_FALSE(std::equal(s.begin() + 100, s.begin() + 2000, s.begin() + beatFrames + 100));
}

TEST(MusicSynthLoop, MissingVoicesAndBadTemposAreReported) {
    LogCapture log;
    // Only voice 0 exists, so 3 and -1 are both out of range. The two notes are reported together
    // in one line, and the valid note still plays.
    MusicDef def{.Name = "theme",
                 .Beats = 4,
                 .Voices = {Lead()},
                 .Notes = {{.Start = 0, .Length = 1, .Voice = 0}, {.Start = 1, .Voice = 3}, {.Start = 2, .Voice = -1}}};
    auto clip = MusicSynth::Loop(def);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("MusicSynth: 'theme' skipped 2 notes naming a missing voice"));
    EXPECT_GT(Rms(*clip, 0.05, 0.45), 0.3);
    EXPECT_EQ(Rms(*clip, Beat + 0.06, 4 * Beat), 0);

    log.Clear();
    // Without a usable tempo a beat has no length; the result is an empty clip, not a null one,
    // and one log line.
    def.Tempo = 0;
    clip = MusicSynth::Loop(def);
    EXPECT_EQ(clip->FrameCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);

    log.Clear();
    // A piece with no notes and no length is also empty, but that is no mistake, so nothing is
    // logged.
    clip = MusicSynth::Loop({.Name = "empty"});
    EXPECT_EQ(clip->FrameCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(MusicSynthNoteNumber, ReadsNoteNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // The number is 12 * (octave + 1) plus the semitone, so A4 is 12 * 5 + 9 = 69. A flat may
    // cross into the octave below, as Cb4 gives 59 like B3. Names that are malformed or fall
    // outside 0 to 127 give -1: G#9 would be 128 and C-2 would be -12.
    for (Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"Bb2", 46}, Case{"B3", 59},
                   Case{"Cb4", 59}, Case{"C-1", 0}, Case{"G9", 127}, Case{"G#9", -1}, Case{"Cb-1", -1}, Case{"H4", -1},
                   Case{"c4", -1}, Case{"C", -1}, Case{"C44", -1}, Case{"", -1}, Case{"C#", -1}, Case{"C-2", -1}}) {
        EXPECT_EQ(MusicSynth::NoteNumber(c.name), c.midi) << c.name;
    }
}
