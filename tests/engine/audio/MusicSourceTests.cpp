/*
 * Checks how music sources share the single music track of the sound backend, with a recorder
 * standing in for real playback. Tests build a scene through the fixture, enable, activate, change
 * or destroy sources, and read back what reached the recorder. Its current state (clip, volume,
 * playing) shows the outcome, while its lists show which calls were made, so several tests clear
 * it first to see just the calls of the step that follows.
 */
#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Scene.h"

using namespace Engine;

namespace {

class MusicSourceTest : public testing::Test {
protected:
    // Runs before the fixture's fields are destroyed, so the scene and its sources go away with
    // the recorder already taken out.
    void TearDown() override { Sound::SetBackend(nullptr); }

    // A scene with one music source on node "Music", playing clip at volume.
    MusicSource& Build(AudioClipPtr clip, float volume = 1, bool active = true) {
        // The callback sets source, so it may be dereferenced only once the scene is built. The
        // active state is set before the component is added, which lets a test start with a source
        // that has never been active.
        scene.emplace("Test", [this, clip, volume, active](Scene& s) {
            Node& node = s.CreateNode("Music");
            node.SetActive(active);
            // Clip and volume are filled in by the callback, not through the setters, so they are
            // the source's starting values when it is first enabled.
            source = node.AddComponentWith<MusicSource>([&](MusicSource& m) {
                m._clip = clip;
                m._volume = volume;
            });
        });
        scene->Build();
        return *source;
    }

    RecordingSoundBackend& recorder = RecordingSoundBackend::Install();
    AudioClipPtr theme = ClipSynth::Tone({.Name = "theme", .Duration = 0.1f});
    AudioClipPtr boss = ClipSynth::Tone({.Name = "boss", .Duration = 0.1f});
    std::optional<Scene> scene;
    MusicSource* source = nullptr;
};

} // namespace

TEST_F(MusicSourceTest, PlaysItsClipWhileEnabled) {
    MusicSource& music = Build(theme, 0.6f);
    EXPECT_EQ(recorder.Music(), theme);
    EXPECT_TRUE(recorder.IsMusicPlaying());
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.6f);
    EXPECT_TRUE(music.IsPlaying());

    music.SetEnabled(false);
    EXPECT_FALSE(recorder.IsMusicPlaying());
    EXPECT_FALSE(music.IsPlaying());

    recorder.Clear();
    music.SetEnabled(true);
    // Exactly one start and no stop before it: the track was already silent.
    EXPECT_EQ(recorder.MusicPlayingChanges, (std::vector<bool>{true}));
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(MusicSourceTest, EnablingASourceOfTheClipAlreadyPlayingStartsItAgain) {
    Build(theme);
    recorder.Clear();
    Node& other = scene->CreateNode("Again");
    MusicSource& again = *other.AddComponentWith<MusicSource>([&](MusicSource& m) { m._clip = theme; });
    // The stop before the start is what shows a restart; the playing flag alone would look the
    // same if the second source had just joined in.
    EXPECT_EQ(recorder.MusicPlayingChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(again.IsPlaying());
}

TEST_F(MusicSourceTest, FollowsTheNodesActiveStateAndDestruction) {
    MusicSource& music = Build(theme);
    Node& node = music.GetNode();
    node.SetActive(false);
    EXPECT_FALSE(recorder.IsMusicPlaying());
    node.SetActive(true);
    EXPECT_TRUE(recorder.IsMusicPlaying());
    scene->Destroy(&node);
    // The check waits for a tick, so the test makes no promise that the music stops inside Destroy
    // itself.
    scene->Tick(0.02f);
    EXPECT_FALSE(recorder.IsMusicPlaying());
}

TEST_F(MusicSourceTest, StaysSilentOnAnInactiveNodeUntilItIsActivated) {
    MusicSource& music = Build(theme, 1, false);
    EXPECT_FALSE(recorder.IsMusicPlaying());
    // Stronger than not playing: no start or stop was sent at all.
    EXPECT_TRUE(recorder.MusicPlayingChanges.empty());
    music.GetNode().SetActive(true);
    EXPECT_TRUE(recorder.IsMusicPlaying());
    EXPECT_EQ(recorder.Music(), theme);
}

TEST_F(MusicSourceTest, OnlyTheSourceThatOwnsTheTrackStopsOrChangesIt) {
    MusicSource& first = Build(theme);
    Node& other = scene->CreateNode("Boss");
    MusicSource& second = *other.AddComponentWith<MusicSource>([&](MusicSource& m) { m._clip = boss; });
    EXPECT_EQ(recorder.Music(), boss);
    // The first source is still enabled here. Playing means owning the track, and the source
    // enabled last takes it.
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());

    // The first source no longer owns the track: it neither changes nor stops it.
    auto calm = ClipSynth::Tone({.Name = "calm", .Duration = 0.1f});
    recorder.Clear();
    first.SetVolume(0.1f);
    first.SetClip(calm);
    first.SetEnabled(false);
    EXPECT_TRUE(recorder.MusicClips.empty());
    EXPECT_TRUE(recorder.MusicVolumes.empty());
    EXPECT_TRUE(recorder.MusicPlayingChanges.empty());
    EXPECT_EQ(recorder.Music(), boss);

    // The owner taking its clip away stops the track; the other source can then take it.
    second.SetClip(nullptr);
    EXPECT_FALSE(recorder.IsMusicPlaying());
    first.SetEnabled(true);
    EXPECT_EQ(recorder.Music(), calm);
    // The clip and volume set while another source owned the track were kept: it comes back with
    // calm at 0.1, not theme at 1.
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.1f);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(MusicSourceTest, ASourceWithoutAClipLeavesTheMusicAlone) {
    Build(theme);
    recorder.Clear();
    Node& node = scene->CreateNode("Empty");
    MusicSource& empty = *node.AddComponent<MusicSource>();
    empty.SetEnabled(false);
    EXPECT_TRUE(recorder.MusicClips.empty());
    EXPECT_TRUE(recorder.MusicPlayingChanges.empty());
    EXPECT_EQ(recorder.Music(), theme);
    EXPECT_TRUE(recorder.IsMusicPlaying());
}

TEST_F(MusicSourceTest, ClipAndVolumeChangesApplyWhilePlaying) {
    MusicSource& music = Build(theme, 0.5f);
    music.SetVolume(0.2f);
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.2f);
    music.SetClip(boss);
    EXPECT_EQ(recorder.Music(), boss);
    EXPECT_TRUE(recorder.IsMusicPlaying());
    // Changing the clip keeps the volume set before it.
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.2f);

    music.SetEnabled(false);
    music.SetClip(theme);
    music.SetVolume(0.9f);
    EXPECT_EQ(recorder.Music(), boss); // disabled: kept for the next enable
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.2f);
    music.SetEnabled(true);
    EXPECT_EQ(recorder.Music(), theme);
    EXPECT_FLOAT_EQ(recorder.MusicVolume, 0.9f);
}

TEST_F(MusicSourceTest, ACopyCarriesTheClipAndVolume) {
    MusicSource& music = Build(theme, 0.3f);
    auto copy = music.Clone();
    // The clone is never put in a scene, so its fields are read directly instead of through the
    // recorder.
    auto* copied = dynamic_cast<MusicSource*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->_clip, theme);
    EXPECT_FLOAT_EQ(copied->_volume, 0.3f);
}
