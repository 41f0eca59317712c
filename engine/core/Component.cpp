/*
 * Keeps a component's lifecycle in step with its node and enabled flag, and hands its sequences to
 * the scene, which runs them.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace Engine {

Component::~Component() = default;

Scene* Component::GetScene() const { return _node ? _node->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Component::Refresh() {
    if (!_node || !_node->_scene || _destroyed || _node->_scene->_building) return;
    Scene& scene = *_node->_scene;
    bool active = _node->_activeInHierarchy;
    if (active && !_awake) {
        // Set before the call, so a Refresh reached from inside Awake does not run it twice.
        _awake = true;
        Awake();
        if (_destroyed) return;
        // Awake may have switched the node off again.
        active = _node->_activeInHierarchy;
    }
    if (!active) scene.Stop(this, 0);
    bool want = active && _enabled && _awake;
    if (want == _live) return;
    // Updated before the callbacks, so a nested Refresh compares against the new state.
    _live = want;
    if (want) {
        if (!_started) scene._startQueue.push_back(this);
        OnEnable();
    } else {
        OnDisable();
    }
}

SequenceId Component::StartSequence(Sequence sequence) {
    Scene* scene = GetScene();
    if (!scene || !_node->ActiveInHierarchy() || _destroyed) return 0;
    return scene->Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
    // StartSequence returns 0 when it starts nothing, while Scene::Stop takes 0 as all sequences;
    // passing it on would stop them all.
    if (Scene* scene = GetScene(); scene && id != 0) scene->Stop(this, id);
}

void Component::StopAllSequences() {
    if (Scene* scene = GetScene()) scene->Stop(this, 0);
}

} // namespace Engine
