/*
 * Turns a press or a direct call into one event and keeps no state, so repeats raise it again.
 */
#include "game/flow/GameStarter.h"

#include "engine/core/CloneMap.h"

namespace Master {

void GameStarter::StartGame() { _onStart.Invoke(); }

void GameStarter::OnPointerDown(const Engine::PointerEventData&) { _onStart.Invoke(); }

void GameStarter::RemapReferences(const Engine::CloneMap& map) { map.Remap(_onStart); }

} // namespace Master
