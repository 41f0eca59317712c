#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/economy/ItemType.h"

namespace Engine {
class Renderer;
}

namespace Vantorel::Scripts {

/// A renderer that takes the character's skin, and the slot of its material list that takes the
/// outfit material.
struct SkinnedPart {
    Engine::Renderer* Skin = nullptr;
    int Index = 0;
};

/// Dresses the character from the stored shop selection: the selected outfit's material goes
/// into every skinned part's slot, and the selected colour is set on every skinned part. Applied
/// at creation; a later selection shows after `UpdateSkins` or the next scene load.
class SkinManager : public Engine::Behaviour<SkinManager> {
public:
    /// The colour overrides given to the skinned renderers, by property name.
    using PropertyBlock = std::unordered_map<std::string, Engine::Color>;
    /// The one colour property a renderer has (its colour override).
    static constexpr const char* ColorProperty = "_Color";

    // Authored.
    std::vector<SkinnedPart> _skinParts;
    /// One material per outfit index.
    std::vector<Engine::MaterialPtr> _outfitMaterials;
    /// The property the skin colour overrides.
    std::string _colorKey = ColorProperty;
    /// One colour per colour index.
    std::vector<Engine::Color> _skinColors;

    /// Created at creation from the first skinned part's overrides.
    PropertyBlock _propertyBlock;

    /// `UpdateColorSkin` then `UpdateOutfitSkin`, from the stored selection.
    void UpdateSkins();
    void UpdateColorSkin();
    void UpdateOutfitSkin();
    /// Sets `_colorKey` to colour index in the block and gives the block to every skinned part.
    void UpdateColorSkin(int index);
    /// Puts outfit index's material into every skinned part's slot.
    void UpdateOutfitSkin(int index);
    /// Outfit and colour change the skin; the other kinds do nothing.
    void UpdateSkin(Master::ItemType itemType, int index);

    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void ApplyBlock(Engine::Renderer& renderer) const;
};

} // namespace Vantorel::Scripts
