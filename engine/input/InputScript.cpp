/*
 * Records pointer frames through chained calls and plays them into Input, one entry per Step. Run
 * alternates Step with Scene::Tick, so a tick sees the input just fed. The read position only
 * moves forward, so entries added after a playback continue from there.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace Engine {

InputScript& InputScript::Press(float x, float y) {
    _frames.push_back({.move = true, .position = {x, y}, .button = 1});
    return *this;
}

InputScript& InputScript::Move(float x, float y) {
    _frames.push_back({.move = true, .position = {x, y}, .button = -1});
    return *this;
}

InputScript& InputScript::Release() {
    _frames.push_back({.move = false, .position = {}, .button = 0});
    return *this;
}

InputScript& InputScript::Release(float x, float y) {
    _frames.push_back({.move = true, .position = {x, y}, .button = 0});
    return *this;
}

InputScript& InputScript::Wait(int frames) {
    // A default entry has move false and button -1, so Step feeds nothing for it.
    for (int i = 0; i < frames; ++i) _frames.push_back({});
    return *this;
}

bool InputScript::Step() {
    Input::BeginFrame();
    if (_next >= _frames.size()) return false;
    const Frame& f = _frames[_next++];
    if (f.move) Input::SetPointerPosition(f.position.x, f.position.y);
    if (f.button >= 0) Input::SetButton(0, f.button == 1);
    return true;
}

void InputScript::Run(Scene& scene, float frameSeconds) {
    while (Step()) scene.Tick(frameSeconds);
}

} // namespace Engine
