#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

class Bubble;
class BlockShape;

/// Makes bubbles and block shapes from templates, and can generate a block of random bubbles
/// in staggered rows.
class Builder : public Engine::Behaviour<Builder> {
public:
    // Authored.
    /// The shapes the shooter can be given.
    std::vector<BlockShape*> _shapeTemplates;
    /// One bubble template per colour: entry c is a bubble of `BubbleColor` c.
    std::vector<Bubble*> _bubbleTemplates;
    /// Size of a generated block: x columns, y rows.
    Engine::Vector2Int _gridSize;
    /// World size of one step of a generated block, per axis.
    Engine::Vector2 _gridScale;
    /// Extra horizontal spacing of a generated block, in steps.
    float _horizontalOffset = 0;
    /// Extra vertical spacing of a generated block, in steps.
    float _verticalOffset = 0;
    /// Horizontal shift of a generated row, in steps: x for even rows, y for odd rows.
    Engine::Vector2 _verticalOddOffset;

    /// A copy of bubble template index (a random one when index < 0) under parent, at the
    /// world position, with the given anchor flag.
    Bubble* CreateBubble(Engine::Node* parent, const Engine::Vector3& position, int index, bool isSticky);
    /// A copy of shape template index (a random one when index < 0) under parent, at the
    /// world position. Not coloured: `BubbleManager::InstantiateNewShape` colours it.
    BlockShape* CreateShape(Engine::Node* parent, const Engine::Vector3& position, int index);
    /// Generates a block of `_gridSize` random bubbles under parent; the last row is sticky.
    void GenerateBlock(Engine::Node* parent);
    /// Generates gridSize.y rows under parent, odd rows one bubble shorter; the bubbles of the
    /// last row are anchors.
    void GenerateBlock(Engine::Node* parent, Engine::Vector2Int gridSize);
    /// World position of cell (x, y) of a generated block width cells wide.
    Engine::Vector3 GetPosition(int x, int y, int width) const;
};
