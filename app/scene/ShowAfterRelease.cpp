/*
 * Once armed, waits for a frame with no press, hold or release of the primary button, then
 * activates its target once.
 */
#include "app/scene/ShowAfterRelease.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"

void ShowAfterRelease::Update() {
    if (!_armed || Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonDown(0) ||
        Engine::Input::GetMouseButtonUp(0))
        return;
    // Disarming makes this a single showing: a target hidden later stays hidden until the next
    // Arm.
    _armed = false;
    if (_target) _target->SetActive(true);
}

void ShowAfterRelease::RemapReferences(const Engine::CloneMap& map) { map.Remap(_target); }
