/*
 * Swaps the materials of a renderer for random picks, one pack per slot, once on waking and again
 * on each call of RandomizeMaterials.
 */
#include "game/presentation/MaterialRandomizer.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

Engine::MaterialPtr MaterialPack::GetMaterial() const {
    if (_materials.empty()) return nullptr;
    return _materials[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_materials.size())))];
}

void MaterialRandomizer::Awake() { RandomizeMaterials(); }

void MaterialRandomizer::RandomizeMaterials() {
    auto* renderer = GetNode().GetComponent<Engine::Renderer>();
    if (!renderer) return;
    // Works on a local list that starts with the present materials, so a slot whose pack yields
    // none is handed back unchanged: with three slots and two packs, slot 2 keeps its own.
    std::vector<Engine::MaterialPtr> slots = renderer->SharedMaterials();
    for (size_t i = 0; i < slots.size(); ++i)
        if (Engine::MaterialPtr material = GetMaterial(static_cast<int>(i))) slots[i] = std::move(material);
    renderer->SetSharedMaterials(std::move(slots));
}

Engine::MaterialPtr MaterialRandomizer::GetMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(_materials.size())) return nullptr;
    return _materials[static_cast<size_t>(index)].GetMaterial();
}
