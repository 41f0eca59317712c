#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Scene;

namespace Detail {
/// component as a T, or nullptr: what dynamic_cast<T*> gives, found once per concrete type of
/// component. Each concrete type holds its T part at the same offset in every object, so the
/// answer of one dynamic_cast serves every later object of that type (types compare by the
/// address of their type_info, one object per type in the program). The table keeps two types
/// per hashed address, the one used last first, so that the few types of one node (a bubble's
/// body, collider, renderer and itself) stay known together whatever their addresses; a type
/// that finds no room only costs a dynamic_cast. The searches of the scene ask this millions of times.
template <class T>
T* CastComponent(Component* component) {
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    constexpr std::ptrdiff_t NotT = PTRDIFF_MIN;
    constexpr unsigned SetBits = 5;
    static Known known[std::size_t{1} << SetBits][2];
    const std::type_info* type = &typeid(*component);
    const auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    Known* set = known[hash >> (64 - SetBits)];
    auto answer = [&](const Known& k) {
        return k.offset == NotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + k.offset);
    };
    if (set[0].type == type) return answer(set[0]);
    if (set[1].type == type) {
        std::swap(set[0], set[1]);
        return answer(set[0]);
    }
    T* cast = dynamic_cast<T*>(component);
    set[1] = set[0];
    set[0] = {type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : NotT};
    return cast;
}
} // namespace Detail

/// A bit mask of layers 0..31.
using LayerMask = std::uint32_t;
/// The mask of one layer.
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

/// An object of the scene: name, tag, layer, an active flag, a parent and ordered children,
/// a placement (position, rotation, scale) and components. Children are owned by their parent.
/// A node outside any scene is a template: its components are not live until it is copied.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// A new node outside every scene (a template root).
    static std::unique_ptr<Node> NewTemplate(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Sets the layer of this node and every node under it.
    void SetLayerRecursively(int layer);

    /// The scene this node lives in, or nullptr for a template.
    Scene* GetScene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active (for a template: its own flags only).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    /// Destruction requested; the node goes at the end of the frame (or after its delay).
    bool IsDestroying() const { return _destroying; }

    // Hierarchy.
    Node* Parent() const { return _parent; }
    /// Moves this node under parent (nullptr: the scene root) at the end of its children. With
    /// worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node* Child(int index) const { return _children[static_cast<size_t>(index)]; }
    /// The direct children, in order (a copy: safe to walk while the tree changes).
    std::vector<Node*> Children() const;
    /// A new child node at the end of the children.
    Node& AddChild(std::string name);
    /// The first direct child with this name, or a path "a/b/c" of names.
    Node* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Whether this node is ancestor or itself.
    bool IsChildOf(const Node& ancestor) const;

    // Placement. Positions in world units, angles in degrees.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    /// Sets the local position as the layout that places this node puts it: counted in
    /// ChangeEpoch only, since that layout has nothing left to do about it.
    void SetLocalPositionLaidOut(const Vector3& p) {
        _localPosition = p;
        InvalidateWorld();
        ++_changeEpoch;
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 Position() const { return World().position; }
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    /// The product of the scales from the root down (no shear).
    Vector3 LossyScale() const { return World().scale; }
    /// World position, rotation and scale together (what `Position`, `Rotation` and
    /// `LossyScale` give). Kept by the node: the reference holds until it or a node above it
    /// moves, so copy it to keep it longer.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const WorldPose& WorldPlacement() const { return World(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    /// A local point to world space and back.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by Euler angles in degrees about the local axes.
    void Rotate(const Vector3& deg) { SetLocalRotation(_localRotation * Quaternion::Euler(deg)); }

    /// Counts every change of placement, parent, active flag or layer anywhere: systems that
    /// mirror the scene (physics) compare it to know when to look again.
    static std::uint64_t ChangeEpoch() { return _changeEpoch; }
    static void MarkChanged() { ++_changeEpoch; }
    /// Counts the changes of position, parent, order or active flag of the nodes a layout
    /// places (those with a component that `TracksLayout`) and of their direct children: a
    /// layout compares it to know when to look again, and ignores every other node's moves
    /// (and every turn or scale: a layout places, it does not read them).
    static std::uint64_t LayoutEpoch() { return _layoutEpoch; }
    /// Whether a layout places this node.
    bool InLayout() const { return _inLayout; }
    /// Changes each time this node's world placement may have changed after it was last read
    /// (it or a node above it moved, turned, scaled or changed parent): a system that read the
    /// placement and kept this count knows, while the count is the same, that it still holds.
    std::uint32_t WorldVersion() const { return _worldVersion; }
    /// Whether a component of this node hears `OnBecameInvisible` (kept as components come and go).
    bool HearsBecameInvisible() const { return _hearingLeaving > 0; }

    // Components.
    /// Adds a component; configure (optional) runs before its Awake.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), {});
        return raw;
    }
    template <class T>
    T* AddComponentWith(const std::function<void(T&)>& configure) {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), [&](Component&) { configure(*raw); });
        return raw;
    }
    /// The first component of type T on this node, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = Detail::CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Detail::CastComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    /// The first T on this node or under it, depth first, parent before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const Node& n) {
            found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on this node and under it, depth first, parent before children.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this node or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component* ComponentAt(int i) const { return _components[static_cast<size_t>(i)].get(); }

    /// Visits this node and those under it, depth first, parent before children; inactive
    /// subtrees are skipped unless includeInactive. The visitor returns false to stop.
    void Walk(bool includeInactive, const std::function<bool(const Node&)>& visit) const;

private:
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, const std::function<void(Component&)>& configure);
    bool WalkImpl(bool includeInactive, const std::function<bool(const Node&)>& visit) const;
    /// Appends every T of this node and those under it in the order of `Walk` (a board's
    /// falling check lists its bubbles this way, without a call through a function per node).
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = Detail::CastComponent<T>(c.get())) out.push_back(t);
        for (size_t i = 0; i < _children.size(); ++i) _children[i]->CollectInChildren(out, includeInactive);
    }
    /// Recomputes active-in-hierarchy under this node and runs the lifecycle where it changed.
    void RefreshActive();
    void UpdateActiveFlags(std::vector<Node*>& changed);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Node> Detach();
    /// Where this node stands among its parent's children (it has a parent): its place when it
    /// was last put there or looked up, when that still holds, else a search of the list.
    size_t PlaceAmongSiblings() const;
    void AdoptChild(std::unique_ptr<Node> child, int index);
    /// The world placement, kept from the last time it was asked for until this node or one
    /// above it moves (composed from the parent's, with the same operations as a walk up).
    const WorldPose& World() const {
        if (_worldDirty) ComposeWorld();
        return _world;
    }
    void ComposeWorld() const;
    /// Forgets the kept world placement of this node and of every node under it. A node whose
    /// placement is forgotten has forgotten those under it too, so the walk stops there.
    void InvalidateWorld() {
        if (_worldDirty) return;
        _worldDirty = true;
        ++_worldVersion;
        for (auto& c : _children) c->InvalidateWorld();
    }
    /// Counts a change of this node: in ChangeEpoch, and in LayoutEpoch when a layout places
    /// this node or its parent.
    void Changed() {
        ++_changeEpoch;
        if (_inLayout || (_parent && _parent->_inLayout)) ++_layoutEpoch;
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _inLayout = false;
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    // This node's last known place in its parent's children; taking out or putting in an
    // earlier sibling moves it, and the next look-up finds it again.
    mutable size_t _siblingHint = 0;
    // Owned: deleted with this node. Plain pointers, so that taking one out of a long list (a
    // board's bubbles leaving it one by one) moves the rest as one block of memory.
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    mutable WorldPose _world;
    mutable bool _worldDirty = true;
    std::uint32_t _worldVersion = 0;
    // How many of the components hear OnBecameInvisible.
    int _hearingLeaving = 0;
    static inline std::uint64_t _changeEpoch = 0;
    static inline std::uint64_t _layoutEpoch = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _node ? _node->GetComponent<T>() : nullptr;
}

} // namespace Engine
