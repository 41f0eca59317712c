/*
 * Turns the stored hat and rocket choices into visuals on waking: each Awake reads its index from
 * GameManager and hands it to Show, which checks it against the authored list before using it.
 */
#include "game/presentation/SelectedItemLook.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameManager.h"

namespace Helper {

using Master::GameManager;
using Master::ItemType;

void HatLook::Awake() { Show(GameManager::GetItem(ItemType::Hat)); }

void HatLook::RemapReferences(const Engine::CloneMap& map) { map.Remap(_renderer); }

void HatLook::Show(int index) {
    if (!_renderer) return;
    const bool known = index >= 0 && index < static_cast<int>(_pictures.size());
    // Set on both paths, so a valid index shown after an unknown one turns the renderer back on.
    _renderer->SetEnabled(known);
    if (known) _renderer->SetSprite(_pictures[static_cast<size_t>(index)]);
}

void RocketLook::Awake() { Show(GameManager::GetItem(ItemType::Rocket)); }

void RocketLook::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_glow);
    map.Remap(_base);
}

void RocketLook::Show(int index) {
    // An unknown index returns before either renderer is touched, so both keep their colours.
    if (index < 0 || index >= static_cast<int>(_looks.size())) return;
    const Look& look = _looks[static_cast<size_t>(index)];
    if (_glow) _glow->SetColor(look.Glow);
    if (_base) _base->SetColor(look.Base);
}

} // namespace Helper
