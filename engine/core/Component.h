#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace Engine {

class Node;
class Scene;
class CloneMap;
struct Collision2D;
class Collider2D;
struct PointerEventData;

/// Identifies one started sequence of a component, for `StopSequence`.
using SequenceId = std::uint64_t;

/// Base of every component attached to a node. The lifecycle, in order: `Awake` when the
/// component is created on an active node (or its node first becomes active), `OnEnable` when
/// it becomes enabled and active, `Start` before its first frame, then each frame `Update` and
/// `LateUpdate`, each fixed step `FixedUpdate`, and `OnDisable` / `OnDestroy`. The enabled flag
/// skips the per-frame and per-step calls but not sequences; deactivating the node (or an
/// ancestor) or destroying the component stops its sequences.
class Component : public Object {
public:
    Component() = default;
    /// Copies authored state only; the copy belongs to no node until it is attached.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    /// The node this component is attached to.
    Node& GetNode() const { return *_node; }
    /// The scene of the node, or nullptr for a template.
    Scene* GetScene() const;

    /// The component's own on/off switch.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on a node that is active in the scene.
    bool IsActiveAndEnabled() const { return _live; }

    /// Starts a sequence owned by this component: it runs at once up to its first wait.
    /// Does nothing (and returns 0) when the node is not active in a scene.
    SequenceId StartSequence(Sequence sequence);
    /// Stops one started sequence; it never resumes again.
    void StopSequence(SequenceId id);
    /// Stops every sequence this component started.
    void StopAllSequences();

    /// Shortcuts for searches on the node.
    template <class T>
    T* GetComponent() const;

    // Lifecycle and notices, overridden by components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A solid contact began between this node's body and another (after the physics step).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    /// Another collider entered a trigger of, or on, this node (after the physics step).
    virtual void OnTriggerEnter2D(Collider2D&) {}
    /// A renderer of this node has left the main camera's view.
    virtual void OnBecameInvisible() {}
    /// Whether this component hears `OnBecameInvisible`: renderers of nodes where none does are
    /// not judged by the visibility pass. `Behaviour` answers from its type; the default is yes.
    virtual bool HearsBecameInvisible() const { return true; }
    /// Pointer pressed, released, or pressed and released on this UI element.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

    /// The per-frame calls (`FrameCall` bits) the scene runs for this component. The scene asks
    /// once, when the component enters it, and schedules only these; the default is all of them.
    /// `Behaviour` answers with the calls its type overrides.
    virtual unsigned ScheduledCalls() const { return AllFrameCalls; }
    enum FrameCall : unsigned { CallsUpdate = 1, CallsLateUpdate = 2, CallsFixedUpdate = 4 };
    static constexpr unsigned AllFrameCalls = CallsUpdate | CallsLateUpdate | CallsFixedUpdate;

    /// Whether a layout places this component's node (a UI rectangle): changes of such a node,
    /// and of the nodes directly under it, count in `Node::LayoutEpoch`.
    virtual bool TracksLayout() const { return false; }

    /// A copy of this component with its authored state (see `Behaviour`).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Points references into a copied tree at the copies (`CloneMap::Remap` each one).
    virtual void RemapReferences(const CloneMap&) {}

private:
    friend class Node;
    friend class Scene;
    /// Runs Awake/OnEnable/OnDisable so the component's state matches its node and flag.
    void Refresh();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _live = false;
    bool _destroyed = false;
    bool _registered = false;
    /// Set when the scene lists a sequence of this component, cleared when it stops them all:
    /// stopping the sequences of a component that has none costs nothing.
    bool _hasSequences = false;
    /// Where the component sits in each of the scene's three call lists (Update, LateUpdate,
    /// FixedUpdate), or NotScheduled.
    static constexpr size_t NotScheduled = ~size_t{0};
    size_t _slots[3] = {NotScheduled, NotScheduled, NotScheduled};
};

namespace Detail {
// Whether T declares (or inherits from a class below Component) the per-frame call named by
// the pointer type: &T::Update names Component's own when no class in between overrides it.
// A call the trait cannot see (a private override) counts as overridden.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesBecameInvisible() {
    if constexpr (requires { &T::OnBecameInvisible; })
        return !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr unsigned FrameCallsOf() {
    return (OverridesUpdate<T>() ? Component::CallsUpdate : 0u) |
           (OverridesLateUpdate<T>() ? Component::CallsLateUpdate : 0u) |
           (OverridesFixedUpdate<T>() ? Component::CallsFixedUpdate : 0u);
}
} // namespace Detail

/// Implements `Clone` for a component type by copying it: `class Bubble : public Behaviour<Bubble>`.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    /// The calls Derived overrides; a type derived further (without its own `Behaviour`) may
    /// override any of them, so it gets them all.
    unsigned ScheduledCalls() const override {
        if (typeid(*this) != typeid(Derived)) return Component::AllFrameCalls;
        return Detail::FrameCallsOf<Derived>();
    }
    bool HearsBecameInvisible() const override {
        return typeid(*this) != typeid(Derived) || Detail::OverridesBecameInvisible<Derived>();
    }
};

} // namespace Engine
