#include "game/board/BlockShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "game/board/BlockBubble.h"
#include "game/board/BoardTags.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/presentation/Utils.h"

void BlockShape::Awake() {
    // A copy wakes root first, while its cells are not yet marked active: search them all.
    _blocks = GetNode().GetComponentsInChildren<BlockBubble>(true);
}

void BlockShape::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_body);
    map.Remap(_blocks);
}

void BlockShape::Randomize(const std::vector<BubbleColor>& colors) {
    // A board without colours (no layout taken yet) leaves the cells as they are.
    const size_t count = colors.size();
    if (count == 0) return;
    Helper::Utils::RandomizeChildren(GetNode());
    for (BlockBubble* block : _blocks) {
        // The place after the shuffle picks the colour, so colours land at random places
        // while their counts stay as even as the cell count allows.
        const size_t place = static_cast<size_t>(block->GetNode().SiblingIndex());
        block->SetColor(colors[place % count]);
    }
}

int BlockShape::GetRandomColorsCount() const {
    float total = 0;
    for (float ratio : _colorRatios) total += ratio;
    const float r = Engine::Random::Range(0.0f, total);
    float running = 0;
    for (size_t k = 0; k < _colorRatios.size(); ++k) {
        running += _colorRatios[k];
        if (r < running) return static_cast<int>(k) + 1;
    }
    return 1;
}

void BlockShape::AddForce(const Engine::Vector3& direction, Engine::ForceMode2D mode) {
    _body->AddForce({direction.x, direction.y}, mode);
}

void BlockShape::Fire(const Engine::Vector3& impulse) {
    SetCollisionEnabled(true);
    SetRigidbodyActive(true);
    SetActive(true);
    AddForce(impulse, Engine::ForceMode2D::Impulse);
}

void BlockShape::SetRigidbodyActive(bool isActive) {
    _body->SetBodyType(isActive ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Kinematic);
}

void BlockShape::SetGravityScale(float gravityScale) { _body->SetGravityScale(gravityScale); }

void BlockShape::SetCollisionEnabled(bool isEnabled) {
    for (BlockBubble* block : _blocks)
        if (Engine::Collider2D* collider = block->GetCollider()) collider->SetEnabled(isEnabled);
}

Engine::Vector2 BlockShape::GetBounds() const {
    Engine::Vector2 bounds{0, 0};
    for (const BlockBubble* block : _blocks) {
        const float x = block->GetNode().Position().x;
        bounds.x = std::min(bounds.x, x);
        bounds.y = std::max(bounds.y, x);
    }
    return bounds;
}

Engine::Vector3 BlockShape::Raycast(const Engine::Vector3& direction, const Engine::Vector2& size, float distance,
                                    Engine::LayerMask layer) const {
    float best = 100;
    const Engine::Vector2 along{direction.x, direction.y};
    for (const BlockBubble* block : _blocks) {
        const Engine::Vector3 cell = block->GetNode().Position();
        // Each box starts one step ahead of its cell, clear of the shape's own cells.
        const Engine::Vector2 origin{cell.x + direction.x, cell.y + direction.y};
        const Engine::RaycastHit2D hit = Engine::Physics2D::BoxCast(origin, size, 0, along, distance, layer);
        if (!hit || hit.collider->GetNode().CompareTag(Tags::Block)) continue;
        best = std::min(best, std::fabs(hit.point.y - cell.y));
    }
    return GetNode().Position() + direction * best;
}

void BlockShape::SetShadow(bool resetColors) {
    for (BlockBubble* block : _blocks) {
        if (resetColors) block->SetColor(BubbleColor::None);
        if (Engine::Collider2D* collider = block->GetCollider()) {
            // Off at once so the shadow never touches anything, then gone at the end of the frame.
            collider->SetEnabled(false);
            Engine::Destroy(collider);
        }
    }
}

void BlockShape::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!_isActive || !collision.node) return;
    if (!collision.node->CompareTag(Tags::Bubble) && !collision.node->CompareTag(Tags::Limit)) return;
    Land();
}

void BlockShape::Land() {
    // Cleared first: the other contacts of this step (several cells, a bubble and a limit)
    // must not land the shape again.
    _isActive = false;
    Engine::Destroy(&GetNode());
    BubbleManager* board = BubbleManager::Instance;
    // New bubbles go beside the shape, not under it, so they outlive it.
    Engine::Node* parent = GetNode().Parent();
    std::vector<Bubble*> bubbles;
    bubbles.reserve(_blocks.size());
    for (const BlockBubble* block : _blocks) {
        Bubble* bubble = board->InstantiateNewBubble(parent, block->GetNode().Position(), ToIndex(block->Color()));
        bubble->Settle();
        bubbles.push_back(bubble);
    }
    board->OnNewBubbles(std::move(bubbles));
}
