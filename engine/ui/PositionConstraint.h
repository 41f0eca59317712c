#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Node;

/// One node a constraint follows, with its weight.
struct ConstraintSource {
    Weak<Node> SourceNode;
    float Weight = 1;
};

/// Keeps its node at the weighted average of its sources' world positions plus an offset, blended
/// with the rest position by the constraint's own weight. Applied every LateUpdate while the
/// constraint is active; sources that are gone or weigh nothing are left out, and with no weight
/// at all the node goes to its rest position. Axes can be left free.
class PositionConstraint : public Behaviour<PositionConstraint> {
public:
    /// Whether the constraint moves its node.
    bool ConstraintActive() const { return _constraintActive; }
    void SetConstraintActive(bool active) { _constraintActive = active; }
    /// Blend between the rest position (0) and the constrained one (1).
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Mathf::Clamp01(weight); }
    /// Added to the weighted position, world units.
    Vector3 TranslationOffset() const { return _translationOffset; }
    void SetTranslationOffset(Vector3 offset) { _translationOffset = offset; }
    /// Where the node goes without sources, world units.
    Vector3 TranslationAtRest() const { return _translationAtRest; }
    void SetTranslationAtRest(Vector3 rest) { _translationAtRest = rest; }
    /// Which world axes follow (x, y, z).
    void SetAxes(bool x, bool y, bool z) {
        _axes[0] = x;
        _axes[1] = y;
        _axes[2] = z;
    }

    int SourceCount() const { return static_cast<int>(_sources.size()); }
    ConstraintSource GetSource(int index) const { return _sources[static_cast<size_t>(index)]; }
    /// Replaces source index; index == SourceCount() appends. Other indices are ignored with a warning.
    void SetSource(int index, ConstraintSource source);
    /// Appends a source and returns its index.
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    void SetSources(std::vector<ConstraintSource> sources) { _sources = std::move(sources); }

    /// The position the constraint would give its node now.
    Vector3 ConstrainedPosition() const;
    /// Moves the node now (also done every LateUpdate while active).
    void Apply();

    void LateUpdate() override {
        if (_constraintActive) Apply();
    }
    void RemapReferences(const CloneMap& map) override;

private:
    std::vector<ConstraintSource> _sources;
    Vector3 _translationOffset;
    Vector3 _translationAtRest;
    float _weight = 1;
    bool _constraintActive = true;
    bool _axes[3] = {true, true, true};
};

} // namespace Engine
