/*
 * Fills an empty bubble area from the builder and moves bubbles to the centres of the grid cells
 * they lie in; both public operations share one snapping helper.
 */
#include "game/board/LevelManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/physics/Grid.h"
#include "game/board/Bubble.h"
#include "game/board/Builder.h"

void LevelManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_grid);
    map.Remap(_builder);
    map.Remap(_bubblesArea);
}

void LevelManager::GenerateLevel() {
    if (_bubblesArea->ChildCount() == 0) _builder->GenerateBlock(_bubblesArea, _builder->_gridSize);
    for (Engine::Node* child : _bubblesArea->Children()) SnapToNearestGridPosition(*child);
}

void LevelManager::SetAsBubbleAreaChild(Bubble* bubble) {
    // Snapping comes first because the reparenting keeps the world placement, so the bubble stays
    // on its cell centre under the new parent.
    SnapToNearestGridPosition(bubble->GetNode());
    bubble->GetNode().SetParent(_bubblesArea, true);
}

void LevelManager::SnapToNearestGridPosition(Engine::Node& node) const {
    if (!_grid || !_grid->GetNode().ActiveInHierarchy()) return;
    node.SetPosition(_grid->GetCellCenterWorld(_grid->WorldToCell(node.Position())));
}
