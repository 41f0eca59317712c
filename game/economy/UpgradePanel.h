#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/UpgradeType.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Text;
}

namespace Vantorel::Scripts {

/// One upgrade of the menu: a permanent purchase with levels. Its level bought is stored under
/// the name of its node (so two panels on nodes of one name share it, and a renamed node starts
/// again from `_defaultLevel`). Shows the value, the next level number and its price, buys the
/// next level, and stays locked until the player reaches `_locklevel`. The level flow calls
/// `Apply` on every panel at the start of each level.
class UpgradePanel : public Engine::Behaviour<UpgradePanel> {
public:
    // Authored.
    UpgradeType _upgradeType = UpgradeType::None;
    /// The upgrade level when nothing is stored; -1: none bought.
    int _defaultLevel = -1;
    /// Words after the value ("coin drops").
    std::string _description;
    bool _isPercent = false;
    /// `_costs`[i]: the price of upgrade level i (level 0 is the first purchase). At least as
    /// many entries as `_upgrades`.
    std::vector<int> _costs;
    /// `_upgrades`[i]: the value at upgrade level i; the count is the number of levels.
    std::vector<int> _upgrades;
    CurrencyType _currency = CurrencyType::Coins;
    /// Locked while the stored game level is below this.
    int _locklevel = 0;
    // Components (each optional).
    Engine::Text* _costText = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Text* _descriptionText = nullptr;
    Engine::Text* _lockText = nullptr;
    // Sounds.
    Master::SimpleSound _upgradeSound;
    /// Played instead when a purchase reaches the last level.
    Master::SimpleSound _maxSound;
    // Events.
    /// Raised first on every check (reset the looks here).
    Engine::Event<> _onCheck;
    /// The next level is not affordable.
    Engine::Event<> _onDisable;
    /// The last level is bought.
    Engine::Event<> _onMaxLevel;
    /// A purchase begins.
    Engine::Event<> _onUpgrade;
    /// The panel is locked (at creation).
    Engine::Event<> _onLock;

    /// Stored game level < `_locklevel`.
    bool IsLocked() const;
    /// The stored upgrade level (under the node's name, default `_defaultLevel`).
    int UpgradeLevel() const;
    void UpgradeLevel(int level);
    /// Refreshes the texts and raises the events of the panel's state. Runs when enabled.
    void Check();
    /// Whether the balance pays for the next level.
    bool CanBuy() const;
    /// Buys the next level: pays, plays its sound, stores the level and applies it. Tests
    /// neither the balance nor the last level: the scene keeps the buy control unpressable
    /// on `_onDisable` and `_onMaxLevel`.
    void Upgrade();
    /// Hands the current level's value on to play (nothing while locked or before a purchase).
    /// Within one scene a later call hands on only what the level added since the last one,
    /// so buying during a level does not count the earlier levels twice.
    void Apply();
    /// "+{0}{1} {2}": the value, "%" for a percentage, the description.
    std::string GetDescription(int upgradeValue) const;
    /// Changes play by value of type. Throws std::out_of_range naming "type" for any type
    /// outside `UpgradeType`.
    static void AddUpgrade(UpgradeType type, int value);

    void Awake() override;
    void OnEnable() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// The value handed on by this panel in this scene so far.
    int _applied = 0;
    /// The stored level limited to [-1, last level].
    int Bought() const;
    /// index limited to the last index of values (0 for an empty list).
    static int Limited(const std::vector<int>& values, int index);
};

} // namespace Vantorel::Scripts
