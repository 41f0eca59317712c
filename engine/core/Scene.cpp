/*
 * Runs the frame loop of a node tree and owns what the loop walks: call lists, start queue,
 * sequences and pending destructions. Tick drives them in a fixed order, and user callbacks may
 * change these lists while they are being walked. For that reason the passes go by index, removals
 * leave a null or a stopped mark, and compaction waits until no pass is running. Cloning builds a
 * detached tree first and attaches it last.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"

namespace Engine {

// Only the root is made here; the builder does not run until Build is called.
Scene::Scene(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {
    _root = std::make_unique<Node>("<root>");
    _root->_scene = this;
    _active = this;
}

Scene::~Scene() {
    // Tears down while _active is still set, so an OnDestroy that asks for the active scene can
    // still find this one.
    TearDown();
    if (_active == this) _active = nullptr;
}

void Scene::Build() {
    _building = true;
    if (_builder) _builder(*this);
    _building = false;
    ++_buildCount;
    // Every component built above now gets its lifecycle, parents before children.
    std::function<void(Node&)> wake = [&](Node& n) {
        // An inactive node ends the walk for its whole subtree. The loops below go by index and
        // read the size anew, because a Refresh may add components or children.
        if (!n._activeInHierarchy) return;
        for (size_t i = 0; i < n._components.size(); ++i) n._components[i]->Refresh();
        for (size_t i = 0; i < n._children.size(); ++i) wake(*n._children[i]);
    };
    wake(*_root);
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    return (parent ? *parent : *_root).AddChild(std::move(name));
}

Node& Scene::CreateTemplate(std::string name) { return AdoptTemplate(Node::NewTemplate(std::move(name))); }

Node& Scene::AdoptTemplate(std::unique_ptr<Node> root) {
    // The vector holds pointers, so a returned template reference stays valid when more templates
    // are added.
    _templates.push_back(std::move(root));
    return *_templates.back();
}

namespace {
// The bit of each call list, in the order of Scene::_scheduled.
constexpr unsigned ListCalls[3] = {Component::CallsUpdate, Component::CallsLateUpdate, Component::CallsFixedUpdate};
constexpr int UpdateList = 0, LateUpdateList = 1, FixedUpdateList = 2;
} // namespace

void Scene::Register(Component* c) {
    if (c->_registered) return;
    c->_registered = true;
    // Only the calls the component's type overrides are scheduled: the others do nothing.
    unsigned calls = c->ScheduledCalls();
    for (int list = 0; list < 3; ++list) {
        if (!(calls & ListCalls[list])) continue;
        // The slot remembers the position in the list, so Unregister can clear the entry without a
        // search.
        c->_slots[list] = _scheduled[list].size();
        _scheduled[list].push_back(c);
    }
}

// Leaves null holes instead of erasing, since a pass may be walking these lists: shifting entries
// would make it skip a component. Tick closes the holes at the end of the frame.
void Scene::Unregister(Component* c) {
    if (!c->_registered) return;
    c->_registered = false;
    for (int list = 0; list < 3; ++list) {
        if (c->_slots[list] == Component::NotScheduled) continue;
        _scheduled[list][c->_slots[list]] = nullptr;
        c->_slots[list] = Component::NotScheduled;
        _componentsDirty = true;
    }
    std::replace(_startQueue.begin(), _startQueue.end(), c, static_cast<Component*>(nullptr));
}

// Closes the holes in registration order and renumbers the slots: in [A, null, C], C moves from
// slot 2 to slot 1. It must not run during a ForEachLive pass.
void Scene::CompactRegistry() {
    for (int list = 0; list < 3; ++list) {
        auto& calls = _scheduled[list];
        calls.erase(std::remove(calls.begin(), calls.end(), nullptr), calls.end());
        for (size_t i = 0; i < calls.size(); ++i) calls[i]->_slots[list] = i;
    }
    _componentsDirty = false;
}

void Scene::RunStarts() {
    // The size is read on each turn, so components that join the queue during a Start are started
    // in this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (!c || c->_started || !c->_live) continue;
        c->_started = true;
        c->Start();
    }
    _startQueue.clear();
}

void Scene::ForEachLive(int list, void (Component::*call)()) {
    // Components registered during the pass wait for the next one.
    auto& calls = _scheduled[list];
    // The count is fixed up front and entries are read by index, because a callback that registers
    // a component can make the vector reallocate.
    size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = calls[i];
        if (c && c->_live && c->_started) (c->*call)();
    }
}

void Scene::Tick(float frameSeconds) {
    _active = this;
    // A negative frame time counts as 0, so the clocks never run backwards because of it.
    if (frameSeconds < 0) frameSeconds = 0;
    ++Time::_frameCount;
    // The scale is read once per frame: a callback that changes it affects the next frame, not
    // this one.
    float scaled = frameSeconds * Time::_timeScale;
    Time::_unscaledDelta = frameSeconds;
    Time::_realNow += frameSeconds;

    RunStarts();

    // Fixed steps on scaled time; a long frame runs at most a handful so a stall cannot snowball.
    _fixedAccumulator += scaled;
    // The small tolerance below lets a step run when rounding leaves the accumulator just short of
    // it. Time::_now moves on only after the loop, so the fixed steps of one frame all see the
    // same game time.
    const float step = Time::_fixedDelta;
    int steps = 0;
    // A step of 0 would be due every frame: it means no fixed steps at all.
    while (step > 0 && _fixedAccumulator + 1e-7 >= step && steps < 8) {
        _fixedAccumulator -= step;
        ++steps;
        Time::_delta = step;
        ForEachLive(FixedUpdateList, &Component::FixedUpdate);
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i].second->FixedStep(*this, step);
        RunStarts();
    }
    // Drops the backlog when the cap was hit. With a step of 0.02 s, a frame of 1 s runs 8 steps
    // (0.16 s) and the remaining 0.84 s is discarded.
    if (steps == 8 && _fixedAccumulator > step) _fixedAccumulator = 0;

    Time::_delta = scaled;
    Time::_now += scaled;
    ForEachLive(UpdateList, &Component::Update);
    ForEachLive(LateUpdateList, &Component::LateUpdate);
    RunSequences(scaled, frameSeconds);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].second->LateFrame(*this);
    ProcessDestruction(scaled);

    // Must come after the passes and the destruction, which rely on stable slots.
    if (_componentsDirty) CompactRegistry();
    if (_reloadRequested) {
        // Cleared before the rebuild, so a reload requested by the builder or an Awake is kept for
        // the next frame.
        _reloadRequested = false;
        TearDown();
        Build();
    }
}

// Takes ownership of the coroutine and returns its id. Ids start at 1; 0 reports an empty
// sequence, and Stop reads 0 as all sequences of the owner.
SequenceId Scene::Start(Component* owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return 0;
    SequenceId id = _nextSequenceId++;
    // Runs at once up to its first wait.
    ++_sequencePassDepth;
    // With the depth raised, a Stop made by the running coroutine only marks entries and destroys
    // no frame that may still be on the call stack.
    h.resume();
    --_sequencePassDepth;
    if (h.done()) {
        // The error is copied out first because the promise that holds it goes with the frame. A
        // sequence that ends here never enters the list, and its exception reaches the caller.
        auto error = h.promise().error;
        h.destroy();
        if (error) std::rethrow_exception(error);
        return id;
    }
    _sequences.push_back({owner, id, h, false});
    owner->_hasSequences = true;
    return id;
}

void Scene::Stop(Component* owner, SequenceId id) {
    if (!owner->_hasSequences) return;
    // Stopping everything clears the flag, so later calls for this owner return without scanning
    // the list.
    if (id == 0) owner->_hasSequences = false;
    bool any = false;
    for (auto& r : _sequences)
        if (r.owner == owner && !r.stopped && (id == 0 || r.id == id)) {
            r.stopped = true;
            any = true;
        }
    // Inside a pass the marks are enough: RunSequences compacts when it ends.
    if (any && _sequencePassDepth == 0) CompactSequences();
}

void Scene::CompactSequences() {
    // Destroying frames may run destructors that stop more sequences: take the list first.
    std::vector<Sequence::Handle> dead;
    auto keep = std::remove_if(_sequences.begin(), _sequences.end(), [&](const Running& r) {
        if (r.stopped || r.handle.done()) {
            dead.push_back(r.handle);
            return true;
        }
        return false;
    });
    _sequences.erase(keep, _sequences.end());
    for (auto h : dead) h.destroy();
}

// Resumes the sequences that were listed when the pass began. Those started during the pass have
// already run up to their first wait and join the next one.
void Scene::RunSequences(float delta, float unscaledDelta) {
    std::exception_ptr error;
    ++_sequencePassDepth;
    size_t count = _sequences.size();
    for (size_t i = 0; i < count; ++i) {
        if (_sequences[i].stopped) continue;
        // The handle is copied because the resumed code may start sequences and so move the
        // entries of the vector.
        Sequence::Handle h = _sequences[i].handle;
        if (Sequence::Step(h, delta, unscaledDelta, Time::_frameCount) && h.promise().error && !error)
            error = h.promise().error;
    }
    --_sequencePassDepth;
    // Finished frames are destroyed before the rethrow. One failing sequence does not hold back
    // the others, and only the first error is passed on.
    CompactSequences();
    if (error) std::rethrow_exception(error);
}

// Stopped or finished entries can stay in the list until the next compaction, so they are left out
// of the count.
int Scene::RunningSequenceCount() const {
    return static_cast<int>(std::count_if(_sequences.begin(), _sequences.end(),
                                          [](const Running& r) { return !r.stopped && !r.handle.done(); }));
}

void Scene::Destroy(Node* node, float delay) {
    // The root and nodes of another scene are ignored. The node itself stays in place until
    // ProcessDestruction reaches its entry.
    if (!node || node == _root.get() || node->_scene != this) return;
    node->_destroying = true;
    _destroyQueue.push_back({node, nullptr, delay});
}

void Scene::Destroy(Component* component, float delay) {
    if (!component || component->GetScene() != this) return;
    _destroyQueue.push_back({nullptr, component, delay});
}

void Scene::ProcessDestruction(float delta) {
    // Entries may be added while destroying (OnDestroy destroying more); they are handled too.
    for (size_t i = 0; i < _destroyQueue.size();) {
        Pending& p = _destroyQueue[i];
        if (p.delay > 1e-6) {
            // The countdown includes the frame of the request, and an entry that reaches 0 here
            // goes in the next pass. A delay of 0.5 requested in Update with frames of 0.25 s
            // becomes 0.25, then 0, and the object is destroyed at the end of the third frame.
            p.delay -= delta;
            ++i;
            continue;
        }
        // Copied and erased before the call, because destroying edits this queue and would
        // invalidate p.
        Pending due = p;
        _destroyQueue.erase(_destroyQueue.begin() + static_cast<long>(i));
        if (due.node)
            DestroyNodeNow(due.node);
        else
            DestroyComponentNow(due.component);
    }
}

void Scene::DestroyImmediate(Node* node) {
    if (!node || node == _root.get()) return;
    DestroyNodeNow(node);
}

// Order matters: OnDisable for a live component, then its sequences stop, then OnDestroy if it was
// awake, and only then does it leave the call lists and its node.
void Scene::DestroyComponentNow(Component* c) {
    // Entries for a node or component that is already gone were dropped when it went.
    if (!c->_registered) return;
    _destroyQueue.erase(
        std::remove_if(_destroyQueue.begin(), _destroyQueue.end(), [c](const Pending& p) { return p.component == c; }),
        _destroyQueue.end());
    Node* node = c->_node;
    if (c->_live) {
        c->_live = false;
        c->OnDisable();
    }
    Stop(c, 0);
    if (c->_awake) c->OnDestroy();
    c->_destroyed = true;
    Unregister(c);
    auto& list = node->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Asked before the erase, which deletes the component. The counter mirrors the increment
        // made in CloneTree.
        if (c->HearsBecameInvisible()) --node->_hearingLeaving;
        list.erase(it);
    }
}

void Scene::DestroyNodeNow(Node* node) {
    // Entries in the queue for this node or anything under it would dangle: drop them first.
    _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(),
                                       [node](const Pending& p) {
                                           if (p.node) return p.node->IsChildOf(*node);
                                           return p.component->_node && p.component->_node->IsChildOf(*node);
                                       }),
                        _destroyQueue.end());
    // Disables all components of a node before the first OnDestroy, so none of them is still live
    // when a sibling is told. Parents are finished before their children.
    std::function<void(Node&)> finish = [&](Node& n) {
        for (auto& c : n._components) {
            if (c->_live) {
                c->_live = false;
                c->OnDisable();
            }
            Stop(c.get(), 0);
        }
        for (auto& c : n._components) {
            if (c->_awake && !c->_destroyed) c->OnDestroy();
            c->_destroyed = true;
            Unregister(c.get());
        }
        for (size_t i = 0; i < n._children.size(); ++i) finish(*n._children[i]);
    };
    finish(*node);
    node->Changed();
    if (node->_parent) node->Detach();
}

// Empties the scene but keeps its root, name and builder, so Build can fill it again. Nodes go
// before the systems, which are therefore still there for OnDisable and OnDestroy.
void Scene::TearDown() {
    _destroyQueue.clear();
    for (auto& child : _root->Children()) DestroyNodeNow(child);
    for (auto& r : _sequences) r.stopped = true;
    CompactSequences();
    _templates.clear();
    _systems.clear();
    for (auto& calls : _scheduled) {
        for (Component* c : calls)
            if (c) c->_slots[&calls - _scheduled] = Component::NotScheduled;
        calls.clear();
    }
    _startQueue.clear();
    _fixedAccumulator = 0;
}

// Copies a subtree without attaching it to a scene and records each original with its copy in map.
// References still point at the originals until Copy remaps them.
std::unique_ptr<Node> Scene::CloneTree(const Node& original, CloneMap& map) {
    auto copy = std::make_unique<Node>(original._name);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    // The copy has no parent yet, so its own flag decides; children below combine theirs with it.
    copy->_activeInHierarchy = original._activeSelf;
    copy->_localPosition = original._localPosition;
    copy->_localRotation = original._localRotation;
    copy->_localScale = original._localScale;
    map.Add(&original, copy.get());
    for (auto& c : original._components) {
        auto cc = c->Clone();
        cc->_node = copy.get();
        if (cc->TracksLayout()) copy->_inLayout = true;
        if (cc->HearsBecameInvisible()) ++copy->_hearingLeaving;
        map.Add(c.get(), cc.get());
        copy->_components.push_back(std::move(cc));
    }
    for (auto& child : original._children) {
        auto cc = CloneTree(*child, map);
        cc->_parent = copy.get();
        cc->_activeInHierarchy = cc->_activeSelf && copy->_activeInHierarchy;
        cc->_siblingHint = copy->_children.size();
        // The child list holds raw pointers, so the unique_ptr is released to hand the child over
        // to its parent.
        copy->_children.push_back(cc.get());
        (void)cc.release();
    }
    return copy;
}

// Without a parent an active scene is required. The clone is complete before it is attached, so
// parent may lie inside original without the copy containing itself.
Node& Scene::Copy(const Node& original, Node* parent, const Vector3* worldPosition) {
    if (!parent) {
        Scene* scene = Scene::Active();
        assert(scene && "Instantiate without a parent needs an active scene");
        parent = &scene->Root();
    }
    CloneMap map;
    std::unique_ptr<Node> copy = CloneTree(original, map);
    std::function<void(Node&)> remap = [&](Node& n) {
        for (auto& c : n._components) c->RemapReferences(map);
        for (auto& child : n._children) remap(*child);
    };
    // Remapping waits for the full tree, since a component may refer to a node that is cloned
    // later than itself.
    remap(*copy);
    // Placed before the lifecycle runs, so Awake sees the final position.
    if (worldPosition) copy->_localPosition = parent->InverseTransformPoint(*worldPosition);
    // Taken before the move empties copy; the node keeps its address.
    Node& ref = *copy;
    parent->AdoptChild(std::move(copy), parent->ChildCount());
    return ref;
}

Node& Instantiate(const Node& original, Node* parent) { return Scene::Copy(original, parent, nullptr); }

Node& Instantiate(const Node& original, Node* parent, const Vector3& worldPosition) {
    return Scene::Copy(original, parent, &worldPosition);
}

void Destroy(Node* node, float delay) {
    // Goes to the scene the node belongs to, which need not be the active one; a node without a
    // scene is ignored.
    if (node && node->GetScene()) node->GetScene()->Destroy(node, delay);
}

void Destroy(Component* component, float delay) {
    if (component && component->GetScene()) component->GetScene()->Destroy(component, delay);
}

} // namespace Engine
