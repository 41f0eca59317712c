#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "game/board/BubbleColor.h"

/// The colour materials that bubbles and shape cells wear, one per `BubbleColor` value (entry 0
/// the neutral None look). The scene authors one palette and gives it to every bubble and cell
/// template; copies share it.
struct BubblePalette {
    /// Entry c is the material of colour value c.
    std::vector<Engine::MaterialPtr> Materials;

    /// The material of color, or empty when the palette has no entry for it.
    Engine::MaterialPtr Get(BubbleColor color) const {
        const int index = ToIndex(color);
        if (index < 0 || index >= static_cast<int>(Materials.size())) return nullptr;
        return Materials[static_cast<size_t>(index)];
    }
};

/// How bubbles and cells hold the scene's palette.
using BubblePalettePtr = std::shared_ptr<const BubblePalette>;
