#pragma once
#include "game/economy/CurrencyType.h"

namespace Vantorel::Scripts {

/// Told by `GameData` after a currency balance changed (store and label already updated).
class IGameDataListener {
public:
    virtual ~IGameDataListener() = default;
    /// The balance of type changed. Must not subscribe another listener from inside.
    virtual void OnCurrencyChanged(CurrencyType type) = 0;
};

} // namespace Vantorel::Scripts
