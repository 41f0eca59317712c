/*
 * Works out what a renderer shows (colour, picture, world rectangle) from its own settings, the
 * material in slot 0 and its node's placement. Changes made here mark DrawEpoch. While enabled in
 * a scene it is registered with that scene's RenderWorld, and `_listing` leads back to that world
 * when it is disabled or destroyed.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

Renderer::Renderer(RendererDef def)
    : _look(def.Look),
      _size(def.Size),
      _colorOverride(def.ColorOverride),
      _shading(def.Shading),
      _cornerRadius(def.CornerRadius),
      _outline(def.Outline),
      _outlineColor(def.OutlineColor),
      _sortingOrder(def.SortingOrder),
      _sprite(std::move(def.Sprite)),
      _text(std::move(def.Text)),
      _fontSize(def.FontSize),
      _bold(def.Bold) {
    // A null material adds no slot, so the list stays empty and the colour falls back to white.
    if (def.SharedMaterial) _materials.push_back(std::move(def.SharedMaterial));
}

const MaterialPtr& Renderer::SharedMaterial() const {
    // Outlives the call, so an empty list can still return a reference.
    static const MaterialPtr none;
    return _materials.empty() ? none : _materials.front();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
    DrawEpoch::Mark();
}

Color Renderer::GetColor() const {
    if (_colorOverride) return *_colorOverride;
    const MaterialPtr& m = SharedMaterial();
    return m ? m->MainColor() : Color::White();
}

std::string_view Renderer::PictureName() const {
    // The view points into `_sprite`, so replacing the sprite name can leave it dangling.
    if (!_sprite.empty()) return _sprite;
    const MaterialPtr& m = SharedMaterial();
    return m ? std::string_view(m->MainTexture()) : std::string_view();
}

Vector2 Renderer::WorldSize() const {
    Vector3 s = GetNode().LossyScale();
    // A mirrored node has negative scale; without fabs, min would exceed max in the rectangle and
    // overlap tests would fail.
    return {std::fabs(_size.x * s.x), std::fabs(_size.y * s.y)};
}

float Renderer::WorldAngle() const {
    Vector3 right = GetNode().Right();
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

WorldRect Renderer::Bounds() const {
    const Node& node = GetNode();
    return BoundsAt(Vector2(node.Position()), WorldSize(), Vector2(node.Right()));
}

WorldRect Renderer::BoundsAt(Vector2 center, Vector2 size, Vector2 right) const {
    if (_look == RenderLook::Circle) {
        float d = std::fmin(size.x, size.y);
        return WorldRect::FromCenter(center, {d, d});
    }
    // For a 4 by 2 box turned 90 degrees, right is (0, 1), so c = 0, s = 1 and the result is 2 by
    // 4.
    float c = std::fabs(right.x), s = std::fabs(right.y);
    // The box around a turned rectangle.
    return WorldRect::FromCenter(center, {size.x * c + size.y * s, size.x * s + size.y * c});
}

bool Renderer::Overlaps(const WorldRect& view) const {
    const Node::WorldPose& pose = GetNode().WorldPlacement();
    const Vector2 center(pose.position);
    const Vector2 size{std::fabs(_size.x * pose.scale.x), std::fabs(_size.y * pose.scale.y)};
    // The empty axis is fine here because BoundsAt returns for circles before reading it.
    if (_look == RenderLook::Circle) return BoundsAt(center, size, {}).Intersects(view);
    // The turned right axis, as rotation * Vector3::Right() works it out, with the same operations.
    const Quaternion& q = pose.rotation;
    // Needs a unit quaternion. For 90 degrees about z, t is about (0, 1.41, 0) and right comes to
    // (0, 1, 0).
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, Vector3::Right()) * 2.0f;
    const Vector3 right = Vector3::Right() + t * q.w + Vector3::Cross(u, t);
    return BoundsAt(center, size, Vector2(right)).Intersects(view);
}

void Renderer::OnEnable() {
    // A renderer switched back on is judged afresh: it has to be seen before it can leave.
    _visible = false;
    _judged = {};
    if (Scene* scene = GetScene()) scene->System<RenderWorld>().Register(*this);
    DrawEpoch::Mark();
}

void Renderer::OnDisable() {
    if (_listing.world) _listing.world->Unregister(*this);
    DrawEpoch::Mark();
}

Renderer::~Renderer() {
    // Covers a renderer destroyed while still listed.
    if (_listing.world) _listing.world->Unregister(*this);
}

} // namespace Engine
