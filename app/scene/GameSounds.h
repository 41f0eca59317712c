#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSynth.h"

/// The game's sound effects and music, synthesised in code (no sound files).
struct GameSounds {
    Engine::AudioClipPtr Button;   ///< a soft click
    Engine::AudioClipPtr Shoot;    ///< a rising zip
    Engine::AudioClipPtr Cancel;   ///< a falling blip
    Engine::AudioClipPtr Land;     ///< a shape snapping onto the board
    Engine::AudioClipPtr Fall;     ///< bubbles dropping away
    Engine::AudioClipPtr Pop;      ///< one bubble popping
    Engine::AudioClipPtr Goal;     ///< one goal reached
    Engine::AudioClipPtr Complete; ///< every goal reached
    Engine::AudioClipPtr Coin;     ///< a coin arriving at its counter
    Engine::AudioClipPtr Star;     ///< a star arriving at its counter
    Engine::AudioClipPtr Diamond;  ///< a diamond arriving at its counter
    Engine::AudioClipPtr Slider;   ///< the XP bar filling
    Engine::AudioClipPtr Division; ///< a division reached
    Engine::AudioClipPtr RankUp;   ///< a rank reached
    Engine::AudioClipPtr NewLevel; ///< the start screen of a level just reached

    /// The effects, made on the first call (a few milliseconds) and kept for the program's life as
    /// 16-bit levels (`AudioClip::Compact`).
    static const GameSounds& Get();

    /// The looping background music: about 9 seconds, mono, made as it plays (a streamed clip:
    /// only the notes sounding are held). Making it costs one pass over the loop, a few
    /// milliseconds, so the desktop game makes it after its first frame.
    static Engine::AudioClipPtr MakeMusic();
    /// The piece the music plays.
    static Engine::MusicDef MusicPiece();
    /// The music the scene's music source takes when it is built (null until set).
    static const Engine::AudioClipPtr& Music();
    static void SetMusic(Engine::AudioClipPtr clip);
};
