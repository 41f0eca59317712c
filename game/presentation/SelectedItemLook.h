#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/economy/ItemType.h"

namespace Engine {
class Renderer;
}

namespace Helper {

/// Shows the selected hat: the picture of the stored hat index on a renderer (the character's
/// hat, on its head bone). Applied when it wakes, so a new choice shows from the next level.
class HatLook : public Engine::Behaviour<HatLook> {
public:
    // Authored.
    Engine::Renderer* _renderer = nullptr;
    /// One picture per hat index; an index without one hides the hat.
    std::vector<std::string> _pictures;

    /// Shows hat index (the stored one when woken).
    void Show(int index);
    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

/// Dresses the launcher as the selected rocket: each look colours the launcher's glow and its
/// base. Applied when it wakes.
class RocketLook : public Engine::Behaviour<RocketLook> {
public:
    struct Look {
        Engine::Color Glow;
        Engine::Color Base;
    };
    // Authored.
    Engine::Renderer* _glow = nullptr;
    Engine::Renderer* _base = nullptr;
    /// One look per rocket index; an index without one leaves the launcher as built.
    std::vector<Look> _looks;

    void Show(int index);
    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Helper
