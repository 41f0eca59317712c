/*
 * Removes bubbles from a layout by mouse press. Awake selects entry 0 and gives each button its
 * index; Update acts only while an entry is selected.
 */
#include "game/board/BubbleEditor.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Grid.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

void BubbleEditor::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_buttons);
    map.Remap(_grid);
    map.Remap(_area);
}

void BubbleEditor::Select(int index) {
    _currentTemplate =
        index >= 0 && index < static_cast<int>(_templates.size()) ? _templates[static_cast<size_t>(index)] : nullptr;
}

void BubbleEditor::Awake() {
    Select(0);
    if (!_buttons) return;
    int i = 0;
    for (Engine::Button* button : _buttons->GetComponentsInChildren<Engine::Button>()) {
        // Each listener captures its own copy, so later increments of i leave it unchanged.
        const int index = i++;
        button->OnClick().AddListener(this, [index](BubbleEditor* editor) { editor->Select(index); });
    }
}

void BubbleEditor::Update() {
    if (!_currentTemplate || !Engine::Input::GetMouseButtonDown(0) || !_area) return;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Vector3 w = camera->ScreenToWorldPoint(Engine::Input::MousePosition());
    if (w.y < 0) return;
    for (Engine::Node* child : _area->Children()) {
        const Engine::Vector3 p = child->Position();
        const float dx = p.x - w.x;
        const float dy = p.y - w.y;
        // Compares squares to avoid a root: at radius 0.5, offsets (0.3, 0.3) give 0.18 against
        // 0.25 and hit, while (0.4, 0.4) give 0.32 and miss.
        if (dx * dx + dy * dy <= _radius * _radius) {
            Engine::Destroy(child);
            // Stops the walk once a child is destroyed, so one press removes at most one.
            return;
        }
    }
}
