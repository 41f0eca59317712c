#pragma once
#include "engine/core/Component.h"

namespace Master {

/// Reports level start and end to the analytics recorder (`Engine::Analytics`). The scene
/// attaches each operation to one of the game manager's events.
class EventsCallback : public Engine::Behaviour<EventsCallback> {
public:
    /// A level start, named by the stored level number in decimal (counted from 0).
    void OnLevelStart();
    /// A won level: completed, score = the coins gained in this level, the stored level number.
    void OnLevelComplete();
    /// A lost level: the same report with completed false.
    void OnLevelFail();
};

} // namespace Master
