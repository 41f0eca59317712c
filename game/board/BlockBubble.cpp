/*
 * Keeps a cell's colour and material in step: without a palette or renderer the colour still
 * changes, and the collider is looked up on each call.
 */
#include "game/board/BlockBubble.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

void BlockBubble::SetColor(BubbleColor color) {
    _color = color;
    if (_palette && _meshRenderer) _meshRenderer->SetSharedMaterial(_palette->Get(color));
}

Engine::Collider2D* BlockBubble::GetCollider() const { return GetNode().GetComponent<Engine::Collider2D>(); }

void BlockBubble::RemapReferences(const Engine::CloneMap& map) { map.Remap(_meshRenderer); }
