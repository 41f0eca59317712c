#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Node;
}

/// Shows a node once the finger that armed it has left the screen: a hint that opens with the
/// press that starts play would otherwise be hidden by that very press.
class ShowAfterRelease : public Engine::Behaviour<ShowAfterRelease> {
public:
    /// Authored: the node shown.
    Engine::Node* _target = nullptr;

    /// Shows `_target` at the first frame without the primary button held (or went up).
    void Arm() { _armed = true; }

    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    bool _armed = false;
};
