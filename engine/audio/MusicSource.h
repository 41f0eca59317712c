#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

/// Plays its clip as the looping background music while it is enabled and its node is active:
/// enabling starts the music from the beginning, disabling (or deactivating, or destroying)
/// stops it. There is one music track; the last source enabled with a clip owns it, and a
/// source that does not own it leaves the track alone.
class MusicSource : public Behaviour<MusicSource> {
public:
    /// Authored: the looping clip (none: nothing plays).
    AudioClipPtr _clip;
    /// Authored: music volume 0..1.
    float _volume = 1;

    void OnEnable() override;
    void OnDisable() override;

    /// Replaces the clip; while this source owns the music (or none plays) the new clip starts
    /// at once, and no clip stops it.
    void SetClip(AudioClipPtr clip);
    /// Changes the volume (0..1); while playing, at once.
    void SetVolume(float volume);
    /// Whether this source is live and its clip is the music playing now.
    bool IsPlaying() const;

private:
    bool OwnsMusic() const;
};

} // namespace Engine
