#pragma once
#include "engine/core/Component.h"
#include "game/shooter/ShooterBooster.h"

namespace Engine {
class Button;
} // namespace Engine
namespace Master {
class QuickShopItem;
}

class Shooter;

/// Binds a UI button to one booster of the launcher: a click pays the booster's price and starts
/// it, and the button is interactable exactly while the launcher would accept it
/// (`Shooter::CanUseShapeBooster` for the shape boosters, `Shooter::CanUseBoardBooster` for the
/// board ones) and the balance covers the price, refreshed every frame.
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
    /// The booster's price (optional: without one it is free). Its `_onEnabled` and
    /// `_onDisabled` are wired to `SetAffordable`.
    Master::QuickShopItem* _quickBuy = nullptr;

    /// Whether the launcher would start this booster now (false without a launcher).
    bool IsAllowed() const;
    /// Whether the balance covers the price (always, for a free booster).
    bool IsAffordable() const;
    /// Told by the quick buy when the balance starts or stops covering the price.
    void SetAffordable(bool affordable);
    /// Starts the booster when the launcher would start it and the balance covers its price:
    /// pays first, then starts it. A booster the launcher refuses costs nothing.
    void Use();

    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Refresh();
    bool _affordable = true;
};
