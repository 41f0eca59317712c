#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/scene/GameSounds.h"
#include "engine/backend/sdl/SdlSoundBackend.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// One buffer of the device's callback (1024 frames, what the backend asks SDL for) with the
// game's music playing, on SDL's dummy driver: the cost the audio thread pays per buffer.
void BM_MixMusicBuffer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Log::Sink quiet = Log::SetSink([](Log::Level, std::string_view) {});
    {
        SdlSoundBackend backend;
        if (!backend.IsOpen()) {
            state.SkipWithError("no dummy audio driver");
        } else {
            backend.SetMusic(GameSounds::MakeMusic());
            backend.SetMusicVolume(0.45f);
            backend.SetMusicPlaying(true);
            std::vector<std::int16_t> buffer(1024 * static_cast<std::size_t>(backend.DeviceChannels()));
            for (auto _ : state) {
                backend.MixNext(buffer.data(), buffer.size());
                benchmark::DoNotOptimize(buffer.data());
            }
            state.counters["rate"] = backend.DeviceRate();
        }
    }
    Log::SetSink(quiet);
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_MixMusicBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
