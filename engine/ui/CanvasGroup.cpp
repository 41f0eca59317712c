#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/Node.h"

namespace Engine {

CanvasGroup::Combined CanvasGroup::Apply(Combined above) const {
    if (_ignoreParentGroups) above = {};
    return {above.alpha * _alpha, above.interactable && _interactable, above.blocksRaycasts && _blocksRaycasts};
}

CanvasGroup::Combined CanvasGroup::CombinedAt(const Node& node) {
    // Groups from the top down, so a group that ignores its parents resets what is above it.
    std::vector<const CanvasGroup*> groups;
    for (const Node* n = &node; n; n = n->Parent())
        for (int i = 0; i < n->ComponentCount(); ++i) {
            UiComponent* ui = UiComponent::From(n->ComponentAt(i));
            if (ui && ui->Kind() == UiKind::Group && ui->IsActiveAndEnabled())
                groups.push_back(static_cast<const CanvasGroup*>(ui));
        }
    Combined c;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) c = (*it)->Apply(c);
    return c;
}

} // namespace Engine
