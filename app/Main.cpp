// The Popgrid program. Until the game scene is assembled it runs the engine's headless demo:
// a small scene ticked for a few seconds of game time, reporting what ran.
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

class Spinner : public Engine::Behaviour<Spinner> {
public:
    int Frames = 0;
    void Update() override {
        ++Frames;
        GetNode().Rotate({0, 0, 90.0f * Engine::Time::Delta()});
    }
};

int RunDemo(int frames) {
    Engine::Scene scene("Demo", [](Engine::Scene& s) {
        s.CreateNode("Spinner").AddComponent<Spinner>();
    });
    scene.Build();
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
    auto* spinner = scene.FindFirst<Spinner>();
    std::printf("demo: %d frames, %.2f s of game time, spinner at %.1f degrees\n", spinner->Frames,
                Engine::Time::Now(), spinner->GetNode().EulerAngles().z);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 180;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    return RunDemo(frames);
}
