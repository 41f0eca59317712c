#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/HapticPreset.h"

namespace Master {

/// An authored sound: one clip at a volume, paired with a haptic preset. Embedded in the
/// component that owns it and played through `Audio::PlaySound`.
struct SimpleSound {
    /// The vibration played with the sound; `None` for none.
    Engine::HapticPreset Haptic = Engine::HapticPreset::None;
    /// The one clip of this sound; null: the sound only vibrates.
    Engine::AudioClipPtr Clip;
    /// Playback volume, 0 to 1.
    float Volume = 0;
};

} // namespace Master
