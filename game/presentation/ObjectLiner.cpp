/*
 * Places children in a row by sibling index, so the order of the children decides their positions.
 */
#include "game/presentation/ObjectLiner.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace Helper {

void ObjectLiner::Arrange() {
    Engine::Node& node = GetNode();
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Engine::Vector3 jitter = Engine::Vector3::Scale(_randomness, Engine::Random::InsideUnitSphere());
        node.Child(i)->SetLocalPosition(_offset * static_cast<float>(i) + jitter);
    }
}

void ObjectLiner::Randomize() {
    Engine::Node& node = GetNode();
    for (int i = 0; i < node.ChildCount(); ++i)
        node.Child(i)->SetSiblingIndex(Engine::Random::Range(0, node.ChildCount()));
    // Positions follow the index, so they are set again after the shuffle; otherwise the children
    // would keep their old places.
    Arrange();
}

} // namespace Helper
