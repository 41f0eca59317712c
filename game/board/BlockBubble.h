#pragma once
#include "engine/core/Component.h"
#include "game/board/BubbleColor.h"
#include "game/board/BubblePalette.h"

namespace Engine {
class Renderer;
class Collider2D;
} // namespace Engine

/// One cell of a block shape. The cell node carries a collider and a renderer and is tagged
/// "Block", so that the shape's own landing-point search ignores it.
class BlockBubble : public Engine::Behaviour<BlockBubble> {
public:
    // Authored.
    /// Shows the colour material.
    Engine::Renderer* _meshRenderer = nullptr;
    /// The colour materials the renderer takes from; without one the cell keeps its
    /// renderer's material.
    BubblePalettePtr _palette;
    /// The cell's colour; replaced by `SetColor`.
    BubbleColor _color = BubbleColor::None;

    /// The cell's colour.
    BubbleColor Color() const { return _color; }
    /// Sets the colour and gives the renderer the palette's material for it.
    void SetColor(BubbleColor color);
    /// The collider on the cell's node, or nullptr (a shadow's cells have none).
    Engine::Collider2D* GetCollider() const;

    void RemapReferences(const Engine::CloneMap& map) override;
};
