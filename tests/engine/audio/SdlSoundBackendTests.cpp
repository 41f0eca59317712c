#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/MusicSynth.h"
#include "engine/backend/sdl/SdlSoundBackend.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Headless machines have no sound card; SDL's dummy driver mixes into nothing in real time.
class SdlSound : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    AudioClipPtr pop = ClipSynth::Tone({.Name = "pop", .Duration = 2});
};

} // namespace

TEST_F(SdlSound, OpensOrFallsBackWithOneWarning) {
    LogCapture log;
    SdlSoundBackend backend;
    if (backend.IsOpen()) {
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_GE(backend.OneShotChannels(), 32);
    } else {
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(SdlSound, WithoutADeviceEveryCallIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        SdlSoundBackend backend;
        EXPECT_FALSE(backend.IsOpen());
        backend.PlayOneShot(pop, {}, 1);
        backend.SetMusic(pop);
        backend.SetMusicVolume(0.5f);
        backend.SetMusicPlaying(true);
        backend.Haptic(HapticPreset::Success);
        backend.Vibrate();
        EXPECT_EQ(backend.PlayingOneShots(), 0);
        EXPECT_FALSE(backend.IsMusicSounding());
        EXPECT_EQ(backend.ConvertedClips(), 0u);
        // The music state is still kept, as on a machine with sound.
        EXPECT_TRUE(backend.IsMusicPlaying());
        EXPECT_EQ(backend.Music(), pop);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("playing silently"), std::string::npos);
}

TEST_F(SdlSound, OneShotsOverlapAndConvertOncePerClip) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    auto stereo = AudioClip::Create("stereo", 22050, 2, std::vector<float>(2 * 22050, 0.25f));
    backend.PlayOneShot(pop, {1, 2, 0}, 0.8f);
    backend.PlayOneShot(pop, {}, 0.3f);
    backend.PlayOneShot(stereo, {}, 2);
    EXPECT_EQ(backend.PlayingOneShots(), 3);
    EXPECT_EQ(backend.ConvertedClips(), 2u);

    // Empty and missing clips play nothing.
    backend.PlayOneShot(nullptr, {}, 1);
    backend.PlayOneShot(AudioClip::Create("empty", 44100, 1, {}), {}, 1);
    EXPECT_EQ(backend.PlayingOneShots(), 3);
}

// A clip at the device's rate is mixed from its own samples, each converted as it is mixed: the
// samples are those SDL's conversion of the whole clip gives, for mono and stereo clips, tones
// and every level from below -1 to above 1.
struct DirectCase {
    const char* name;
    int channels;       // the clip's
    int deviceChannels; // the device's
};

std::ostream& operator<<(std::ostream& out, const DirectCase& c) { return out << c.name; }

class DirectMixing : public testing::TestWithParam<DirectCase> {};

TEST_P(DirectMixing, SoundsAsTheConvertedCopy) {
    const DirectCase& c = GetParam();
    std::vector<float> levels;
    for (int i = 0; i <= 40000; ++i) levels.push_back(-1.25f + 2.5f * static_cast<float>(i) / 40000.f);
    levels.insert(levels.end(), {-1.f, 1.f, 0.f, -0.f, 1e-6f, -1e-6f, 0.99999f, -0.99999f});
    if (levels.size() % 2) levels.push_back(0.5f);
    const AudioClipPtr clips[] = {
        ClipSynth::Tone({.Name = "tone", .Duration = 0.3f}),
        ClipSynth::Tone({.Name = "noise", .Wave = Waveform::Noise, .Duration = 0.2f}),
        AudioClip::Create("levels", 44100, 1, levels),
    };
    for (const AudioClipPtr& mono : clips) {
        AudioClipPtr clip = mono;
        if (c.channels == 2) {
            // The same samples as left and right, the right one a little quieter.
            std::vector<float> stereo;
            for (float s : mono->Samples()) stereo.insert(stereo.end(), {s, s * 0.7f});
            clip = AudioClip::Create(mono->Name(), mono->SampleRate(), 2, stereo);
        }
        ASSERT_TRUE(SdlSoundBackend::MixesDirectly(*clip, clip->SampleRate(), c.deviceChannels));
        const std::vector<std::int16_t> copy =
            SdlSoundBackend::DeviceSamples(*clip, clip->SampleRate(), c.deviceChannels);
        ASSERT_EQ(copy.size(), clip->FrameCount() * static_cast<std::size_t>(c.deviceChannels)) << clip->Name();
        // SDL converts with vector code, and the few samples before and after it (up to seven at
        // each end of the buffer, by its alignment) one at a time, truncating: those may be 1 off.
        int different = 0;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            const int mixed = SdlSoundBackend::DirectSample(*clip, c.deviceChannels, i);
            const bool end = i < 8 || i + 8 >= copy.size();
            if ((end ? std::abs(mixed - copy[i]) > 1 : mixed != copy[i]) && different++ < 5)
                ADD_FAILURE() << clip->Name() << " sample " << i << ": " << mixed << " mixed, " << copy[i]
                              << " converted";
        }
        EXPECT_EQ(different, 0) << clip->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DirectMixing,
                         testing::Values(DirectCase{"MonoIntoStereo", 1, 2}, DirectCase{"MonoIntoMono", 1, 1},
                                         DirectCase{"StereoIntoStereo", 2, 2}),
                         [](const testing::TestParamInfo<DirectCase>& info) { return std::string(info.param.name); });

TEST(DirectMixingChoice, OtherRatesAndLayoutsAreConvertedOnce) {
    const auto mono = AudioClip::Create("mono", 22050, 1, std::vector<float>(100, 0.5f));
    const auto stereo = AudioClip::Create("stereo", 44100, 2, std::vector<float>(100, 0.5f));
    EXPECT_FALSE(SdlSoundBackend::MixesDirectly(*mono, 44100, 2)) << "another rate";
    EXPECT_FALSE(SdlSoundBackend::MixesDirectly(*stereo, 44100, 1)) << "stereo into mono is mixed down";
    EXPECT_FALSE(SdlSoundBackend::MixesDirectly(*mono, 22050, 6)) << "mono over six channels";
}

// Effects kept as 16-bit levels sound as their float samples do. At the device's rate the
// device is given the very same samples. At another rate SDL converts from the levels instead
// of the floats: within 2 of 32767 of that copy (-84 dBFS, at most two steps of a 16-bit
// device, below hearing), the rounding to 16 bits moved before the resampler.
TEST(CompactClips, SoundAsTheirFloatSamples) {
    // Every level a clip made by the game can have: [-1, 1], rising (the synthesizers never go
    // past it; beyond it the float copy would clip only after resampling).
    std::vector<float> levels;
    for (int i = 0; i <= 20000; ++i) levels.push_back(-1.f + 2.f * static_cast<float>(i) / 20000.f);
    const AudioClipPtr clips[] = {
        ClipSynth::Tone({.Name = "zip",
                         .Wave = Waveform::Triangle,
                         .StartFrequency = 260,
                         .EndFrequency = 980,
                         .Duration = 0.14f,
                         .Harmonic = {.Wave = Waveform::Square, .Ratio = 2.01f, .Level = 0.12f},
                         .SampleRate = 32000}),
        ClipSynth::Tone(
            {.Name = "hiss", .Wave = Waveform::Noise, .StartFrequency = 9000, .Duration = 0.2f, .SampleRate = 32000}),
        MusicSynth::Loop({.Name = "tune",
                          .Voices = {{.Tone = {.Wave = Waveform::Square}, .Pan = 0.6f}},
                          .Notes = {{.Midi = 72, .Length = 0.5f}, {.Midi = 79, .Start = 0.5f, .Length = 0.5f}},
                          .Stereo = true,
                          .SampleRate = 32000}),
        AudioClip::Create("levels", 32000, 1, levels),
    };
    for (const AudioClipPtr& clip : clips) {
        const AudioClipPtr compact = AudioClip::Compact(*clip);
        ASSERT_TRUE(compact->IsCompact());
        EXPECT_TRUE(compact->Samples().empty());
        EXPECT_EQ(compact->Levels().size(), clip->Samples().size()) << "half the bytes";
        EXPECT_EQ(compact->Name(), clip->Name());
        EXPECT_EQ(compact->FrameCount(), clip->FrameCount());
        EXPECT_EQ(compact->Channels(), clip->Channels());
        EXPECT_EQ(compact->SampleRate(), clip->SampleRate());
        EXPECT_NEAR(compact->Peak(), clip->Peak(), 0.5f / 32767) << clip->Name();

        const int channels = 2;
        ASSERT_TRUE(SdlSoundBackend::MixesDirectly(*compact, clip->SampleRate(), channels));
        const std::size_t samples = clip->FrameCount() * channels;
        std::size_t different = 0;
        for (std::size_t i = 0; i < samples; ++i)
            if (SdlSoundBackend::DirectSample(*compact, channels, i) !=
                SdlSoundBackend::DirectSample(*clip, channels, i))
                ++different;
        EXPECT_EQ(different, 0u) << clip->Name() << " at its own rate";

        for (int rate : {44100, 48000}) {
            const auto fromFloats = SdlSoundBackend::DeviceSamples(*clip, rate, channels);
            const auto fromLevels = SdlSoundBackend::DeviceSamples(*compact, rate, channels);
            ASSERT_EQ(fromLevels.size(), fromFloats.size()) << clip->Name();
            int most = 0;
            for (std::size_t i = 0; i < fromFloats.size(); ++i)
                most = std::max(most, std::abs(fromLevels[i] - fromFloats[i]));
            EXPECT_LE(most, 2) << clip->Name() << " at " << rate;
        }
    }
}

// A copy at the device's rate keeps the clip's whole length, its last frames too, which SDL's
// resampler gives out only when more follow them.
TEST(DeviceSamples, ACopyAtAnotherRateKeepsTheWholeClip) {
    struct Case {
        int rate, deviceRate, channels, deviceChannels;
    };
    for (const Case c : {Case{32000, 44100, 1, 2}, Case{22050, 44100, 1, 2}, Case{11025, 48000, 1, 1},
                         Case{48000, 44100, 2, 2}, Case{44100, 44100, 2, 1}}) {
        const std::size_t frames = 5000;
        const auto clip = AudioClip::Create("level", c.rate, c.channels,
                                            std::vector<float>(frames * static_cast<std::size_t>(c.channels), 0.5f));
        const std::vector<std::int16_t> copy = SdlSoundBackend::DeviceSamples(*clip, c.deviceRate, c.deviceChannels);
        const auto expected = static_cast<std::size_t>(std::llround(5000.0 * c.deviceRate / c.rate));
        const std::string name = std::to_string(c.rate) + " into " + std::to_string(c.deviceRate);
        ASSERT_EQ(copy.size(), expected * static_cast<std::size_t>(c.deviceChannels)) << name;
        // The level holds up to the last few frames, where the resampler's filter meets silence.
        const std::size_t middle = copy.size() - 40 * static_cast<std::size_t>(c.deviceChannels);
        EXPECT_NEAR(copy[middle], 16384, 200) << name;
    }
}

// The game's clips (44100 frames a second, mono) keep no copy of their own on a common device.
TEST_F(SdlSound, ClipsAtTheDevicesRateKeepNoCopy) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    auto other = AudioClip::Create("other rate", 11025, 1, std::vector<float>(11025, 0.25f));
    backend.PlayOneShot(pop, {}, 1);
    backend.SetMusic(ClipSynth::Tone({.Name = "theme", .Duration = 0.5f}));
    backend.SetMusicPlaying(true);
    EXPECT_EQ(backend.ConvertedClips(), 2u);
    if (SdlSoundBackend::MixesDirectly(*pop, pop->SampleRate(), 2)) {
        // The dummy device takes the rate and channels asked for.
        EXPECT_EQ(backend.ConvertedBytes(), 0u);
    }
    backend.PlayOneShot(other, {}, 1);
    EXPECT_EQ(backend.ConvertedClips(), 3u);
    EXPECT_GT(backend.ConvertedBytes(), 0u) << "a clip at another rate is converted";
    EXPECT_TRUE(backend.IsMusicSounding());
}

TEST_F(SdlSound, ChannelsGrowWhenEveryOneIsBusy) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    for (int i = 0; i < 80; ++i) backend.PlayOneShot(pop, {}, 0.1f);
    EXPECT_EQ(backend.PlayingOneShots(), 80);
    EXPECT_GE(backend.OneShotChannels(), 80);
    EXPECT_FALSE(backend.IsMusicSounding()); // one-shots never take the music's channel
}

TEST_F(SdlSound, MusicLoopsOnItsOwnChannel) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    auto theme = ClipSynth::Tone({.Name = "theme", .Duration = 0.5f});
    backend.SetMusic(theme);
    EXPECT_FALSE(backend.IsMusicSounding());
    backend.SetMusicVolume(0.5f);
    backend.SetMusicPlaying(true);
    EXPECT_TRUE(backend.IsMusicSounding());
    backend.PlayOneShot(pop, {}, 1);
    EXPECT_EQ(backend.PlayingOneShots(), 1);

    auto other = ClipSynth::Tone({.Name = "other", .Duration = 0.5f});
    backend.SetMusic(other);
    EXPECT_TRUE(backend.IsMusicSounding());
    EXPECT_EQ(backend.ConvertedClips(), 3u);

    backend.SetMusicPlaying(false);
    EXPECT_FALSE(backend.IsMusicSounding());
    EXPECT_EQ(backend.PlayingOneShots(), 1);
    backend.SetMusic(nullptr);
    backend.SetMusicPlaying(true);
    EXPECT_FALSE(backend.IsMusicSounding());
    EXPECT_TRUE(backend.IsMusicPlaying());
    backend.SetMusic(theme);
    EXPECT_TRUE(backend.IsMusicSounding());
}

// The dummy device plays in real time: a short clip has played out well within the bound.
TEST_F(SdlSound, AOneShotEndsWithItsClipWhileTheMusicLoops) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    auto blip = ClipSynth::Tone({.Name = "blip", .Duration = 0.05f});
    backend.SetMusic(blip);
    backend.SetMusicPlaying(true);
    backend.PlayOneShot(blip, {}, 1);
    ASSERT_EQ(backend.PlayingOneShots(), 1);
    for (int i = 0; i < 500 && backend.PlayingOneShots() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(backend.PlayingOneShots(), 0) << "played out";
    EXPECT_TRUE(backend.IsMusicSounding()) << "starts over at its end";
}

TEST_F(SdlSound, BackendsCanFollowOneAnother) {
    for (int i = 0; i < 3; ++i) {
        SdlSoundBackend backend;
        backend.SetMusic(pop);
        backend.SetMusicPlaying(true);
        backend.PlayOneShot(pop, {}, 1);
        if (backend.IsOpen()) {
            EXPECT_TRUE(backend.IsMusicSounding());
        }
    }
}

// The ALSA driver on a machine without a sound card: the library's own complaints while SDL
// looks for a device never reach the terminal; the game's single warning (a log line) does.
TEST_F(SdlSound, TheAudioLibrariesPrintNothingWhileADeviceIsSought) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // No card's name: ALSA complains about it as it does on a machine without one.
    setenv("ALSA_CARD", "no-such-card", 1);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    LogCapture log;
    {
        SdlSoundBackend backend;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        if (!backend.IsOpen()) {
            EXPECT_EQ(log.Lines().size(), 1u) << "one warning of the game's own";
        }
    }
    unsetenv("ALSA_CARD");
    std::string printed(4096, '\0');
    std::rewind(captured);
    printed.resize(std::fread(printed.data(), 1, printed.size(), captured));
    std::fclose(captured);
    EXPECT_EQ(printed, "") << "printed while SDL looked for a sound device";
}

namespace {

// A short piece with a note ringing over the seam, at a rate of its own.
MusicDef SeamPiece(int rate) {
    MusicDef def{.Name = "seam", .Tempo = 240, .Beats = 2, .Peak = 0.8f, .SampleRate = rate};
    def.Voices = {{.Tone = {.Wave = Waveform::Triangle,
                            .Envelope = {.Attack = 0.01f, .Decay = 0.05f, .Sustain = 0.7f, .Release = 0.2f}}},
                  {.Tone = {.Wave = Waveform::Noise,
                            .Envelope = {.Attack = 0.001f, .Decay = 0.02f, .Sustain = 0.2f, .Release = 0.02f},
                            .Volume = 0.3f}}};
    def.Notes = {{.Midi = 64, .Start = 0, .Length = 0.5f},
                 {.Midi = 67, .Start = 0.5f, .Length = 0.5f},
                 {.Midi = 60, .Start = 1, .Length = 1, .Voice = 0},
                 {.Frequency = 5000, .Start = 1.5f, .Length = 0.1f, .Voice = 1}};
    return def;
}

// What the device hears of music through a run of the calls the game makes: the same
// listening for the whole loop held in memory and for the loop made as it plays.
std::vector<std::int16_t> Listen(const AudioClipPtr& music, const AudioClipPtr& other) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) return {};
    backend.TakeOverMixing();
    std::vector<std::int16_t> heard;
    const std::size_t buffer = 1024 * static_cast<std::size_t>(backend.DeviceChannels());
    auto hear = [&](int buffers) {
        for (int i = 0; i < buffers; ++i) {
            heard.resize(heard.size() + buffer);
            backend.MixNext(heard.data() + heard.size() - buffer, buffer);
        }
    };
    backend.SetMusic(music);
    hear(1); // not playing yet: silence
    backend.SetMusicVolume(0.45f);
    backend.SetMusicPlaying(true);
    hear(60); // over the seam more than once
    backend.SetMusicVolume(1);
    hear(5);
    backend.SetMusicVolume(0); // muted, and still going on
    hear(3);
    backend.SetMusicVolume(0.7f);
    hear(4);
    backend.SetMusicPlaying(false); // paused: silence, and resumed from the start
    hear(2);
    backend.SetMusicPlaying(true);
    hear(10);
    backend.SetMusic(other); // another piece from its start, then the first again
    hear(3);
    backend.SetMusic(music);
    hear(10);
    backend.SetMusic(nullptr);
    hear(2);
    return heard;
}

} // namespace

// At the device's rate the streamed music is mixed from its own samples: the device hears
// exactly what it hears of the loop held whole, through volume changes, muting, pausing,
// resuming and switching pieces.
TEST_F(SdlSound, StreamedMusicSoundsAsTheWholeLoop) {
    {
        SdlSoundBackend probe;
        if (!probe.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
        ASSERT_EQ(probe.DeviceRate(), 44100) << "the dummy device takes the rate asked for";
    }
    const MusicDef def = SeamPiece(44100);
    MusicDef otherDef = def;
    otherDef.Notes.resize(1);
    const std::vector<std::int16_t> whole = Listen(MusicSynth::Loop(def), MusicSynth::Loop(otherDef));
    const std::vector<std::int16_t> streamed = Listen(MusicSynth::Stream(def), MusicSynth::Stream(otherDef));
    ASSERT_EQ(streamed.size(), whole.size());
    std::size_t wrong = 0, sounding = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != 0) ++sounding;
        if (streamed[i] != whole[i] && wrong++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << streamed[i] << " streamed, " << whole[i] << " whole";
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(sounding, whole.size() / 2) << "the music was heard";
}

// At another rate SDL's resampler converts the stream as it plays, as it converts the whole
// loop once: the two agree within rounding (2 of 32767) but where the copy held whole wraps
// from its end to its start, which its conversion reached through silence; the stream goes on.
TEST_F(SdlSound, StreamedMusicAtAnotherRateIsResampledAsItPlays) {
    const MusicDef def = SeamPiece(22050);
    std::vector<std::int16_t> heard[2];
    std::size_t loopSamples = 0;
    int index = 0;
    for (const AudioClipPtr& music : {MusicSynth::Loop(def), MusicSynth::Stream(def)}) {
        SdlSoundBackend backend;
        if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
        backend.TakeOverMixing();
        backend.SetMusic(music);
        backend.SetMusicPlaying(true);
        const auto channels = static_cast<std::size_t>(backend.DeviceChannels());
        loopSamples = music->FrameCount() * static_cast<std::size_t>(backend.DeviceRate()) /
                      static_cast<std::size_t>(music->SampleRate()) * channels;
        std::vector<std::int16_t>& out = heard[index++];
        out.resize(loopSamples * 3 + 1000);
        for (std::size_t at = 0; at < out.size(); at += 1000)
            backend.MixNext(out.data() + at, std::min<std::size_t>(1000, out.size() - at));
    }
    const std::vector<std::int16_t>& whole = heard[0];
    const std::vector<std::int16_t>& streamed = heard[1];
    std::size_t wrong = 0, nearSeam = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (std::abs(streamed[i] - whole[i]) <= 2) continue;
        const std::size_t fromSeam = std::min(i % loopSamples, loopSamples - i % loopSamples);
        if (i + 64 >= loopSamples && fromSeam < 64) {
            ++nearSeam;
            continue;
        }
        if (wrong++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << streamed[i] << " streamed, " << whole[i] << " whole";
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(nearSeam, 0u) << "the copy held whole has a seam the stream does not";
}

TEST_F(SdlSound, AStreamedClipPlaysAsMusicOnly) {
    SdlSoundBackend backend;
    if (!backend.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    const AudioClipPtr music = MusicSynth::Stream(SeamPiece(44100));
    {
        LogCapture log;
        backend.PlayOneShot(music, {}, 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("'seam' is made as it plays"), std::string::npos);
    }
    EXPECT_EQ(backend.PlayingOneShots(), 0);
    EXPECT_EQ(backend.ConvertedClips(), 0u) << "nothing converted or copied";
    backend.SetMusic(music);
    backend.SetMusicPlaying(true);
    EXPECT_TRUE(backend.IsMusicSounding());
    EXPECT_EQ(backend.ConvertedClips(), 0u);
}
