/*
 * Ties a bubble's body, collider and renderer together for the board. The look follows _isActive
 * and _bubbleColor through RefreshMaterial, run at Start and on every SetActive. GetNeighbors
 * casts afresh on each call and keeps nothing. The node destroys itself on entering a kill zone or
 * leaving view.
 */
#include "game/board/Bubble.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/board/BoardTags.h"

void Bubble::Start() { RefreshMaterial(); }

void Bubble::RemapReferences(const Engine::CloneMap& map) {
    // Points a copy's references at its own parts; _palette is not remapped.
    map.Remap(_body);
    map.Remap(_collider);
    map.Remap(_meshRenderer);
}

void Bubble::RefreshMaterial() {
    if (!_palette || !_meshRenderer) return;
    _meshRenderer->SetSharedMaterial(_palette->Get(_isActive ? _bubbleColor : BubbleColor::None));
}

// A kinematic body still moves by its velocity, so changing the type alone would leave the bubble
// drifting.
void Bubble::Settle() {
    _body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    _body->SetLinearVelocity({0, 0});
    _body->SetAngularVelocity(0);
}

BubbleNeighbors Bubble::GetNeighbors(std::span<const Engine::Vector3> directions) const {
    BubbleNeighbors result;
    const Engine::Vector3 p = GetNode().Position();
    for (const Engine::Vector3& d : directions) {
        // Start just outside this bubble's own collider so the ray only finds the next cell.
        const Engine::Vector2 origin{p.x + d.x * _raycastOffset, p.y + d.y * _raycastOffset};
        // With the default offset and range, a unit direction covers 0.51 to 1.21 units from the
        // centre.
        const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(origin, {d.x, d.y}, _raycastRange, _raycastLayer);
        if (!hit || !hit.collider) continue;
        Engine::Node& node = hit.collider->GetNode();
        // Only the first hit counts, so another object in front hides a bubble behind it.
        if (!node.CompareTag(Tags::Bubble)) continue;
        if (Bubble* neighbor = node.GetComponent<Bubble>()) result.Add(neighbor);
    }
    return result;
}

void Bubble::SetRigidbodyActive(bool isActive) {
    _body->SetBodyType(isActive ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Kinematic);
}

void Bubble::SetGravityScale(float gravityScale) { _body->SetGravityScale(gravityScale); }

void Bubble::AddTorque(float torque) { _body->AddTorque(torque); }

void Bubble::Drop() { _body->SetConstraints(Engine::RigidbodyConstraints2D::None); }

void Bubble::SetCollisionEnabled(bool isEnabled) { _collider->SetEnabled(isEnabled); }

void Bubble::SetActive(bool isActive) {
    // Set before RefreshMaterial, which reads it to choose the material.
    _isActive = isActive;
    SetCollisionEnabled(isActive);
    RefreshMaterial();
}

void Bubble::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.GetNode().CompareTag(Tags::Destroy)) Engine::Destroy(&GetNode());
}

void Bubble::OnBecameInvisible() { Engine::Destroy(&GetNode()); }
