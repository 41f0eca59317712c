#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Sequence.h"

namespace Engine {

class Scene;
class CloneMap;

/// A service that mirrors or serves the scene (physics, rendering, UI). One of each type per
/// scene, created on first use and destroyed with the scene's contents.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Once per fixed step, after every `FixedUpdate`, with the step in seconds.
    virtual void FixedStep(Scene&, float /*seconds*/) {}
    /// Once per frame, after the sequence pass and before end-of-frame destruction.
    virtual void LateFrame(Scene&) {}
};

/// The live scene: a tree of nodes under an invisible root, its templates, its systems and the
/// frame loop. A reload destroys everything and runs the builder again; statics survive.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(std::string name = "Main", Builder builder = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene being played (the last one constructed or activated), or nullptr.
    static Scene* Active() { return _active; }
    void MakeActive() { _active = this; }

    const std::string& Name() const { return _name; }

    /// Runs the builder on an empty scene; components get their lifecycle after it returns,
    /// so authored fields set by the builder are in place before any `Awake`.
    void Build();
    /// Rebuilds the scene from its builder at the end of the frame.
    void RequestReload() { _reloadRequested = true; }
    /// Whether a reload waits for the end of the frame.
    bool ReloadRequested() const { return _reloadRequested; }
    /// How many times the scene has been built.
    int BuildCount() const { return _buildCount; }

    /// The invisible root: every top-level node is its child.
    Node& Root() { return *_root; }
    /// A new top-level node (or a child of parent).
    Node& CreateNode(std::string name, Node* parent = nullptr);
    /// A template kept by the scene outside its tree, destroyed with the scene's contents.
    Node& CreateTemplate(std::string name);
    /// Keeps an existing template tree alive as long as the scene's contents.
    Node& AdoptTemplate(std::unique_ptr<Node> root);

    /// Runs one frame: fixed steps of `Time::FixedDelta` scaled seconds (each: `FixedUpdate`,
    /// then the systems' step), `Update`, `LateUpdate`, the sequence pass, the systems' late
    /// frame, end-of-frame destruction and reload. frameSeconds is real time.
    void Tick(float frameSeconds);

    /// Destroys node at the end of the frame, or after delay seconds of game time.
    void Destroy(Node* node, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    /// Destroys at once (outside of callbacks that walk the node).
    void DestroyImmediate(Node* node);

    /// The system of type T, created on first use.
    template <class T>
    T& System() {
        for (auto& [type, sys] : _systems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
        _systems.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*_systems.back().second);
    }
    /// The system of type T, or nullptr when it was never used.
    template <class T>
    T* FindSystem() const {
        for (auto& [type, sys] : _systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    /// Every live T in the scene, in tree order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        return _root->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        return _root->GetComponentInChildren<T>(includeInactive);
    }

    /// Number of sequences waiting to be resumed.
    int RunningSequenceCount() const;

    /// Copies original under parent (nullptr: the active scene's root); see `Instantiate`.
    static Node& Copy(const Node& original, Node* parent, const Vector3* worldPosition);

private:
    friend class Node;
    friend class Component;

    struct Running {
        Component* owner;
        SequenceId id;
        Sequence::Handle handle;
        bool stopped;
    };
    struct Pending {
        Node* node;
        Component* component;
        double delay;
    };

    static std::unique_ptr<Node> CloneTree(const Node& original, CloneMap& map);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunStarts();
    void CompactRegistry();
    void ForEachLive(int list, void (Component::*call)());
    void RunSequences(float delta, float unscaledDelta);
    void CompactSequences();
    void ProcessDestruction(float delta);
    void TearDown();
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);

    SequenceId Start(Component* owner, Sequence sequence);
    void Stop(Component* owner, SequenceId id);

    static inline Scene* _active = nullptr;
    std::string _name;
    Builder _builder;
    std::unique_ptr<Node> _root;
    std::vector<std::unique_ptr<Node>> _templates;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> _systems;
    /// The components that override Update, LateUpdate and FixedUpdate, in registration order
    /// (holes left by unregistered ones until the end of the frame).
    std::vector<Component*> _scheduled[3];
    std::vector<Component*> _startQueue;
    std::vector<Running> _sequences;
    std::vector<Pending> _destroyQueue;
    SequenceId _nextSequenceId = 1;
    double _fixedAccumulator = 0;
    int _sequencePassDepth = 0;
    bool _building = false;
    bool _reloadRequested = false;
    bool _componentsDirty = false;
    int _buildCount = 0;
};

/// Copies a node tree (a template or a live node) with its components under parent, keeping the
/// copy's local placement from the original root; references inside the copy point into the
/// copy. The copy's components get their lifecycle when the copy is active in a scene.
Node& Instantiate(const Node& original, Node* parent);
/// The same, then places the copy's root at a world position.
Node& Instantiate(const Node& original, Node* parent, const Vector3& worldPosition);
/// Copies the tree of a component's node and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Node* parent) {
    Node& copy = Instantiate(original->GetNode(), parent);
    const Node& src = original->GetNode();
    for (int i = 0; i < src.ComponentCount(); ++i)
        if (src.ComponentAt(i) == original) return static_cast<T*>(copy.ComponentAt(i));
    return nullptr;
}

/// Destroys a node of the active scene at the end of the frame (or after delay seconds).
void Destroy(Node* node, float delay = 0);
void Destroy(Component* component, float delay = 0);

} // namespace Engine
