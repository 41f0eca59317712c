#include "engine/audio/Sound.h"

namespace Engine {
namespace {

std::unique_ptr<ISoundBackend>& Installed() {
    // Built on first use so no static initialisation order matters.
    static std::unique_ptr<ISoundBackend> backend = std::make_unique<SilentSoundBackend>();
    return backend;
}

} // namespace

void Sound::SetBackend(std::unique_ptr<ISoundBackend> backend) {
    if (!backend) backend = std::make_unique<SilentSoundBackend>();
    // The old backend is destroyed only after the new one is in place, so a destructor that
    // reaches Sound::Backend() finds a live backend.
    std::unique_ptr<ISoundBackend> old = std::move(Installed());
    Installed() = std::move(backend);
    old.reset();
}

ISoundBackend& Sound::Backend() { return *Installed(); }

} // namespace Engine
