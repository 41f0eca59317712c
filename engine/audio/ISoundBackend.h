#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HapticPreset.h"
#include "engine/core/Math.h"

namespace Engine {

/// What the platform does with sound: one-shot effects, one looping music track, haptic
/// presets and plain vibration. Installed through `Sound::SetBackend`; every call is made on
/// the main thread, never throws, and a backend without a device simply stays silent.
class ISoundBackend {
public:
    virtual ~ISoundBackend() = default;

    /// Plays clip once from the start at volume (0..1, clamped), at worldPosition in world units.
    /// Any number of one-shots may sound at once; nothing queues or cancels them. A null clip
    /// does nothing.
    virtual void PlayOneShot(const AudioClipPtr& clip, const Vector3& worldPosition, float volume) = 0;

    /// Chooses the looping music clip (null for none). When music is playing and the clip
    /// differs, the new one starts from its beginning at once.
    virtual void SetMusic(AudioClipPtr clip) = 0;
    /// The current music clip, or null.
    virtual const AudioClipPtr& Music() const = 0;
    /// Starts the music from its beginning (true) or stops it (false); repeating the current
    /// state changes nothing.
    virtual void SetMusicPlaying(bool playing) = 0;
    /// Whether music was last asked to play.
    virtual bool IsMusicPlaying() const = 0;
    /// Music volume 0..1 (clamped); takes effect at once, also while playing.
    virtual void SetMusicVolume(float volume) = 0;

    /// Plays a vibration pattern; `HapticPreset::None` does nothing.
    virtual void Haptic(HapticPreset preset) = 0;
    /// The device's plain vibration.
    virtual void Vibrate() = 0;
};

} // namespace Engine
