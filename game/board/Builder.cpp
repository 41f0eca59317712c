/*
 * Copies authored templates into the scene: single bubbles, shapes, or a whole staggered block.
 * Block generation walks the rows, asks GetPosition for each cell and passes it to CreateBubble
 * with index -1, so every cell draws its own random template.
 */
#include "game/board/Builder.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"

Bubble* Builder::CreateBubble(Engine::Node* parent, const Engine::Vector3& position, int index, bool isSticky) {
    if (index < 0) index = Engine::Random::Range(0, static_cast<int>(_bubbleTemplates.size()));
    const Bubble* source = _bubbleTemplates[static_cast<size_t>(index)];
    Bubble* bubble = Engine::Instantiate(source, parent);
    bubble->GetNode().SetPosition(position);
    bubble->isSticky = isSticky;
    return bubble;
}

BlockShape* Builder::CreateShape(Engine::Node* parent, const Engine::Vector3& position, int index) {
    if (index < 0) index = Engine::Random::Range(0, static_cast<int>(_shapeTemplates.size()));
    const BlockShape* source = _shapeTemplates[static_cast<size_t>(index)];
    BlockShape* shape = Engine::Instantiate(source, parent);
    shape->GetNode().SetPosition(position);
    return shape;
}

void Builder::GenerateBlock(Engine::Node* parent) { GenerateBlock(parent, _gridSize); }

void Builder::GenerateBlock(Engine::Node* parent, Engine::Vector2Int gridSize) {
    for (int y = 0; y < gridSize.y; ++y) {
        // Odd rows hold one bubble less, so the brick rows stay inside the block's width.
        const int columns = gridSize.x - (y % 2);
        // Only the last row is sticky, and DropFloatingBubbles keeps just what connects to a
        // sticky bubble, so this row holds up the block. A 4 by 3 grid gives rows of 4, 3 and 4.
        for (int x = 0; x < columns; ++x) CreateBubble(parent, GetPosition(x, y, gridSize.x), -1, y == gridSize.y - 1);
    }
}

Engine::Vector3 Builder::GetPosition(int x, int y, int width) const {
    const float v = (_verticalOffset + 1) * static_cast<float>(y);
    const float shift = (y % 2 == 0) ? _verticalOddOffset.x : _verticalOddOffset.y;
    // Subtracting half the width centres the row: width 8, no extra spacing and shift 0.5 give
    // -3.5 for x = 0 and 3.5 for x = 7, before scaling.
    const float h = shift + (_horizontalOffset + 1) * static_cast<float>(x) - static_cast<float>(width) * 0.5f;
    return {h * _gridScale.x, v * _gridScale.y, 0};
}
