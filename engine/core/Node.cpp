#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component never outlives the node it points to.
    for (Node* child : _children) delete child;
    _children.clear();
    _components.clear();
}

std::unique_ptr<Node> Node::NewTemplate(std::string name) { return std::make_unique<Node>(std::move(name)); }

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Node::SetLayer: layer out of range 0..31");
        return;
    }
    if (_layer != layer) {
        _layer = layer;
        MarkChanged();
    }
}

void Node::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : _children) c->SetLayerRecursively(layer);
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Changed();
    RefreshActive();
}

void Node::RefreshActive() {
    // Most calls change nothing (an active node moved under an active parent).
    if (_activeInHierarchy == (_activeSelf && (!_parent || _parent->_activeInHierarchy))) return;
    // First every flag of the subtree, then the lifecycle: a component's Awake or OnEnable sees
    // the whole subtree as it now is (a copied shape finds its active cells in its Awake).
    std::vector<Node*> changed;
    UpdateActiveFlags(changed);
    if (!_scene || _scene->_building) return;
    for (Node* node : changed)
        for (size_t i = 0; i < node->_components.size(); ++i) node->_components[i]->Refresh();
}

void Node::UpdateActiveFlags(std::vector<Node*>& changed) {
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (_activeInHierarchy == now) return;
    _activeInHierarchy = now;
    // Parents before children, so a parent is enabled before its children (and disabled first).
    changed.push_back(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveFlags(changed);
}

std::vector<Node*> Node::Children() const { return _children; }

Node& Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node& ref = *child;
    AdoptChild(std::move(child), ChildCount());
    return ref;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->_children)
            if (c->_name == part) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

size_t Node::PlaceAmongSiblings() const {
    const std::vector<Node*>& list = _parent->_children;
    if (_siblingHint < list.size() && list[_siblingHint] == this) return _siblingHint;
    const auto it = std::find(list.begin(), list.end(), this);
    assert(it != list.end());
    _siblingHint = static_cast<size_t>(it - list.begin());
    return _siblingHint;
}

int Node::SiblingIndex() const { return _parent ? static_cast<int>(PlaceAmongSiblings()) : 0; }

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    int from = SiblingIndex();
    index = Mathf::Clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    Node* self = list[static_cast<size_t>(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, self);
    _siblingHint = static_cast<size_t>(index);
    Changed();
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->_parent)
        if (n == &ancestor) return true;
    return false;
}

std::unique_ptr<Node> Node::Detach() {
    assert(_parent);
    auto& list = _parent->_children;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(PlaceAmongSiblings()));
    std::unique_ptr<Node> self(this);
    _parent = nullptr;
    InvalidateWorld();
    return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->_parent = this;
    raw->InvalidateWorld();
    _children.insert(_children.begin() + index, raw);
    raw->_siblingHint = static_cast<size_t>(index);
    (void)child.release();
    if (raw->_scene != _scene) raw->SetSceneRecursive(_scene);
    raw->Changed();
    raw->RefreshActive();
}

void Node::SetSceneRecursive(Scene* scene) {
    // Entering a scene registers components; their lifecycle follows in RefreshActive.
    _scene = scene;
    if (scene) {
        // A node entering a scene is treated as not yet active so that RefreshActive runs the
        // lifecycle for it.
        _activeInHierarchy = false;
        for (auto& c : _components) scene->Register(c.get());
    }
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

namespace {

// A placement that neither turns nor scales, as most of a scene's containers (a board's areas,
// the scene's groups): it only offsets what it places. Turning by the identity and scaling by
// one give back their operand, so the shortcuts below give the values of the full operations
// (up to the sign of a zero). Compared by their bits, in two loads: a negative zero, which turns
// nothing either, takes the full operations.
bool OnlyMoves(const Node::WorldPose& p) {
    static constexpr Quaternion identity = Quaternion::Identity();
    static constexpr Vector3 one = Vector3::One();
    return std::memcmp(&p.rotation, &identity, sizeof identity) == 0 && std::memcmp(&p.scale, &one, sizeof one) == 0;
}

} // namespace

void Node::ComposeWorld() const {
    // Parent's placement first (kept or composed in turn), then this node's on top of it: the
    // operations of TransformPoint, Rotation and LossyScale, so the same values to the bit as a
    // walk up the parents gives.
    if (!_parent) {
        _world = {_localPosition, _localRotation, _localScale};
    } else if (const WorldPose& above = _parent->World(); OnlyMoves(above)) {
        _world = {above.position + _localPosition, _localRotation, _localScale};
    } else {
        _world.position = above.position + above.rotation * Vector3::Scale(above.scale, _localPosition);
        _world.rotation = above.rotation * _localRotation;
        _world.scale = Vector3::Scale(above.scale, _localScale);
    }
    _worldDirty = false;
}

namespace {

// As InverseTransformPoint on the node placed at p.
Vector3 InverseTransform(const Node::WorldPose& p, const Vector3& world) {
    if (OnlyMoves(p)) return world - p.position;
    Vector3 d = Quaternion::Inverse(p.rotation) * (world - p.position);
    Vector3 s = p.scale;
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

} // namespace

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent) {
        if (!_scene) return;
        parent = &_scene->Root();
    }
    if (parent == _parent || parent->IsChildOf(*this)) return;
    const WorldPose world = World();
    // Leaving a parent a layout places changes that layout too.
    Changed();
    std::unique_ptr<Node> self = _parent ? Detach() : nullptr;
    if (!self) {
        Log::Warning("Node::SetParent: a root node cannot be moved");
        return;
    }
    Scene* oldScene = _scene;
    _parent = parent;
    parent->_children.push_back(self.get());
    _siblingHint = parent->_children.size() - 1;
    (void)self.release();
    if (_scene != parent->_scene) SetSceneRecursive(parent->_scene);
    (void)oldScene;
    if (worldPositionStays) {
        // As SetPosition, SetRotation and the parent's LossyScale would, from one walk up.
        const WorldPose& above = parent->World();
        if (OnlyMoves(above)) {
            _localPosition = world.position - above.position;
            _localRotation = world.rotation;
            _localScale = world.scale;
        } else {
            _localPosition = InverseTransform(above, world.position);
            _localRotation = Quaternion::Inverse(above.rotation) * world.rotation;
            const Vector3 ps = above.scale;
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
            _localScale = {safeDiv(world.scale.x, ps.x), safeDiv(world.scale.y, ps.y), safeDiv(world.scale.z, ps.z)};
        }
    }
    InvalidateWorld();
    Changed();
    RefreshActive();
}

void Node::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    InvalidateWorld();
    Changed();
}
void Node::SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    InvalidateWorld();
    MarkChanged();
}
void Node::SetLocalScale(const Vector3& s) {
    _localScale = s;
    InvalidateWorld();
    MarkChanged();
}

void Node::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    InvalidateWorld();
    Changed();
}

void Node::SetRotation(const Quaternion& q) {
    _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * q : q;
    InvalidateWorld();
    MarkChanged();
}

Vector3 Node::TransformPoint(const Vector3& local) const {
    const WorldPose& w = World();
    Vector3 p = w.rotation * Vector3::Scale(w.scale, local);
    return w.position + p;
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const { return InverseTransform(World(), world); }

void Node::Attach(std::unique_ptr<Component> component, const std::function<void(Component&)>& configure) {
    Component* raw = component.get();
    raw->_node = this;
    if (raw->TracksLayout()) _inLayout = true;
    if (raw->HearsBecameInvisible()) ++_hearingLeaving;
    _components.push_back(std::move(component));
    if (configure) configure(*raw);
    if (_scene) {
        _scene->Register(raw);
        if (!_scene->_building) raw->Refresh();
    }
}

void Node::Walk(bool includeInactive, const std::function<bool(const Node&)>& visit) const {
    WalkImpl(includeInactive, visit);
}

bool Node::WalkImpl(bool includeInactive, const std::function<bool(const Node&)>& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->WalkImpl(includeInactive, visit)) return false;
    return true;
}

} // namespace Engine
