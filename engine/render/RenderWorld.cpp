#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace Engine {

RenderWorld::~RenderWorld() {
    // The scene switches its renderers off before its systems go; any left must not point here.
    for (Renderer* r : _live) r->_listing.world = nullptr;
}

void RenderWorld::Register(Renderer& renderer) {
    if (renderer._listing.world == this) return;
    if (renderer._listing.world) renderer._listing.world->Unregister(renderer);
    renderer._listing.world = this;
    renderer._listing.index = _live.size();
    _live.push_back(&renderer);
}

void RenderWorld::Unregister(Renderer& renderer) {
    if (renderer._listing.world != this) return;
    const size_t index = renderer._listing.index;
    if (index + 1 != _live.size()) {
        _live[index] = _live.back();
        _live[index]->_listing.index = index;
    }
    _live.pop_back();
    renderer._listing.world = nullptr;
}

namespace {

// Where node stands in its scene's tree: its sibling indices from the top. A lexicographic
// comparison of two of these is the tree order (parents before children).
std::vector<int> TreePath(const Node& node) {
    std::vector<int> path;
    for (const Node* n = &node; n->Parent(); n = n->Parent()) path.push_back(n->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

void RenderWorld::Collect(const Node& node) {
    for (int i = 0, n = node.ComponentCount(); i < n; ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        // The drawing components are final, so comparing types is exact and much cheaper than
        // a failed dynamic_cast on every other component of the board.
        const std::type_info& type = typeid(*c);
        if (type == typeid(Renderer)) {
            auto* r = static_cast<Renderer*>(c);
            _renderers.push_back({r, r->SortingOrder(), static_cast<int>(_renderers.size())});
        } else if (type == typeid(ParticleSystem)) {
            _particles.push_back(static_cast<ParticleSystem*>(c));
        } else if (type == typeid(LineRenderer)) {
            _lines.push_back(static_cast<LineRenderer*>(c));
        }
    }
    for (int i = 0, n = node.ChildCount(); i < n; ++i) {
        const Node* child = node.Child(i);
        if (child->ActiveSelf()) Collect(*child);
    }
}

RenderWorld::Placement RenderWorld::Place(const Renderer& r) {
    // The node keeps its world placement until it or a node above it moves.
    const Node::WorldPose& pose = r.GetNode().WorldPlacement();
    Placement p;
    p.position = pose.position;
    p.right = pose.rotation * Vector3::Right();
    p.scale = pose.scale;
    p.size = {std::fabs(r.Size().x * p.scale.x), std::fabs(r.Size().y * p.scale.y)};
    return p;
}

void RenderWorld::LateFrame(Scene& scene) {
    if (Camera* camera = Camera::Main(); camera && camera->GetScene() == &scene) UpdateVisibility(scene, *camera);
}

void RenderWorld::UpdateVisibility(Scene&, const Camera& camera) {
    const WorldRect view = camera.ViewRect();
    // A camera that moved or zoomed has every renderer judged again; otherwise a renderer keeps
    // its answer while its node's world placement, its look and its size stay as they were.
    const bool sameView = _judgedAny && view.min == _judgedView.min && view.max == _judgedView.max;
    _judgedView = view;
    _judgedAny = true;
    _leaving.clear();
    for (Renderer* r : _live) {
        if (!r->IsActiveAndEnabled()) continue;
        const Node& node = r->GetNode();
        Renderer::Judged& judged = r->_judged;
        // Only a node that hears the notice needs its renderers judged (scenery, the UI's
        // looks and most of the board do not): one not judged has to be seen before it leaves.
        if (!node.HearsBecameInvisible()) {
            r->_visible = false;
            judged.valid = false;
            continue;
        }
        if (sameView && judged.valid && judged.worldVersion == node.WorldVersion() && judged.look == r->_look &&
            judged.size == r->_size)
            continue;
        const bool visible = r->Overlaps(view);
        judged = {node.WorldVersion(), r->_look, r->_size};
        if (r->_visible && !visible) _leaving.emplace_back(r);
        r->_visible = visible;
    }
    // The index has no order: the notices go out in tree order, as a walk of the scene meets
    // the renderers (several on one node in their order there).
    if (_leaving.size() > 1) {
        std::vector<std::pair<std::vector<int>, Weak<Renderer>>> ordered;
        ordered.reserve(_leaving.size());
        for (const Weak<Renderer>& weak : _leaving) {
            Renderer* r = weak.Get();
            std::vector<int> path = TreePath(r->GetNode());
            const Node& node = r->GetNode();
            // Below every child's path: a node's own renderers come before its children's.
            path.push_back(-1);
            for (int i = 0; i < node.ComponentCount(); ++i)
                if (node.ComponentAt(i) == r) path.push_back(i);
            ordered.emplace_back(std::move(path), weak);
        }
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < ordered.size(); ++i) _leaving[i] = ordered[i].second;
    }
    // Notices run after the pass: a component may switch off or destroy nodes in its notice.
    for (const Weak<Renderer>& weak : _leaving) {
        Renderer* r = weak.Get();
        if (!r) continue;
        Node& node = r->GetNode();
        for (int i = 0; i < node.ComponentCount(); ++i) node.ComponentAt(i)->OnBecameInvisible();
    }
    _leaving.clear();
}

void RenderWorld::BuildWorld(Scene& scene, DrawList& out) {
    if (Camera* camera = Camera::Main()) BuildWorld(scene, *camera, out);
}

void RenderWorld::BuildWorld(Scene& scene, const Camera& camera, DrawList& out) {
    const PixelRect frame{0, 0, static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
    const MaterialPtr& sky = RenderSettings::Sky();
    if (camera.ClearFlags() == CameraClear::Sky && sky) {
        out.Gradient(frame, sky->MainColor(), sky->SecondColor());
        if (!sky->MainTexture().empty()) out.Image(frame, sky->MainTexture());
    } else {
        out.RoundedRect(frame, 0, camera.BackgroundColor());
    }

    _renderers.clear();
    _particles.clear();
    _lines.clear();
    Collect(scene.Root());
    std::sort(_renderers.begin(), _renderers.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.treeIndex < b.treeIndex;
    });

    WorldRect seen = camera.ViewRect();
    View view{camera.GetNode().Position(), camera.PixelsPerUnit(), static_cast<float>(camera.PixelWidth()),
              static_cast<float>(camera.PixelHeight())};
    _lastDrawn = 0;
    for (const Item& item : _renderers) {
        const Renderer& r = *item.renderer;
        Placement at = Place(r);
        if (!r.BoundsAt(Vector2(at.position), at.size, Vector2(at.right)).Intersects(seen)) continue;
        AddRenderer(r, at, view, out);
        ++_lastDrawn;
    }
    for (const ParticleSystem* ps : _particles) AddParticles(*ps, view, out);
    for (const LineRenderer* line : _lines) AddLine(*line, view, out);
}

void RenderWorld::AddRenderer(const Renderer& r, const Placement& at, const View& view, DrawList& out) const {
    const Vector3& position = at.position;
    float ppu = view.pixelsPerUnit;
    float depth = position.z - view.eye.z;
    Color color = RenderSettings::ApplyFog(r.GetColor(), depth);
    Color outlineColor = RenderSettings::ApplyFog(r.OutlineColor(), depth);
    Vector2 center = view.ToPixel(position);
    Vector2 size = at.size * ppu;
    const Vector3& scale = at.scale;
    float uniform = std::fmin(std::fabs(scale.x), std::fabs(scale.y));
    float outline = r.Outline() * uniform * ppu;
    // The world turns counter-clockwise with y up; the frame's y runs down, so on screen it is clockwise.
    float rotation = -std::atan2(at.right.y, at.right.x) * Mathf::Rad2Deg;
    PixelRect rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    switch (r.Look()) {
    case RenderLook::Circle:
        out.Circle(center.x, center.y, std::fmin(size.x, size.y) * 0.5f, color, r.Shading(), outline, outlineColor);
        break;
    case RenderLook::RoundedBox: {
        float radius = std::fmin(r.CornerRadius() * uniform * ppu, std::fmin(size.x, size.y) * 0.5f);
        out.RoundedRect(rect, radius, color, r.Shading(), outline, outlineColor, rotation);
        break;
    }
    case RenderLook::Sprite:
        if (r.PictureName().empty())
            out.RoundedRect(rect, 0, color, Shade::Flat, 0, outlineColor, rotation);
        else
            out.Image(rect, std::string(r.PictureName()), color, rotation);
        break;
    case RenderLook::TextMesh:
        out.Text(rect, r.Text(), r.FontSize() * std::fabs(scale.y) * ppu, color, TextAlign::Center, TextVAlign::Middle,
                 r.Bold(), outline, outlineColor);
        break;
    }
    // A material's mark over its shape (circles and boxes), faded with the shape.
    const Material* material = r.SharedMaterial().get();
    if (material && !material->Overlay().empty() &&
        (r.Look() == RenderLook::Circle || r.Look() == RenderLook::RoundedBox)) {
        const float side = std::fmin(size.x, size.y) * material->OverlayScale();
        out.Image({center.x - side * 0.5f, center.y - side * 0.5f, side, side}, material->Overlay(), {1, 1, 1, color.a},
                  r.Look() == RenderLook::RoundedBox ? rotation : 0);
    }
}

void RenderWorld::AddParticles(const ParticleSystem& ps, const View& view, DrawList& out) const {
    float ppu = view.pixelsPerUnit;
    float eyeZ = view.eye.z;
    float width = view.width, height = view.height;
    Shade shade = ps.Definition().Shading;
    for (const Particle& p : ps.Particles()) {
        float radius = ps.DrawSize(p) * 0.5f * ppu;
        Color c = ps.DrawColor(p);
        if (radius < 0.25f || c.a <= 0.004f) continue;
        Vector2 at = view.ToPixel(Vector3(p.position.x, p.position.y, p.z));
        if (at.x + radius < 0 || at.y + radius < 0 || at.x - radius > width || at.y - radius > height) continue;
        out.Circle(at.x, at.y, radius, RenderSettings::ApplyFog(c, p.z - eyeZ), shade);
    }
}

void RenderWorld::AddLine(const LineRenderer& line, const View& view, DrawList& out) const {
    Vector3 a = line.WorldPosition(0), b = line.WorldPosition(1);
    Vector2 pa = view.ToPixel(a), pb = view.ToPixel(b);
    // A line shrunk to a point (the preview when nothing is hit) shows nothing.
    if ((pb - pa).SqrMagnitude() < 0.25f) return;
    float width = line.Width() * view.pixelsPerUnit;
    Color c = RenderSettings::ApplyFog(line.GetColor(), a.z - view.eye.z);
    out.Line(pa.x, pa.y, pb.x, pb.y, width, c);
}

} // namespace Engine
