/*
 * Checks the Sound facade, which hands out one shared backend through Sound::Backend() and takes
 * ownership of a new one through SetBackend. Passing null brings back the silent backend, which
 * plays nothing but remembers the music state. Most tests install a RecordingSoundBackend, make
 * calls on it directly or through the facade, then read back its lists. Because the installed
 * backend is shared state, the fixture resets it after each test. The last test pins the numeric
 * values of HapticPreset.
 */
#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"

using namespace Engine;

namespace {

class SoundFacade : public testing::Test {
protected:
    // Runs after the test body, so a backend installed by one test is not still in place for the
    // next.
    void TearDown() override { Sound::SetBackend(nullptr); }

    // The recorder stores a clip's name beside the clip, so the two clips need different names for
    // the order of calls to show.
    AudioClipPtr pop = ClipSynth::Tone({.Name = "pop", .Duration = 0.05f});
    AudioClipPtr coin = ClipSynth::Tone({.Name = "coin", .Duration = 0.05f});
};

// Says when it is destroyed and what Sound::Backend() was at that moment.
class WatchedBackend final : public ISoundBackend {
public:
    // Both references point at variables of the test, which must outlive this object because the
    // destructor writes to them. The test therefore has to replace this backend before its body
    // ends; leaving that to TearDown would be too late.
    WatchedBackend(bool& destroyed, ISoundBackend*& seenOnDestroy) : _destroyed(destroyed), _seen(seenOnDestroy) {}
    ~WatchedBackend() override {
        _destroyed = true;
        // Asks the facade from inside the destructor, which reveals the order of the swap: the new
        // backend's address appears here only if it was stored before this one was destroyed.
        _seen = &Sound::Backend();
    }
    void PlayOneShot(const AudioClipPtr&, const Vector3&, float) override {}
    void SetMusic(AudioClipPtr) override {}
    // The interface returns a reference, so an always-null member is needed for it to refer to; a
    // temporary would dangle.
    const AudioClipPtr& Music() const override { return _none; }
    void SetMusicPlaying(bool) override {}
    bool IsMusicPlaying() const override { return false; }
    void SetMusicVolume(float) override {}
    void Haptic(HapticPreset) override {}
    void Vibrate() override {}

private:
    bool& _destroyed;
    ISoundBackend*& _seen;
    AudioClipPtr _none;
};

} // namespace

TEST_F(SoundFacade, SilentBackendAnswersUntilOneIsInstalled) {
    ISoundBackend& silent = Sound::Backend();
    // The cast checks the concrete type, since the interface has nothing that tells a silent
    // backend from another.
    EXPECT_NE(dynamic_cast<SilentSoundBackend*>(&silent), nullptr);
    silent.PlayOneShot(pop, {1, 2, 3}, 1);
    // A null clip is accepted here as it is by the recorder, so callers need no check of their
    // own.
    silent.PlayOneShot(nullptr, {}, 1);
    silent.Haptic(HapticPreset::HeavyImpact);
    silent.Vibrate();
    // It keeps the music state so code that reads it back sees what it asked for.
    silent.SetMusic(coin);
    silent.SetMusicPlaying(true);
    EXPECT_EQ(silent.Music(), coin);
    EXPECT_TRUE(silent.IsMusicPlaying());
}

TEST_F(SoundFacade, ReplacingTheBackendDestroysTheOldOneAfterTheNewIsInPlace) {
    bool destroyed = false;
    ISoundBackend* seen = nullptr;
    Sound::SetBackend(std::make_unique<WatchedBackend>(destroyed, seen));
    EXPECT_FALSE(destroyed);
    // Install puts the recorder in place through the facade and returns a reference to it, while
    // the facade keeps ownership. This is the call that destroys the watched backend.
    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(seen, &recorder);
    EXPECT_EQ(&Sound::Backend(), &recorder);

    // The recorder is replaced here, so its reference must not be used after this line.
    Sound::SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<SilentSoundBackend*>(&Sound::Backend()), nullptr);
}

TEST_F(SoundFacade, RecorderSeesOneShotsInOrderWithTheirVolumes) {
    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    Sound::Backend().PlayOneShot(pop, {1, 2, 0}, 0.5f);
    Sound::Backend().PlayOneShot(nullptr, {}, 1); // plays nothing, so nothing is recorded
    Sound::Backend().PlayOneShot(coin, {0, -3, 4}, 1);
    Sound::Backend().PlayOneShot(pop, {}, 0.25f);
    // ASSERT stops the test here on a wrong count, as the lines below index into the list. Four
    // calls leave three records because the null clip is skipped.
    ASSERT_EQ(recorder.OneShots.size(), 3u);
    EXPECT_EQ(recorder.OneShots[0].ClipName, "pop");
    EXPECT_EQ(recorder.OneShots[0].Clip, pop);
    EXPECT_EQ(recorder.OneShots[0].Position, Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(recorder.OneShots[0].Volume, 0.5f);
    EXPECT_EQ(recorder.OneShots[1].ClipName, "coin");
    EXPECT_EQ(recorder.OneShots[1].Position, Vector3(0, -3, 4));
    EXPECT_FLOAT_EQ(recorder.OneShots[1].Volume, 1);
    EXPECT_EQ(recorder.OneShots[2].ClipName, "pop");
    EXPECT_FLOAT_EQ(recorder.OneShots[2].Volume, 0.25f);
}

TEST_F(SoundFacade, RecorderSeesMusicChanges) {
    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    EXPECT_FALSE(recorder.IsMusicPlaying());
    recorder.SetMusic(coin);
    recorder.SetMusicVolume(0.4f);
    recorder.SetMusicPlaying(true);
    // Repeated on purpose: the recorder logs each call, not each change of state, so true appears
    // twice in the list below.
    recorder.SetMusicPlaying(true);
    recorder.SetMusicVolume(3);
    recorder.SetMusicPlaying(false);
    recorder.SetMusic(nullptr);
    EXPECT_EQ(recorder.MusicClips, (std::vector<AudioClipPtr>{coin, nullptr}));
    EXPECT_EQ(recorder.MusicPlayingChanges, (std::vector<bool>{true, true, false}));
    // The list keeps the volume as it was asked for, 3 included, while MusicVolume holds the value
    // in effect, limited to 1.
    EXPECT_EQ(recorder.MusicVolumes, (std::vector<float>{0.4f, 3}));
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 1); // clamped
    EXPECT_FALSE(recorder.IsMusicPlaying());
    EXPECT_EQ(recorder.Music(), nullptr);
}

TEST_F(SoundFacade, RecorderSeesHapticsAndVibrations) {
    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    // None is among them to show that the recorder passes no judgement: a preset that asks for
    // nothing is still recorded, in its place in the order.
    const std::vector<HapticPreset> presets = {HapticPreset::Selection, HapticPreset::None, HapticPreset::SoftImpact,
                                               HapticPreset::Failure};
    for (HapticPreset p : presets) Sound::Backend().Haptic(p);
    Sound::Backend().Vibrate();
    Sound::Backend().Vibrate();
    EXPECT_EQ(recorder.Haptics, presets);
    EXPECT_EQ(recorder.Vibrations, 2);
}

TEST_F(SoundFacade, ClearForgetsRecordsButKeepsTheMusicState) {
    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    recorder.PlayOneShot(pop, {}, 1);
    recorder.SetMusic(coin);
    recorder.SetMusicPlaying(true);
    recorder.SetMusicVolume(0.5f);
    recorder.Haptic(HapticPreset::Success);
    recorder.Vibrate();
    // Clear empties the lists and the vibration count but leaves the current clip, playing flag
    // and volume alone. A test can thus set music going, clear, and then look only at what
    // follows.
    recorder.Clear();
    EXPECT_TRUE(recorder.OneShots.empty());
    EXPECT_TRUE(recorder.MusicClips.empty());
    EXPECT_TRUE(recorder.MusicPlayingChanges.empty());
    EXPECT_TRUE(recorder.MusicVolumes.empty());
    EXPECT_TRUE(recorder.Haptics.empty());
    EXPECT_EQ(recorder.Vibrations, 0);
    EXPECT_EQ(recorder.Music(), coin);
    EXPECT_TRUE(recorder.IsMusicPlaying());
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.5f);
}

// Authored sound records store these numbers, so they must never shift.
TEST(HapticPresetNumbers, MatchTheStoredValues) {
    struct Case {
        HapticPreset preset;
        int number;
    };
    // None sits at -1, outside the run from 0 to 8. A preset inserted in the middle of the enum
    // without a number of its own would shift those after it and fail here.
    for (Case c : {Case{HapticPreset::None, -1}, Case{HapticPreset::Selection, 0}, Case{HapticPreset::Success, 1},
                   Case{HapticPreset::Warning, 2}, Case{HapticPreset::Failure, 3}, Case{HapticPreset::LightImpact, 4},
                   Case{HapticPreset::MediumImpact, 5}, Case{HapticPreset::HeavyImpact, 6},
                   Case{HapticPreset::RigidImpact, 7}, Case{HapticPreset::SoftImpact, 8}}) {
        EXPECT_EQ(static_cast<int>(c.preset), c.number);
    }
}
