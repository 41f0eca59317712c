#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace Helper {

/// A shared material as one world wants it: its main colour and main texture. The material is
/// shared, so applying the record changes every object that shows it.
struct SceneMaterial {
    /// Authored: the shared material this record recolours.
    Engine::MaterialPtr _material;
    /// Authored: its main colour in this world.
    Engine::Color _color = Engine::Color::White();
    /// Authored: its main texture in this world (a picture name, empty for none).
    std::string _texture;

    /// The material takes `_color` and `_texture`.
    void Apply() const;
    /// Takes the material's current main colour and texture into the record (for designers).
    void Current();
};

} // namespace Helper
