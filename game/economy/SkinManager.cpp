/*
 * Dresses the character's renderers in the colour and outfit chosen in the shop. The stored
 * choices are read through `GameManager`, and `UpdateSkin` applies a given index directly without
 * reading them. Colours go through the shared `_propertyBlock`, while outfits replace one material
 * slot on each part.
 */
#include "game/economy/SkinManager.h"

#include "engine/core/CloneMap.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameManager.h"

namespace Vantorel::Scripts {

using Master::GameManager;
using Master::ItemType;

void SkinManager::Awake() {
    _propertyBlock.clear();
    // The block is seeded with the first part's own colour before any update, so `ApplyBlock` has
    // a colour to set even if `_colorKey` differs from `ColorProperty`.
    if (!_skinParts.empty() && _skinParts.front().Skin && _skinParts.front().Skin->HasColorOverride())
        _propertyBlock[ColorProperty] = _skinParts.front().Skin->GetColor();
    UpdateColorSkin();
    UpdateOutfitSkin();
}

void SkinManager::RemapReferences(const Engine::CloneMap& map) {
    for (SkinnedPart& part : _skinParts) map.Remap(part.Skin);
}

void SkinManager::UpdateSkins() {
    UpdateColorSkin();
    UpdateOutfitSkin();
}

void SkinManager::UpdateColorSkin() { UpdateColorSkin(GameManager::GetItem(ItemType::Color)); }

void SkinManager::UpdateOutfitSkin() { UpdateOutfitSkin(GameManager::GetItem(ItemType::Outfit)); }

void SkinManager::UpdateColorSkin(int index) {
    // The index comes from the save: one without a colour (a damaged save, a shop with more
    // items than colours) leaves the skin as it is rather than reading past the list.
    if (index < 0 || index >= static_cast<int>(_skinColors.size())) return;
    _propertyBlock[_colorKey] = _skinColors[static_cast<size_t>(index)];
    for (const SkinnedPart& part : _skinParts)
        if (part.Skin) ApplyBlock(*part.Skin);
}

void SkinManager::UpdateOutfitSkin(int index) {
    if (index < 0 || index >= static_cast<int>(_outfitMaterials.size())) return;
    for (const SkinnedPart& part : _skinParts) {
        // A negative slot keeps a part out of outfit changes, though it still takes the colour.
        if (!part.Skin || part.Index < 0) continue;
        // The list is edited as a local copy and set back whole, which leaves the part's other
        // slots as they were.
        std::vector<Engine::MaterialPtr> materials = part.Skin->SharedMaterials();
        // A slot past the end grows the list: index 2 on a part with one material makes three
        // entries, with slot 1 left empty.
        if (static_cast<size_t>(part.Index) >= materials.size()) materials.resize(static_cast<size_t>(part.Index) + 1);
        materials[static_cast<size_t>(part.Index)] = _outfitMaterials[static_cast<size_t>(index)];
        part.Skin->SetSharedMaterials(std::move(materials));
    }
}

void SkinManager::UpdateSkin(ItemType itemType, int index) {
    switch (itemType) {
    case ItemType::Outfit: UpdateOutfitSkin(index); break;
    case ItemType::Color: UpdateColorSkin(index); break;
    // Hats and rockets change neither colour nor outfit material, so they are accepted and
    // ignored.
    case ItemType::Hat:
    case ItemType::Rocket: break;
    }
}

void SkinManager::ApplyBlock(Engine::Renderer& renderer) const {
    // A renderer has one colour property, its colour override.
    if (auto it = _propertyBlock.find(ColorProperty); it != _propertyBlock.end()) renderer.SetColor(it->second);
}

} // namespace Vantorel::Scripts
