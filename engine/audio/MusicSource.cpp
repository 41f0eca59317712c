#include "engine/audio/MusicSource.h"

#include "engine/audio/Sound.h"

namespace Engine {

bool MusicSource::OwnsMusic() const {
    const ISoundBackend& backend = Sound::Backend();
    return _clip && backend.IsMusicPlaying() && backend.Music() == _clip;
}

void MusicSource::OnEnable() {
    // A source without a clip has nothing to play and leaves another source's music alone.
    if (!_clip) return;
    ISoundBackend& backend = Sound::Backend();
    // A newly enabled source starts from the beginning, even when its clip is already playing.
    if (backend.IsMusicPlaying() && backend.Music() == _clip) backend.SetMusicPlaying(false);
    backend.SetMusicVolume(_volume);
    backend.SetMusic(_clip);
    backend.SetMusicPlaying(true);
}

void MusicSource::OnDisable() {
    if (OwnsMusic()) Sound::Backend().SetMusicPlaying(false);
}

void MusicSource::SetClip(AudioClipPtr clip) {
    const bool live = IsActiveAndEnabled();
    const bool owned = live && OwnsMusic();
    const bool idle = !Sound::Backend().IsMusicPlaying();
    _clip = std::move(clip);
    if (!live) return;
    if (owned && !_clip) {
        Sound::Backend().SetMusicPlaying(false);
        return;
    }
    // Only the source that owns the track may change it; another source's music plays on.
    if (owned || idle) OnEnable();
}

void MusicSource::SetVolume(float volume) {
    _volume = volume;
    if (OwnsMusic()) Sound::Backend().SetMusicVolume(_volume);
}

bool MusicSource::IsPlaying() const { return IsActiveAndEnabled() && OwnsMusic(); }

} // namespace Engine
