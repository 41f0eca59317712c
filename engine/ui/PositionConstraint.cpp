/*
 * Steers a node toward the weighted mean of other nodes' positions. ConstrainedPosition computes
 * the goal from the source list without touching the node, and Apply writes it. Because nothing is
 * cached between calls, edits to sources, weights or axes show at the next Apply.
 */
#include "engine/ui/PositionConstraint.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Engine {

void PositionConstraint::SetSource(int index, ConstraintSource source) {
    if (index == SourceCount()) {
        _sources.push_back(std::move(source));
    } else if (index >= 0 && index < SourceCount()) {
        _sources[static_cast<size_t>(index)] = std::move(source);
    } else {
        Log::Warning("PositionConstraint::SetSource: no source at that index");
    }
}

int PositionConstraint::AddSource(ConstraintSource source) {
    _sources.push_back(std::move(source));
    return SourceCount() - 1;
}

void PositionConstraint::RemoveSource(int index) {
    // Sources after the removed one move down a place, so indices returned earlier by AddSource
    // may then name a different source.
    if (index >= 0 && index < SourceCount()) _sources.erase(_sources.begin() + index);
}

Vector3 PositionConstraint::ConstrainedPosition() const {
    Vector3 sum;
    float total = 0;
    for (const auto& s : _sources) {
        Node* n = s.SourceNode.Get();
        if (!n || s.Weight <= 0) continue;
        sum += n->Position() * s.Weight;
        total += s.Weight;
    }
    // Dividing by the summed weights means they need not add up to 1: x = 0 at weight 1 and x = 10
    // at weight 3 give 30 / 4 = 7.5 before the offset.
    Vector3 target = total > 0 ? sum / total + _translationOffset : _translationAtRest;
    Vector3 blended = Vector3::Lerp(_translationAtRest, target, _weight);
    Vector3 current = GetNode().Position();
    // A free axis returns the node's present coordinate, so Apply leaves it alone.
    return {_axes[0] ? blended.x : current.x, _axes[1] ? blended.y : current.y, _axes[2] ? blended.z : current.z};
}

void PositionConstraint::Apply() {
    Vector3 p = ConstrainedPosition();
    // Writing only a real move keeps a resting node from counting as a change every frame.
    if (Vector3::Distance(p, GetNode().Position()) > 1e-6f) GetNode().SetPosition(p);
}

void PositionConstraint::RemapReferences(const CloneMap& map) {
    for (auto& s : _sources)
        if (Node* n = s.SourceNode.Get()) s.SourceNode = static_cast<Node*>(map.Find(n));
}

} // namespace Engine
