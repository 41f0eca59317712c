#include <gtest/gtest.h>

#include <vector>

#include "app/scene/GameSounds.h"
#include "engine/audio/MusicSynth.h"

// The game's music is made as it plays and holds none of its loop, yet plays the loop mixed
// whole sample for sample: four bars at 112 beats a minute, 22050 frames a second, looping
// at the same frame, over the seam and on.
TEST(GameMusic, StreamsTheWholeLoopSampleForSample) {
    const Engine::AudioClipPtr music = GameSounds::MakeMusic();
    const Engine::AudioClipPtr whole = Engine::MusicSynth::Loop(GameSounds::MusicPiece());
    ASSERT_TRUE(music->IsStreamed());
    EXPECT_TRUE(music->Samples().empty());
    EXPECT_EQ(music->SampleRate(), 22050);
    EXPECT_EQ(music->Channels(), 1);
    EXPECT_EQ(music->FrameCount(), 189000u) << "16 beats at 112 a minute";
    ASSERT_EQ(whole->FrameCount(), music->FrameCount());

    const std::vector<float>& loop = whole->Samples();
    auto stream = music->OpenStream();
    std::vector<float> piece(1024);
    std::size_t wrong = 0;
    // The device's thread pulls 512 frames at a time; two loops and a bit.
    for (std::size_t at = 0; at < 2 * loop.size() + 5000; at += 512) {
        stream->Read(piece.data(), 512);
        for (std::size_t i = 0; i < 512; ++i)
            if (piece[i] != loop[(at + i) % loop.size()] && wrong++ < 5)
                ADD_FAILURE() << "frame " << at + i << ": " << piece[i] << " streamed, "
                              << loop[(at + i) % loop.size()];
    }
    EXPECT_EQ(wrong, 0u);
}

// The effects are kept as 16-bit levels, half the memory of float samples, and each sounds.
TEST(GameEffects, AreKeptAsSixteenBitLevels) {
    const GameSounds& s = GameSounds::Get();
    for (const Engine::AudioClipPtr& clip : {s.Button, s.Shoot, s.Cancel, s.Land, s.Fall, s.Pop, s.Goal, s.Complete,
                                             s.Coin, s.Star, s.Diamond, s.Slider, s.Division, s.RankUp, s.NewLevel}) {
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->IsCompact()) << clip->Name();
        EXPECT_TRUE(clip->Samples().empty()) << clip->Name();
        EXPECT_EQ(clip->Levels().size(), clip->FrameCount()) << clip->Name() << " is mono";
        EXPECT_GT(clip->Peak(), 0.1f) << clip->Name();
    }
}
