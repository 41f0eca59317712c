#pragma once
#include "engine/core/Component.h"
#include "game/shooter/ShooterBooster.h"

namespace Engine {
class Button;
} // namespace Engine

class Shooter;

/// Binds a UI button to one booster of the launcher: a click starts the booster, and the button
/// is interactable exactly while the launcher would accept it (`Shooter::CanUseShapeBooster` for
/// the shape boosters, `Shooter::CanUseBoardBooster` for the board ones), refreshed every frame.
/// The button's click is wired here at creation, so the scene must not wire it to the shooter
/// as well (a second call would find the booster running and do nothing).
class BoosterButton : public Engine::Behaviour<BoosterButton> {
public:
    // Authored.
    /// The launcher whose booster this button starts.
    Shooter* _shooter = nullptr;
    /// The button; the one on this node when not set.
    Engine::Button* _button = nullptr;
    /// Which booster.
    ShooterBooster _booster = ShooterBooster::RotateRight;

    /// Whether the launcher would start this booster now (false without a launcher).
    bool IsAllowed() const;
    /// Starts the booster on the launcher (its entry point, which checks again).
    void Use();

    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Refresh();
};
