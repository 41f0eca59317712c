#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Button;
class Node;
} // namespace Engine

namespace Vantorel::Scripts {

/// A tab bar: button i under `_buttons` selects tab i, which shows child i of every panel in
/// `_panels` and hides its siblings. The selected tab's button cannot be pressed again.
class MultiPanels : public Engine::Behaviour<MultiPanels> {
public:
    // Authored.
    /// The tab selected at creation (without a sound).
    int _default = 0;
    /// The node under which the tab buttons lie (inactive ones count too, in scene order).
    Engine::Node* _buttons = nullptr;
    /// Drive each active button's animator boolean "Selected".
    bool _animate = false;
    /// Move the selected button last among its siblings, so it is drawn over the others.
    bool _reorder = false;
    /// Each panel's child i is the page of tab i.
    std::vector<Engine::Node*> _panels;
    /// Played when the player presses a tab.
    Master::SimpleSound _buttonSound;

    // Set at creation.
    /// Every button under `_buttons`; button i is tab i.
    std::vector<Engine::Button*> _menuButtons;

    /// The selected tab, -1 before the first selection.
    int Selected() const { return _selected; }
    /// Selects tab index: buttons, animators, pages, and the sound when sound is true.
    void OnClick(int index, bool sound);

    /// Finds the buttons, gives each its press listener and selects `_default` silently.
    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    int _selected = -1;
};

} // namespace Vantorel::Scripts
