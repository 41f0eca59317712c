#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/presentation/SceneMaterial.h"

namespace Helper {

/// One world of the `WorldRandomizer`: when shown it hides its siblings and sets the scene's
/// fog, the sky (a sky material, or the plain fog colour without one) and the colours and
/// textures of the shared scenery materials it names.
class WorldDefinition : public Engine::Behaviour<WorldDefinition> {
public:
    // Authored.
    /// The scene's fog colour, and the camera's clear colour when there is no sky material.
    Engine::Color _skyFog = Engine::Color::Black();
    /// The sky; none clears to `_skyFog`.
    Engine::MaterialPtr _skyMaterial;
    /// Shared materials this world recolours, applied in order.
    std::vector<SceneMaterial> _sceneMaterials;

    /// `Activate` whenever the world is shown.
    void OnEnable() override;
    /// Shows this world alone among its siblings, sets the fog colour, the main camera's sky
    /// or solid clear colour, then `Apply` on every scene material.
    void Activate();
    /// For designers: takes the scene's fog colour, sky and materials as they are now.
    void Current();
};

} // namespace Helper
