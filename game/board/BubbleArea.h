#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/board/BubbleColor.h"

/// The root of a level layout: its direct children are the level's bubbles (each carries a
/// `Bubble`). The board takes it over when play begins.
class BubbleArea : public Engine::Behaviour<BubbleArea> {
public:
    /// One entry per `BubbleColor` value: entry 0 the number of bubbles in the layout, entry c
    /// the number of bubbles of colour c. Counted from the direct children on the first
    /// request and kept; later board changes do not update it.
    const std::vector<int>& GetTypes();
    /// The colours 1 to 6 present in the layout, ascending (never None). Computed on the first
    /// request and kept.
    const std::vector<BubbleColor>& GetColors();

private:
    std::vector<int> _types;
    std::vector<BubbleColor> _colors;
    bool _typesCounted = false;
    bool _colorsListed = false;
};
