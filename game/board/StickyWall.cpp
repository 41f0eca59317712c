/*
 * Passes trigger contacts on to the bubble's own `Stick`, ignoring nodes without the bubble tag or
 * the component.
 */
#include "game/board/StickyWall.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardTags.h"
#include "game/board/Bubble.h"

void StickyWall::OnTriggerEnter2D(Engine::Collider2D& other) {
    Engine::Node& node = other.GetNode();
    if (!node.CompareTag(Tags::Bubble)) return;
    if (Bubble* bubble = node.GetComponent<Bubble>()) bubble->Stick();
}
