/*
 * Checks how sound effects, button haptics and background music obey the three settings switches,
 * through the static calls on Audio and through presses on the switches themselves. A test fills
 * in an AudioScene, calls Build, then acts and reads what the environment recorded, the stored
 * settings keys and the music source. The settings, the recorder and Audio::Instance are shared
 * state, so each test declares its GameTestEnvironment before the scene, and the scene is
 * destroyed first. Stored values must be set before Build, because the switches read them as they
 * are created.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/PointerEventData.h"
#include "game/presentation/Audio.h"
#include "game/presentation/SettingButton.h"
#include "tests/support/GameTestEnvironment.h"

using Engine::HapticPreset;
using Master::Audio;
using Master::SimpleSound;
using Vantorel::Scripts::Setting;
using Vantorel::Scripts::SettingButton;

namespace {

// Recorded one-shots are told apart by clip name, so the eighty samples can all hold the same
// level.
Engine::AudioClipPtr Clip(const char* name) {
    return Engine::AudioClip::Create(name, 8000, 1, std::vector<float>(80, 0.1f));
}

// A scene with an Audio, its music source and whichever switches a test asks for.
struct AudioScene {
    // Which switches exist, and their default values.
    std::optional<bool> music, sound, haptics;
    // Whether the switches' nodes come before the audio node (the switches then wake first).
    bool switchesFirst = false;
    // The volume and haptic differ from those the tests pass to PlaySound, so a mix-up of the two
    // records would show.
    SimpleSound buttonSound{.Haptic = HapticPreset::LightImpact, .Clip = Clip("button"), .Volume = 0.5f};

    // Owns every node and component; the raw pointers below are filled in by the builder and die
    // with it.
    std::unique_ptr<Engine::Scene> scene;
    Audio* audio = nullptr;
    Engine::MusicSource* musicSource = nullptr;
    SettingButton* musicButton = nullptr;
    SettingButton* soundButton = nullptr;
    SettingButton* hapticsButton = nullptr;
    // One entry for each change event of the music switch, starting with the one raised at
    // creation. A reload does not clear it.
    std::vector<bool> musicLooks;

    void Build() {
        // The scene runs this builder again on a reload, which points the members at the new
        // components. It captures this, so the AudioScene must stay in place for as long as the
        // scene lives.
        scene = std::make_unique<Engine::Scene>("Audio", [this](Engine::Scene& s) {
            auto makeSwitch = [&](Setting setting, std::optional<bool> value) -> SettingButton* {
                // An empty option creates no node at all, and Audio is then handed a null pointer
                // for that switch.
                if (!value) return nullptr;
                return s.CreateNode(std::string(Vantorel::Scripts::SettingName(setting)))
                    .AddComponentWith<SettingButton>([&](SettingButton& b) {
                        b._setting = setting;
                        b._defaultValue = *value;
                        // The listener is attached during setup, before the switch wakes, so the
                        // look shown at creation is recorded too: a default of true with no stored
                        // key gives {true} straight after Build.
                        if (setting == Setting::Music)
                            b._onChange.AddListener([this](bool on) { musicLooks.push_back(on); });
                    });
            };
            // Components wake in node order: by default the audio node comes first, so Audio
            // wakes before the switches; the music must end in the stored state either way.
            auto makeSwitches = [&] {
                musicButton = makeSwitch(Setting::Music, music);
                soundButton = makeSwitch(Setting::Sound, sound);
                hapticsButton = makeSwitch(Setting::Haptics, haptics);
            };
            if (switchesFirst) makeSwitches();
            // The position of this node among the others decides the waking order. The Audio
            // component itself is added last, because its fields need the switches and the music
            // source to exist already.
            Engine::Node& node = s.CreateNode("Audio");
            node.SetPosition({1, 2, 0});
            Engine::Node& musicNode = s.CreateNode("Music player");
            musicSource =
                musicNode.AddComponentWith<Engine::MusicSource>([](Engine::MusicSource& m) { m._clip = Clip("loop"); });
            if (!switchesFirst) makeSwitches();
            audio = node.AddComponentWith<Audio>([this](Audio& a) {
                a._musicButton = musicButton;
                a._soundButton = soundButton;
                a._hapticsButton = hapticsButton;
                a._musicPlayer = musicSource;
                a._buttonSound = buttonSound;
            });
        });
        scene->Build();
    }
};

// The switch states a row of the table can ask for.
enum class Switch { Missing, On, Off };

// One row of the table: the two switch states and the sound record go in, and heard and vibrates
// say what must come out.
struct PlayCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Switch sound;
    Switch haptics;
    HapticPreset haptic;
    bool hasClip;
    bool heard;
    bool vibrates;
};

class AudioPlay : public testing::TestWithParam<PlayCase> {};

// Sound and haptics are gated separately: each needs its own switch to be on or missing, and
// something to play. With sound Off, haptics On, HeavyImpact and a clip, no one-shot is recorded
// but one haptic is.
TEST_P(AudioPlay, GatesSoundAndHaptics) {
    const PlayCase c = GetParam();
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    // Turns the three states into the scene's option: Missing becomes an empty option, so no
    // switch is created, which is not the same as a switch that is off.
    auto state = [](Switch s) -> std::optional<bool> {
        if (s == Switch::Missing) return std::nullopt;
        return s == Switch::On;
    };
    a.sound = state(c.sound);
    a.haptics = state(c.haptics);
    a.Build();
    // Drops whatever building the scene recorded, so the counts below belong to the one PlaySound
    // call.
    env.Sound().Clear();
    const SimpleSound sound{.Haptic = c.haptic, .Clip = c.hasClip ? Clip("pop") : nullptr, .Volume = 0.75f};
    Audio::PlaySound(sound);
    // Must stop the test on a mismatch, since the lines below index the first element.
    ASSERT_EQ(env.Sound().OneShots.size(), c.heard ? 1u : 0u);
    if (c.heard) {
        EXPECT_EQ(env.Sound().OneShots[0].ClipName, "pop");
        EXPECT_FLOAT_EQ(env.Sound().OneShots[0].Volume, 0.75f);
        // At the audio node's world position.
        EXPECT_FLOAT_EQ(env.Sound().OneShots[0].Position.x, 1);
        EXPECT_FLOAT_EQ(env.Sound().OneShots[0].Position.y, 2);
    }
    if (c.vibrates) {
        ASSERT_EQ(env.Sound().Haptics.size(), 1u);
        EXPECT_EQ(env.Sound().Haptics[0], c.haptic);
    } else {
        EXPECT_TRUE(env.Sound().Haptics.empty());
    }
    // Plain device vibrations are counted apart from presets. PlaySound leaves them at zero even
    // without a haptics switch, where PlayHaptics would use one.
    EXPECT_EQ(env.Sound().Vibrations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioPlay,
    testing::Values(
        PlayCase{"everything_on", Switch::On, Switch::On, HapticPreset::Success, true, true, true},
        // The haptic plays even when sound effects are off.
        PlayCase{"sound_off_haptics_on", Switch::Off, Switch::On, HapticPreset::HeavyImpact, true, false, true},
        PlayCase{"sound_on_haptics_off_no_haptic_no_clip", Switch::On, Switch::Off, HapticPreset::None, false, false,
                 false},
        PlayCase{"haptics_off", Switch::On, Switch::Off, HapticPreset::Warning, true, true, false},
        // A record without a clip only vibrates.
        PlayCase{"no_clip", Switch::On, Switch::On, HapticPreset::Selection, false, false, true},
        // Missing switches let everything through.
        PlayCase{"no_switches", Switch::Missing, Switch::Missing, HapticPreset::SoftImpact, true, true, true},
        PlayCase{"no_sound_switch_haptics_off", Switch::Missing, Switch::Off, HapticPreset::Failure, true, true, false},
        PlayCase{"no_haptic", Switch::Missing, Switch::Missing, HapticPreset::None, true, true, false}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// No scene is built, so there is no instance, and each static call must return quietly without
// recording anything.
TEST(AudioStatics, DoNothingWithoutAnInstance) {
    TestSupport::GameTestEnvironment env;
    ASSERT_EQ(Audio::Instance, nullptr);
    Audio::PlaySound({.Haptic = HapticPreset::Success, .Clip = Clip("pop"), .Volume = 1});
    Audio::PressButton();
    Audio::CheckMusic();
    EXPECT_TRUE(env.Sound().OneShots.empty());
    EXPECT_TRUE(env.Sound().Haptics.empty());
}

// The scene outlives the audio node here. One tick after Destroy the static pointer must be null
// again, and a button press must behave as if no Audio had ever existed. The scene's own audio
// pointer is stale from then on.
TEST(AudioStatics, ADestroyedInstanceCountsAsMissing) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.Build();
    ASSERT_EQ(Audio::Instance, a.audio);
    a.scene->Destroy(&a.audio->GetNode());
    a.scene->Tick(0.016f);
    EXPECT_EQ(Audio::Instance, nullptr);
    env.Sound().Clear();
    Audio::PressButton();
    EXPECT_TRUE(env.Sound().OneShots.empty());
}

// PlayHaptics has three outcomes: switch on plays one Selection preset, switch off does nothing,
// and no switch falls back to one plain device vibration. The success flag changes none of them.
TEST(AudioHapticsFlag, FollowsTheSwitchOrVibratesTheDevice) {
    struct Case {
        std::optional<bool> haptics;
        size_t presets;
        int vibrations;
    };
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 0}, Case{std::nullopt, 0, 1}}) {
        TestSupport::GameTestEnvironment env;
        AudioScene a;
        a.haptics = c.haptics;
        a.Build();
        for (bool success : {true, false}) {
            // Cleared for each call, so that the expected counts are per call and not summed over
            // both flags.
            env.Sound().Clear();
            a.audio->PlayHaptics(success);
            ASSERT_EQ(env.Sound().Haptics.size(), c.presets);
            if (c.presets) {
                EXPECT_EQ(env.Sound().Haptics[0], HapticPreset::Selection);
            }
            EXPECT_EQ(env.Sound().Vibrations, c.vibrations);
        }
    }
}

// Reading a default must not write it: as long as the player has pressed nothing, no key exists
// and a changed default would still take effect.
TEST(SettingSwitch, FirstStartTakesTheDefaultAndStoresNothing) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.music = true;
    a.sound = false;
    a.haptics = true;
    a.Build();
    EXPECT_TRUE(a.musicButton->IsEnabled());
    EXPECT_FALSE(a.soundButton->IsEnabled());
    EXPECT_TRUE(a.hapticsButton->IsEnabled());
    for (const char* key : {"Music", "Sound", "Haptics"}) EXPECT_FALSE(Engine::Settings::HasKey(key)) << key;
    // The music followed the default at creation, and the switch showed its look.
    EXPECT_TRUE(a.musicSource->Enabled());
    EXPECT_EQ(a.musicLooks, std::vector<bool>{true});
}

// Only a stored 1 means on. The stored 2 also beats the default of true, so the button press makes
// no sound.
TEST(SettingSwitch, StoredValueOtherThanOneReadsAsOff) {
    TestSupport::GameTestEnvironment env;
    Engine::Settings::SetInt("Sound", 2);
    AudioScene a;
    a.sound = true;
    a.Build();
    EXPECT_FALSE(a.soundButton->IsEnabled());
    env.Sound().Clear();
    Audio::PressButton();
    EXPECT_TRUE(env.Sound().OneShots.empty());
}

// The switch changes its state before it asks for the button sound, so the sound is judged by the
// new state. From on, the press stores 0 and stays silent; the next stores 1 and is heard.
TEST(SettingSwitch, SoundSwitchPressIsSilentGoingOffAndHeardGoingOn) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.sound = true;
    a.Build();
    env.Sound().Clear();
    a.soundButton->OnPointerDown(Engine::PointerEventData{});
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(Engine::Settings::GetInt("Sound", -1), 0);
    EXPECT_TRUE(env.Sound().OneShots.empty());
    // The button's haptic still plays: no haptics switch here.
    EXPECT_EQ(env.Sound().Haptics, std::vector<HapticPreset>{HapticPreset::LightImpact});

    env.Sound().Clear();
    a.soundButton->OnClick();
    EXPECT_EQ(Engine::Settings::GetInt("Sound", -1), 1);
    ASSERT_EQ(env.Sound().OneShots.size(), 1u);
    EXPECT_EQ(env.Sound().OneShots[0].ClipName, "button");
}

// The same order holds for haptics: switching on is felt at once, and switching off is not.
TEST(SettingSwitch, HapticsSwitchOnVibratesWithTheButtonSound) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.haptics = false;
    a.Build();
    env.Sound().Clear();
    a.hapticsButton->OnClick();
    EXPECT_TRUE(a.hapticsButton->IsEnabled());
    EXPECT_EQ(env.Sound().Haptics, std::vector<HapticPreset>{HapticPreset::LightImpact});
    env.Sound().Clear();
    a.hapticsButton->OnClick();
    EXPECT_TRUE(env.Sound().Haptics.empty());
}

// No tick runs between a click and its checks, so the music must start and stop within the click
// itself. The three looks are the one from creation and one for each click.
TEST(SettingSwitch, MusicSwitchTogglesTheKeyAndTheMusicAtOnce) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.music = false;
    a.Build();
    EXPECT_FALSE(a.musicSource->Enabled());
    a.musicButton->OnClick();
    EXPECT_EQ(Engine::Settings::GetInt("Music", -1), 1);
    EXPECT_TRUE(a.musicSource->Enabled());
    EXPECT_TRUE(env.Sound().IsMusicPlaying());
    a.musicButton->OnClick();
    EXPECT_EQ(Engine::Settings::GetInt("Music", -1), 0);
    EXPECT_FALSE(a.musicSource->Enabled());
    EXPECT_FALSE(env.Sound().IsMusicPlaying());
    EXPECT_EQ(a.musicLooks, (std::vector<bool>{false, true, false}));
}

// Only the music switch sets the music source; the other switches leave it as it stands.
TEST(SettingSwitch, OnlyTheMusicSwitchTouchesTheMusic) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.music = false;
    a.sound = true;
    a.haptics = true;
    a.Build();
    ASSERT_FALSE(a.musicSource->Enabled());
    // Something else started the music: pressing the other switches does not stop it.
    a.musicSource->SetEnabled(true);
    a.soundButton->OnClick();
    a.hapticsButton->OnClick();
    // Takes the direct setter as well as the click path, to show that neither reaches the music.
    a.soundButton->SetEnabled(true);
    EXPECT_TRUE(a.musicSource->Enabled());
    // The music switch was already off, yet setting it off again must still be applied to the
    // source; skipping an unchanged value would leave the music running.
    a.musicButton->SetEnabled(false);
    EXPECT_FALSE(a.musicSource->Enabled()) << "the music switch follows its stored value";
}

// Starts from a stored 1, stores 0 with a click, then reloads. The result must come from the key,
// not from the state of the old components.
TEST(SettingSwitch, MusicEndsInTheStoredStateAfterAReload) {
    TestSupport::GameTestEnvironment env;
    Engine::Settings::SetInt("Music", 1);
    AudioScene a;
    a.music = false; // the stored value wins over the default
    a.Build();
    EXPECT_TRUE(a.musicSource->Enabled());
    a.musicButton->OnClick();
    // The reload is carried out during the tick, after which musicSource points at the new source.
    a.scene->RequestReload();
    a.scene->Tick(0.016f);
    // The builder made new components; the stored off state holds.
    EXPECT_FALSE(a.musicSource->Enabled());
    EXPECT_FALSE(env.Sound().IsMusicPlaying());
}

// Stored values are tried in both waking orders. The rows without a stored value wake the switches
// first; the other order is covered by the first-start test.
TEST(SettingSwitch, MusicFollowsTheStoredValueWhicheverWakesFirst) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool switchesFirst;
        bool playing;
    };
    for (const Case c :
         {Case{1, false, false, true}, Case{1, false, true, true}, Case{0, true, false, false},
          Case{0, true, true, false}, Case{std::nullopt, true, true, true}, Case{std::nullopt, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? *c.stored : -1) << ", switches first "
                                        << c.switchesFirst);
        TestSupport::GameTestEnvironment env;
        if (c.stored) Engine::Settings::SetInt("Music", *c.stored);
        AudioScene a;
        a.music = c.defaultValue;
        a.switchesFirst = c.switchesFirst;
        a.Build();
        EXPECT_EQ(a.musicSource->Enabled(), c.playing);
        a.scene->Tick(0.016f);
        EXPECT_EQ(env.Sound().IsMusicPlaying(), c.playing);
        // Exactly one look, even after a tick: waking Audio and the switch together must not raise
        // the change event twice.
        EXPECT_EQ(a.musicLooks, std::vector<bool>{c.playing});
    }
}

// Music differs from sound and haptics here: a missing switch means off, not let through, and
// calling CheckMusic again does not change that.
TEST(AudioMusic, NoMusicSwitchKeepsTheMusicOff) {
    TestSupport::GameTestEnvironment env;
    AudioScene a;
    a.Build();
    EXPECT_FALSE(a.musicSource->Enabled());
    Audio::CheckMusic();
    EXPECT_FALSE(a.musicSource->Enabled());
}

} // namespace
