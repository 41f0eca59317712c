#include "app/scene/TextsUnderVeil.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"

void TextsUnderVeil::OnEnable() {
    if (!_texts || !_under) return;
    // A copy: moving a child changes the list.
    for (Engine::Node* text : _texts->Children()) text->SetParent(_under, false);
}

void TextsUnderVeil::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_texts);
    map.Remap(_under);
}
