#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component never outlives the node it points to.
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

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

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
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    int from = SiblingIndex();
    index = Mathf::Clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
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
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    _parent = nullptr;
    return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->_parent = this;
    _children.insert(_children.begin() + index, std::move(child));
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

// The world placement of a node, composed from the top down in one walk up its parents: the
// same operations, in the same order, as Position(), Rotation() and LossyScale() (which walk
// the chain once per level), so the same values to the bit.
using Placement = Node::WorldPose;

Placement ComposeWorld(const Node& node) {
    constexpr int MaxDepth = 64;
    const Node* chain[MaxDepth];
    int count = 0;
    for (const Node* n = &node; n; n = n->Parent()) {
        if (count == MaxDepth) return {node.Position(), node.Rotation(), node.LossyScale()};
        chain[count++] = n;
    }
    const Node& top = *chain[count - 1];
    Placement p{top.LocalPosition(), top.LocalRotation(), top.LocalScale()};
    for (int i = count - 2; i >= 0; --i) {
        const Node& n = *chain[i];
        const Vector3 offset = p.rotation * Vector3::Scale(p.scale, n.LocalPosition());
        p.position = p.position + offset;
        p.rotation = p.rotation * n.LocalRotation();
        p.scale = Vector3::Scale(p.scale, n.LocalScale());
    }
    return p;
}

// As InverseTransformPoint on the node placed at p.
Vector3 InverseTransform(const Placement& p, const Vector3& world) {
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
    const Placement world = ComposeWorld(*this);
    // Leaving a parent a layout places changes that layout too.
    Changed();
    std::unique_ptr<Node> self = _parent ? Detach() : nullptr;
    if (!self) {
        Log::Warning("Node::SetParent: a root node cannot be moved");
        return;
    }
    Scene* oldScene = _scene;
    _parent = parent;
    parent->_children.push_back(std::move(self));
    if (_scene != parent->_scene) SetSceneRecursive(parent->_scene);
    (void)oldScene;
    if (worldPositionStays) {
        // As SetPosition, SetRotation and the parent's LossyScale would, from one walk up.
        const Placement above = ComposeWorld(*parent);
        _localPosition = InverseTransform(above, world.position);
        _localRotation = Quaternion::Inverse(above.rotation) * world.rotation;
        const Vector3 ps = above.scale;
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        _localScale = {safeDiv(world.scale.x, ps.x), safeDiv(world.scale.y, ps.y), safeDiv(world.scale.z, ps.z)};
    }
    Changed();
    RefreshActive();
}

void Node::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    Changed();
}
void Node::SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    MarkChanged();
}
void Node::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkChanged();
}

Vector3 Node::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Node::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Node::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Node::SetRotation(const Quaternion& q) {
    _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * q : q;
    MarkChanged();
}

Node::WorldPose Node::WorldPlacement() const { return ComposeWorld(*this); }

Vector3 Node::LossyScale() const { return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale; }

Vector3 Node::TransformPoint(const Vector3& local) const {
    Vector3 p = Rotation() * Vector3::Scale(LossyScale(), local);
    return Position() + p;
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    Vector3 d = Quaternion::Inverse(Rotation()) * (world - Position());
    Vector3 s = LossyScale();
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Node::Attach(std::unique_ptr<Component> component, const std::function<void(Component&)>& configure) {
    Component* raw = component.get();
    raw->_node = this;
    if (raw->TracksLayout()) _inLayout = true;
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
