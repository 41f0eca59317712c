#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

/// Interchangeable materials for one material slot of a mesh.
struct MaterialPack {
    /// Authored: the materials to choose from.
    std::vector<Engine::MaterialPtr> _materials;

    /// One of the materials, chosen with an integer in [0, count); none when the pack is empty.
    Engine::MaterialPtr GetMaterial() const;
};

/// Gives the renderer on its node random materials at creation: slot i takes a material of
/// pack i. Slots without a pack, and packs without materials, keep their material.
class MaterialRandomizer : public Engine::Behaviour<MaterialRandomizer> {
public:
    /// Authored: one pack per material slot of the node's renderer, slot 0 first.
    std::vector<MaterialPack> _materials;

    /// `RandomizeMaterials`.
    void Awake() override;
    /// Draws a material for every slot of the node's renderer (nothing without a renderer).
    void RandomizeMaterials();
    /// A material of pack index, or none when there is no such pack or it is empty.
    Engine::MaterialPtr GetMaterial(int index) const;
};
