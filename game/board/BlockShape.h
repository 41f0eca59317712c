#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BubbleColor.h"

class BlockBubble;

/// The root of a block shape: a small rigid piece of coloured cells (`BlockBubble` children)
/// that flies as one body. On its first contact with a bubble or a limit while active it lands:
/// the shape goes and each cell becomes a board bubble of its colour at its place. The launcher
/// makes a shape active only when it fires it (`Fire`): a shape that waits, is loaded or is
/// turned, recoloured or swapped by a booster never lands, whatever it touches.
class BlockShape : public Engine::Behaviour<BlockShape> {
public:
    // Authored.
    /// The shape's body.
    Engine::Rigidbody2D* _body = nullptr;
    /// The cells: at creation, every `BlockBubble` under the root in depth-first order.
    std::vector<BlockBubble*> _blocks;
    /// Weight of each number of colours: entry k weighs a colouring with k + 1 colours.
    std::vector<float> _colorRatios;

    /// Whether a contact lands the shape: off while it waits, while a booster holds it, and
    /// after it has landed.
    bool IsActive() const { return _isActive; }

    /// Shuffles the cells' order and colours them in turn from colors, so that with at least
    /// as many cells as colours every colour is used, spread evenly. Nothing happens when
    /// colors is empty.
    void Randomize(const std::vector<BubbleColor>& colors);
    /// How many colours the next colouring uses: 1 + an index drawn by `_colorRatios` weight.
    int GetRandomColorsCount() const;
    /// Applies (direction.x, direction.y) to the body in the given mode (the shooter fires
    /// with an impulse).
    void AddForce(const Engine::Vector3& direction, Engine::ForceMode2D mode);
    /// Sends the shape off: collisions on, body dynamic, active (it lands on its next contact
    /// with a bubble or a limit), then impulse (world units x mass per second) on the body.
    void Fire(const Engine::Vector3& impulse);
    /// Whether a contact lands the shape.
    void SetActive(bool isActive) { _isActive = isActive; }
    /// Body dynamic when true, kinematic when false.
    void SetRigidbodyActive(bool isActive);
    void SetGravityScale(float gravityScale);
    /// Switches the collider of every cell.
    void SetCollisionEnabled(bool isEnabled);
    /// (smallest, largest) world x of the cells, each compared with 0 first: a shape whose
    /// cells all lie right of x = 0 gives (0, largest x).
    Engine::Vector2 GetBounds() const;
    /// Where the shape would come to rest if moved along direction: each cell casts a box of
    /// size `size` (world units) up to distance against layer; the nearest hit not tagged
    /// "Block", measured vertically, sets the result shape position + direction x that distance
    /// (100 units along direction when nothing is hit).
    Engine::Vector3 Raycast(const Engine::Vector3& direction, const Engine::Vector2& size, float distance,
                            Engine::LayerMask layer) const;
    /// Turns the shape into a look-only copy: cells get the None colour when resetColors, and
    /// every cell loses its collider.
    void SetShadow(bool resetColors);

    void Awake() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// Turns the cells into board bubbles and hands them to the board's resolution.
    void Land();

    bool _isActive = false;
};
