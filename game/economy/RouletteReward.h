#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class Node;
}

namespace Roulette {

class RouletteManager;

/// What the game pays for the roulette: the level's coins are multiplied by the multiplier the
/// needle stops on, so the extra coins, (multiplier - 1) x the coins gained in the level
/// (`GameData::GameCoins`), fly from the dial to the coin counter as loot. Paid once: only the
/// `Stop` that stops the roulette pays.
class RouletteReward : public Engine::Behaviour<RouletteReward> {
public:
    // Authored.
    /// The roulette to stop.
    RouletteManager* _roulette = nullptr;
    /// Where the extra coins start flying (a node on the canvas; the roulette's when null).
    Engine::Node* _from = nullptr;
    /// Raised once, when the roulette is stopped, with the multiplier it stopped on.
    Engine::Event<int> _onStop;

    /// Stops the roulette (`Finish`) and sends the extra coins; nothing when it is already
    /// stopped or missing. Bound to the stop control.
    void Stop();
    /// Whether `Stop` has stopped the roulette, the multiplier it paid and the extra coins sent.
    bool Stopped() const { return _stopped; }
    int PaidMultiplier() const { return _paidMultiplier; }
    int ExtraCoins() const { return _extraCoins; }
    /// Whether every extra coin has landed on the counter (true when none were sent): the
    /// level's coins gained have grown by them.
    bool Landed() const;

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    bool _stopped = false;
    int _paidMultiplier = 0;
    int _extraCoins = 0;
    int _levelCoins = 0;
};

} // namespace Roulette
