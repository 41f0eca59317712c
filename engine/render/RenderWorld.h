#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldRect.h"

namespace Engine {

class Camera;
class Renderer;
class ParticleSystem;
class LineRenderer;

/// The scene's drawing service. Created by the first renderer that is switched on in a scene.
/// Once per frame (`LateFrame`) it tells the components of a renderer's node when that renderer,
/// seen by the main camera before, now lies wholly outside the view (`OnBecameInvisible`, once
/// per leaving). On request it turns the world into draw-list commands in frame pixels.
/// Renderers enter its index when they are switched on and leave it when switched off or
/// destroyed, so the pass looks at live renderers only, never at the whole tree.
class RenderWorld final : public SceneSystem {
public:
    RenderWorld() = default;
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    /// Adds a renderer that was just switched on (its `OnEnable`).
    void Register(Renderer& renderer);
    /// Removes a renderer that is switched off or destroyed; nothing when it is not listed.
    void Unregister(Renderer& renderer);
    /// Renderers switched on in the scene now.
    int LiveRenderers() const { return static_cast<int>(_live.size()); }

    /// Runs the leaving-the-view pass.
    void LateFrame(Scene& scene) override;
    /// The leaving-the-view pass against camera (see the class); `LateFrame` runs it with the main camera.
    void UpdateVisibility(Scene& scene, const Camera& camera);

    /// Appends the world seen by the main camera to out: nothing when there is no main camera.
    void BuildWorld(Scene& scene, DrawList& out);
    /// Appends the world seen by camera, in its pixels (origin top left, y down): the background
    /// (clear colour or sky), every enabled renderer in the view sorted by sorting order and then
    /// tree order, then every particle, then every line. Fog tints by depth.
    void BuildWorld(Scene& scene, const Camera& camera, DrawList& out);

    /// Renderers drawn by the last `BuildWorld`.
    int LastDrawnRenderers() const { return _lastDrawn; }

private:
    struct Item {
        Renderer* renderer;
        int order;
        int treeIndex;
    };
    // A renderer's world placement, read from its node once per pass.
    struct Placement {
        Vector3 position;
        Vector3 right;
        Vector3 scale;
        Vector2 size; // world size with the scale
    };
    // The camera's projection, read once per frame.
    struct View {
        Vector3 eye;
        float pixelsPerUnit;
        float width, height;
        Vector2 ToPixel(const Vector3& world) const {
            return {(world.x - eye.x) * pixelsPerUnit + width * 0.5f,
                    height * 0.5f - (world.y - eye.y) * pixelsPerUnit};
        }
    };
    Placement Place(const Renderer& r);
    void Collect(const Node& node);
    void AddRenderer(const Renderer& r, const Placement& at, const View& view, DrawList& out) const;
    void AddParticles(const ParticleSystem& ps, const View& view, DrawList& out) const;
    void AddLine(const LineRenderer& line, const View& view, DrawList& out) const;

    // Every renderer switched on, in no particular order.
    std::vector<Renderer*> _live;
    // Scratch lists reused from frame to frame.
    std::vector<Item> _renderers;
    std::vector<ParticleSystem*> _particles;
    std::vector<LineRenderer*> _lines;
    std::vector<Weak<Renderer>> _leaving;
    // The view of the last visibility pass; a pass with another judges every renderer again.
    WorldRect _judgedView{};
    bool _judgedAny = false;
    int _lastDrawn = 0;
};

} // namespace Engine
