/*
 * Runs a tab bar in which a button's position in _menuButtons is its tab number. Awake collects
 * the buttons and attaches the listeners, and both presses and the initial selection go through
 * OnClick, which updates buttons, animators and pages together.
 */
#include "game/presentation/MultiPanels.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

namespace Vantorel::Scripts {

void MultiPanels::Awake() {
    _menuButtons = _buttons ? _buttons->GetComponentsInChildren<Engine::Button>(true) : std::vector<Engine::Button*>{};
    // The index is captured by value, so each listener keeps its own tab number after the loop
    // ends.
    for (int i = 0; i < static_cast<int>(_menuButtons.size()); ++i)
        _menuButtons[static_cast<size_t>(i)]->OnClick().AddListener(
            this, [i](MultiPanels* panels) { panels->OnClick(i, true); });
    OnClick(_default, false);
}

void MultiPanels::OnClick(int index, bool sound) {
    _selected = index;
    for (int i = 0; i < static_cast<int>(_menuButtons.size()); ++i) {
        Engine::Button* button = _menuButtons[static_cast<size_t>(i)];
        // An index outside the list leaves every button pressable and changes no page.
        button->SetInteractable(i != index);
        if (!_animate || !button->GetNode().ActiveSelf()) continue;
        if (auto* animator = button->GetNode().GetComponent<Engine::Animator>())
            animator->SetBool("Selected", i == index);
    }
    // Only the sibling order changes; _menuButtons keeps its order, so tab numbers stay valid.
    if (_reorder && index >= 0 && index < static_cast<int>(_menuButtons.size()))
        _menuButtons[static_cast<size_t>(index)]->GetNode().SetAsLastSibling();
    for (Engine::Node* panel : _panels)
        if (panel && index >= 0 && index < panel->ChildCount())
            Helper::Utils::SetChildVisible(*panel->Child(index), true);
    if (sound) Master::Audio::PlaySound(_buttonSound);
}

void MultiPanels::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_buttons);
    map.Remap(_panels);
    map.Remap(_menuButtons);
}

} // namespace Vantorel::Scripts
