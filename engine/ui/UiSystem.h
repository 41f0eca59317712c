#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace Engine {

class Canvas;
class DrawList;
class Graphic;
class Node;

/// One UI element under a screen point.
struct UiHit {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

/// The UI of one scene: its canvases, the layout pass, hit testing and the UI's drawing commands.
/// Created by the first canvas enabled in the scene. The layout pass runs at the end of every frame
/// (LateFrame), before hit testing and before drawing, and only when something changed since the
/// last pass: a UI node (one with a rectangle, or a direct child of one) moved, shown, hidden or
/// re-parented, a UI property changed, the screen resized. Nodes elsewhere in the scene (the
/// board's bubbles) move without a layout pass.
class UiSystem : public SceneSystem {
public:
    /// The UI of scene, or nullptr when it has no canvas yet.
    static UiSystem* Of(Scene* scene) { return scene ? scene->FindSystem<UiSystem>() : nullptr; }

    void LateFrame(Scene&) override { UpdateLayout(false); }

    /// Sizes and places the canvases, keeps every UI node's position in line with its rectangle and
    /// lays out the grids; with force, even when nothing seems to have changed.
    void UpdateLayout(bool force);
    /// How many layout passes have run (forced ones included).
    int LayoutPasses() const { return _layoutPasses; }

    /// The topmost raycast target under a screen point (pixels, origin bottom left): the last drawn
    /// of the live, raycast-target graphics whose rectangle holds the point, on active nodes, inside
    /// their masks, under canvas groups that all block raycasts. An empty hit when none.
    UiHit Raycast(Vector2 screenPoint);
    /// Every such target under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<UiHit>& out);

    /// Appends the UI's drawing commands for this frame, in frame pixels (origin top left, y down):
    /// root canvases by sorting order, each in tree order, children over their parents.
    void BuildDrawList(DrawList& out);

    /// The enabled canvases (root and nested), by sorting order.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void SortCanvases();

private:
    struct Key {
        std::uint64_t nodes = ~0ull, ui = ~0ull;
        bool operator==(const Key&) const = default;
    };
    std::vector<Canvas*> _canvases;
    Key _laidOut;
    int _layoutPasses = 0;
};

} // namespace Engine
