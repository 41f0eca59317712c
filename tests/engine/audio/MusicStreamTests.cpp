/*
 * Checks that music rendered while it plays matches the same piece mixed whole in advance. The
 * parameterized test builds each piece both ways and compares them sample by sample over several
 * passes of the loop, with reads of uneven size. The other tests cover what that comparison can't
 * show: streams of one clip are independent, few notes are held at a time, and a piece with
 * nothing to play gives an empty clip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/MusicStream.h"
#include "engine/audio/MusicSynth.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Only square voices get vibrato, so the pieces mix steady and wobbling notes.
MusicVoice Voice(Waveform wave, float release, float pan = 0) {
    return {.Tone = {.Wave = wave,
                     .Envelope = {.Attack = 0.01f, .Decay = 0.05f, .Sustain = 0.7f, .Release = release},
                     .Volume = 0.8f,
                     .VibratoRate = wave == Waveform::Square ? 5.f : 0.f,
                     .VibratoDepth = 0.3f},
            .Pan = pan};
}

// Pieces that make the music's loop: each streams exactly as its loop mixed whole sounds.
struct PieceCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    MusicDef def;
};

// Lets a failing test print the piece's name instead of the raw bytes of its definition.
std::ostream& operator<<(std::ostream& out, const PieceCase& c) { return out << c.name; }

std::vector<PieceCase> Pieces() {
    std::vector<PieceCase> cases;
    // A note ringing over the seam into the loop's start, a chord, and drums with their own noise.
    MusicDef seam{.Tempo = 150, .Beats = 4, .SampleRate = 11025};
    seam.Voices = {Voice(Waveform::Square, 0.4f), Voice(Waveform::Noise, 0.02f), Voice(Waveform::Sine, 0.3f)};
    for (int beat = 0; beat < 4; ++beat) {
        seam.Notes.push_back({.Midi = 60.f + beat, .Start = float(beat), .Length = 0.9f, .Voice = 0});
        seam.Notes.push_back({.Frequency = 6000, .Start = beat + 0.5f, .Length = 0.05f, .Voice = 1, .Velocity = 0.6f});
    }
    // Held from beat 2 to 4.5 in a loop of 4 beats, so the chord is still sounding when the loop
    // starts over.
    for (int third : {0, 4, 7}) seam.Notes.push_back({.Midi = 48.f + third, .Start = 2, .Length = 2.5f, .Voice = 2});
    cases.push_back({"RingsOverTheSeam", seam});

    // Stereo, voices panned, a note placed past the loop's end and one before its start.
    MusicDef stereo = seam;
    stereo.Stereo = true;
    stereo.Voices[0].Pan = -0.7f;
    stereo.Voices[2].Pan = 0.5f;
    // Beats 5.5 and -0.25 lie outside the 4-beat loop. The test asks only that both ways of
    // rendering place them alike.
    stereo.Notes.push_back({.Midi = 72, .Start = 5.5f, .Length = 0.5f, .Voice = 0});
    stereo.Notes.push_back({.Midi = 74, .Start = -0.25f, .Length = 0.5f, .Voice = 2});
    cases.push_back({"StereoAndPlacedOutside", stereo});

    // A note longer than the whole loop rings over itself: up to three of it sound at once.
    MusicDef drone{.Tempo = 240, .Beats = 2, .SampleRate = 8000};
    drone.Voices = {Voice(Waveform::Saw, 0.5f), Voice(Waveform::Triangle, 0.05f)};
    // At tempo 240 the first note lasts 3.5 beats, 0.875 s, plus a 0.5 s release: 1.375 s in a
    // loop of 0.5 s, hence the three at once. The last note names voice 7 where there are two
    // voices, so both ways must also agree on a bad index.
    drone.Notes = {{.Midi = 45, .Start = 1.5f, .Length = 3.5f, .Voice = 0},
                   {.Midi = 69, .Start = 0, .Length = 0.5f, .Voice = 1},
                   {.Midi = 50, .Start = 0.25f, .Length = 1, .Voice = 7}};
    cases.push_back({"LongerThanTheLoop", drone});

    // Length from the last note, nothing past the end.
    MusicDef jingle{.Tempo = 300, .SampleRate = 16000};
    jingle.Voices = {Voice(Waveform::Triangle, 0.01f)};
    jingle.Notes = {{.Midi = 76, .Start = 0, .Length = 0.5f}, {.Midi = 79, .Start = 0.5f, .Length = 1}};
    cases.push_back({"EndsWithItsLastNote", jingle});
    return cases;
}

class StreamedPiece : public testing::TestWithParam<PieceCase> {
protected:
    void SetUp() override {
        // Drops log output for the test. The sink outlives the fixture, so the old one is kept and
        // put back, or later tests would run muted.
        previous = Log::SetSink([](Log::Level, std::string_view) {});
    }
    void TearDown() override { Log::SetSink(previous); }
    Log::Sink previous;
};

} // namespace

// Floats are compared for equality, not closeness. Adding the same notes in another order can
// round differently, so a change to the mixing in the loop or the stream has to keep the two in
// step.
TEST_P(StreamedPiece, PlaysTheWholeLoopsSamplesOverAndOver) {
    const MusicDef& def = GetParam().def;
    const AudioClipPtr whole = MusicSynth::Loop(def);
    const AudioClipPtr streamed = MusicSynth::Stream(def);
    ASSERT_GT(whole->FrameCount(), 0u);
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_TRUE(streamed->Samples().empty()) << "holds no samples";
    EXPECT_EQ(streamed->FrameCount(), whole->FrameCount());
    EXPECT_EQ(streamed->SampleRate(), whole->SampleRate());
    EXPECT_EQ(streamed->Channels(), whole->Channels());

    // Two and a half loops in pieces of uneven sizes, across the seam twice.
    const auto channels = static_cast<std::size_t>(whole->Channels());
    // Multiplied before dividing, so an odd frame count loses at most half a frame.
    const std::size_t frames = whole->FrameCount() * 5 / 2;
    std::vector<float> heard(frames * channels);
    auto stream = streamed->OpenStream();
    // Counted in frames, while the buffer offset is in samples, hence the factor of channels
    // below.
    const std::size_t pieces[] = {1, 511, 64, 1000, 7, 4096, 300};
    for (std::size_t at = 0, i = 0; at < frames; ++i) {
        const std::size_t piece = std::min(pieces[i % std::size(pieces)], frames - at);
        stream->Read(heard.data() + at * channels, piece);
        at += piece;
    }
    const std::vector<float>& loop = whole->Samples();
    // Goes up on every mismatch, though only the first five are printed, so the final check still
    // sees the full count.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != loop[i % loop.size()] && wrong++ < 5)
            ADD_FAILURE() << "sample " << i << " (loop " << i / loop.size() << "): " << heard[i] << " streamed, "
                          << loop[i % loop.size()] << " whole";
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Pieces, StreamedPiece, testing::ValuesIn(Pieces()),
                         [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST(MusicStream, EachStreamStartsAtTheLoopsStartOnItsOwn) {
    MusicDef def{.Tempo = 120, .Beats = 2, .SampleRate = 8000};
    def.Voices = {Voice(Waveform::Sine, 0.5f)};
    // The first note ends on the seam and its 0.5 s release rings over the loop's start, so a
    // newly opened stream must begin with that tail too.
    def.Notes = {{.Midi = 60, .Start = 1.5f, .Length = 0.5f}, {.Midi = 64, .Start = 0, .Length = 1}};
    const AudioClipPtr clip = MusicSynth::Stream(def);
    auto first = clip->OpenStream();
    std::vector<float> a(3000), b(3000);
    first->Read(a.data(), 1234);
    // Opened and read while the first is part way through: a read position or notes shared between
    // them would make the two buffers differ.
    auto second = clip->OpenStream();
    second->Read(b.data(), 3000);
    first->Read(a.data() + 1234, 3000 - 1234);
    EXPECT_EQ(a, b);
}

TEST(MusicStream, HoldsOnlyTheNotesSounding) {
    // Sixteen short notes half a beat off it, each let go before the next: one sounds at a time,
    // the last ringing over the seam already when the stream starts.
    ToneDef tone = Voice(Waveform::Triangle, 0.05f).Tone;
    tone.SampleRate = 8000;
    tone.Duration = 0.3f;
    // Each note lasts 0.3 s, 2400 frames, and they start 4000 apart, so 1600 silent frames
    // separate them. The last starts at 62000 and ends at 64400, 400 frames past the seam.
    std::vector<MusicStream::Note> notes;
    for (int beat = 0; beat < 16; ++beat)
        notes.push_back({.Tone = ToneRenderer(tone), .Start = static_cast<std::size_t>(beat) * 4000 + 2000});
    MusicStream stream(1, 64000, notes, 1);
    EXPECT_EQ(stream.SoundingNotes(), 1u) << "the note rung over the seam is ready before the first read";
    std::vector<float> out(100);
    std::size_t most = 0;
    for (int i = 0; i < 2000; ++i) {
        stream.Read(out.data(), 100);
        most = std::max(most, stream.SoundingNotes());
    }
    EXPECT_EQ(most, 1u);
    // 200000 frames read is three loops of 64000 and 8000 more, so the position wraps instead of
    // growing.
    EXPECT_EQ(stream.Position(), 2000u * 100 % 64000);
}

TEST(MusicStream, AnEmptyPieceIsAnEmptyClip) {
    const Log::Sink previous = Log::SetSink([](Log::Level, std::string_view) {});
    const AudioClipPtr noTempo = MusicSynth::Stream({.Tempo = 0});
    const AudioClipPtr noNotes = MusicSynth::Stream({});
    Log::SetSink(previous);
    for (const AudioClipPtr& clip : {noTempo, noNotes}) {
        EXPECT_EQ(clip->FrameCount(), 0u);
        EXPECT_FALSE(clip->IsStreamed());
        // There is no stream to read from an empty clip, so callers have to check for null.
        EXPECT_EQ(clip->OpenStream(), nullptr);
    }
}
