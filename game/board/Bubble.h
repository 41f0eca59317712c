#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/board/BubbleColor.h"
#include "game/board/BubblePalette.h"

namespace Engine {
class Rigidbody2D;
class Collider2D;
class Renderer;
} // namespace Engine

class Bubble;

/// The result of a neighbour search: at most one bubble per direction, in direction order.
/// Held inline (no heap), because every bubble a board search visits asks for its neighbours.
class BubbleNeighbors {
public:
    /// The most directions one search looks along; further directions are ignored.
    static constexpr int Capacity = 8;

    int Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    Bubble* operator[](int i) const { return _items[static_cast<size_t>(i)]; }
    Bubble* const* begin() const { return _items.data(); }
    Bubble* const* end() const { return _items.data() + _count; }
    void Add(Bubble* bubble) {
        if (_count < Capacity) _items[static_cast<size_t>(_count++)] = bubble;
    }

private:
    std::array<Bubble*, Capacity> _items{};
    int _count = 0;
};

/// One coloured cell of the board: a node with its own 2D body, collider and renderer. Board
/// bubbles are kinematic and sit on the board layer under the board area; removed bubbles move
/// to the drop layer, falling ones become dynamic.
class Bubble : public Engine::Behaviour<Bubble> {
public:
    // Authored.
    /// The bubble's body.
    Engine::Rigidbody2D* _body = nullptr;
    /// The bubble's collider (a circle of radius 0.5 in the shipped templates).
    Engine::Collider2D* _collider = nullptr;
    /// Length of each neighbour ray, world units.
    float _raycastRange = 0.7f;
    /// Distance from the centre at which each neighbour ray starts, world units; just past the
    /// bubble's own collider.
    float _raycastOffset = 0.51f;
    /// Layers the neighbour rays can hit: the board bubbles' layer.
    Engine::LayerMask _raycastLayer = 0;
    /// The bubble's colour; each bubble template has its own.
    BubbleColor _bubbleColor = BubbleColor::None;
    /// Shows the colour material.
    Engine::Renderer* _meshRenderer = nullptr;
    /// The colour materials the renderer takes from; without one the bubble keeps its
    /// renderer's material.
    BubblePalettePtr _palette;

    // Authored per template, then set by the board.
    /// Reached from an anchor in the last connectivity pass.
    bool isConnected = false;
    /// An anchor: bubbles joined to it do not fall. Never cleared once set.
    bool isSticky = false;
    /// Part of a completed row: its coin drop is multiplied. Never cleared once set.
    bool isLined = false;

    /// The bubble's colour.
    BubbleColor Color() const { return _bubbleColor; }
    /// False while the bubble shows the neutral material with its collider off.
    bool IsActive() const { return _isActive; }

    /// Stops the bubble where it is: kinematic, no linear or angular velocity.
    void Settle();
    /// The neighbour search: one ray per direction (in order) from just outside the bubble,
    /// `_raycastRange` long against `_raycastLayer`; a first hit tagged "Bubble" is listed.
    /// Sees the scene as it is now, so bubbles moved off the board layer are not found.
    BubbleNeighbors GetNeighbors(std::span<const Engine::Vector3> directions) const;
    /// The body becomes dynamic when true, kinematic when false.
    void SetRigidbodyActive(bool isActive);
    /// Pass-through to the body.
    void SetGravityScale(float gravityScale);
    /// Pass-through to the body.
    void AddTorque(float torque);
    /// Releases every movement constraint of the body so it can move and spin freely.
    void Drop();
    /// Switches the collider.
    void SetCollisionEnabled(bool isEnabled);
    /// Whether both bubbles have the same colour.
    bool Match(const Bubble& bubble) const { return _bubbleColor == bubble._bubbleColor; }
    /// Makes the bubble an anchor.
    void Stick() { isSticky = true; }
    /// Shows the bubble's colour and switches its collider on (true), or shows the neutral
    /// colour with the collider off (false).
    void SetActive(bool isActive);

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnBecameInvisible() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    friend class BubbleManager;
    /// Gives the renderer the palette's material of the bubble's colour (or of None when
    /// inactive), when there is a palette.
    void RefreshMaterial();

    bool _isActive = true;
    // The board's group search marks each bubble it has listed with the number of that search,
    // so that asking whether a bubble is listed costs one comparison. A copy is not listed.
    struct SearchMark {
        std::uint64_t search = 0;
        SearchMark() = default;
        SearchMark(const SearchMark&) {}
        SearchMark& operator=(const SearchMark&) { return *this; }
    };
    SearchMark _listed;
};
