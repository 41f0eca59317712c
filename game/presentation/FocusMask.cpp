/*
 * Points a mask at a target through a position constraint, then waits in Update for the first
 * press to hide it. Focus can be called again to change the target.
 */
#include "game/presentation/FocusMask.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/PositionConstraint.h"

void FocusMask::Start() {
    if (_focusTarget) Focus(_focusTarget);
}

void FocusMask::Focus(Engine::Node* target) {
    if (!_positionConstraint) return;
    _positionConstraint->SetSource(0, {.SourceNode = target, .Weight = 1});
}

void FocusMask::Update() {
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    // The component is disabled as well as its node, so activating the node again does not by
    // itself resume the wait.
    SetEnabled(false);
    OnClick();
}

void FocusMask::OnClick() { GetNode().SetActive(false); }

void FocusMask::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_positionConstraint);
    map.Remap(_focusTarget);
}
