#include "app/scene/GoalRowLook.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"

void GoalRowLook::Update() {
    if (!_group) return;
    const int reached = _group->Interactable() ? 0 : 1;
    if (reached == _shown) return;
    _shown = reached;
    if (_reached) _reached->SetActive(reached == 1);
    _group->SetAlpha(reached == 1 ? _reachedAlpha : 1.0f);
}

void GoalRowLook::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_group);
    map.Remap(_reached);
}
