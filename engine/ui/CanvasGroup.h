#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Node;

/// Fades and gates a whole UI subtree: its alpha multiplies the colours of everything under it,
/// `Interactable` false makes buttons under it ignore the pointer (they still catch it), and
/// `BlocksRaycasts` false lets the pointer pass through everything under it. Nested groups
/// combine: alphas multiply and the flags must all be true, up to a group that ignores its parents.
class CanvasGroup : public Behaviour<CanvasGroup, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Group; }

    /// Alpha in [0, 1].
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) {
        _alpha = Mathf::Clamp01(alpha);
        DrawEpoch::Mark();
    }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { DrawEpoch::Set(_interactable, interactable); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) {
        _blocksRaycasts = blocks;
        MarkChanged();
        DrawEpoch::Mark();
    }
    /// Whether the groups above this one are left out of the combination.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) {
        _ignoreParentGroups = ignore;
        MarkChanged();
        DrawEpoch::Mark();
    }

    /// What the live groups on node and above it allow together.
    struct Combined {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Combined CombinedAt(const Node& node);
    /// Folds this group into what the groups above allowed.
    Combined Apply(Combined above) const;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Engine
