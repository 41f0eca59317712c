#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Master {

/// A start control: a press on its UI element (or `StartGame`) raises `_onStart`, which the
/// scene binds to what starts play (normally `GameManager::Play`).
class GameStarter : public Engine::Behaviour<GameStarter>, public Engine::PointerDownHandler {
public:
    // Authored.
    Engine::Event<> _onStart;

    /// Raises `_onStart`.
    void StartGame();

    /// A press on the element raises `_onStart`.
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Master
