#pragma once

namespace Engine {

class RectTransform;

/// Entry points to the layout of grids.
class LayoutRebuilder {
public:
    /// Computes at once the layout of the grids on rect's node and under it, top down.
    static void ForceRebuild(RectTransform& rect);
    /// Asks for the layout of rect's node (and of the grid it sits in, if any) to be computed again
    /// at the next canvas pass.
    static void MarkLayoutForRebuild(RectTransform& rect);
};

} // namespace Engine
