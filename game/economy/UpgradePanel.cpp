/*
 * Sells a levelled upgrade and passes its effect to the board. The stored level is the shared
 * state: `Check` shows it, `Upgrade` pays and raises it, and `Apply` turns it into a value for
 * `AddUpgrade`. Levels count from 0, with -1 for none bought, so the next purchase is always
 * `Bought` + 1.
 */
#include "game/economy/UpgradePanel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/presentation/Audio.h"

namespace Vantorel::Scripts {

// Only the upper end is limited, so callers must pass an index of 0 or more.
int UpgradePanel::Limited(const std::vector<int>& values, int index) {
    if (values.empty()) return 0;
    return values[static_cast<size_t>(std::min(index, static_cast<int>(values.size()) - 1))];
}

bool UpgradePanel::IsLocked() const { return GameData::Level() < _locklevel; }

int UpgradePanel::UpgradeLevel() const { return Engine::Settings::GetInt(GetNode().Name(), _defaultLevel); }

void UpgradePanel::UpgradeLevel(int level) { Engine::Settings::SetInt(GetNode().Name(), level); }

int UpgradePanel::Bought() const {
    // A stored level above the last reads as the last, one below -1 as none; either could come
    // from a damaged save, and the next level's number must not overflow.
    const int last = static_cast<int>(_upgrades.size()) - 1;
    // An empty `_upgrades` makes last -1, which leaves -1 as the only result.
    return std::clamp(UpgradeLevel(), -1, std::max(last, -1));
}

void UpgradePanel::Awake() {
    if (!IsLocked()) return;
    SetEnabled(false);
    // Stored levels count from 0 while the label counts from 1: `_locklevel` 4 shows "5".
    if (_lockText) _lockText->SetText(std::to_string(_locklevel + 1));
    _onLock.Invoke();
}

void UpgradePanel::OnEnable() { Check(); }

void UpgradePanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_costText);
    map.Remap(_levelText);
    map.Remap(_descriptionText);
    map.Remap(_lockText);
    map.Remap(_onCheck);
    map.Remap(_onDisable);
    map.Remap(_onMaxLevel);
    map.Remap(_onUpgrade);
    map.Remap(_onLock);
}

void UpgradePanel::Check() {
    if (IsLocked()) return;
    _onCheck.Invoke();
    const int a = Bought();
    const int n = static_cast<int>(_upgrades.size());
    const int value = a >= 0 ? Limited(_upgrades, a) : 0;
    if (_descriptionText) _descriptionText->SetText(GetDescription(value));
    // With three upgrades, a = 2 is the last level and stops here; a = 0 goes on to show level "2"
    // and the price `_costs`[1].
    if (a + 1 >= n) {
        if (_levelText) _levelText->SetText("");
        _onMaxLevel.Invoke();
        return;
    }
    if (_levelText) _levelText->SetText(Engine::Format("{0}", a + 2));
    if (_costText) _costText->SetText(std::to_string(Limited(_costs, a + 1)));
    if (!CanBuy()) _onDisable.Invoke();
}

bool UpgradePanel::CanBuy() const { return GameData::GetCurrency(_currency) >= Limited(_costs, Bought() + 1); }

void UpgradePanel::Upgrade() {
    _onUpgrade.Invoke();
    const int next = Bought() + 1;
    GameData::Instance->AddCurrency(_currency, -Limited(_costs, next));
    const int n = static_cast<int>(_upgrades.size());
    // With three levels, buying index 2 plays `_maxSound`; 0 and 1 play `_upgradeSound`.
    Master::Audio::PlaySound(next < n - 1 ? _upgradeSound : _maxSound);
    // Must be stored before `Apply`, which reads the level back through `Bought`.
    UpgradeLevel(next);
    Apply();
}

void UpgradePanel::Apply() {
    if (IsLocked()) return;
    const int a = Bought();
    if (a < 0) return;
    const int value = Limited(_upgrades, a);
    // Passes on the difference only: with values 10 and 25, the first level adds 10 and the second
    // 15. The board must exist by now, since the value counts as applied either way.
    AddUpgrade(_upgradeType, value - _applied);
    _applied = value;
}

std::string UpgradePanel::GetDescription(int upgradeValue) const {
    return Engine::Format("+{0}{1} {2}", upgradeValue, _isPercent ? "%" : "", _description);
}

void UpgradePanel::AddUpgrade(UpgradeType type, int value) {
    BubbleManager* board = BubbleManager::Instance;
    // Percent to fraction: 25 becomes 0.25. Chances are held to [0, 1] below, while the coin bonus
    // has no upper limit.
    const float share = static_cast<float>(value) / 100.0f;
    switch (type) {
    case UpgradeType::None: return;
    case UpgradeType::CoinChance:
        if (board) board->_dropChance = std::clamp(board->_dropChance + share, 0.0f, 1.0f);
        return;
    case UpgradeType::CoinAmount:
        if (board) board->_coinBonus = std::max(0.0f, board->_coinBonus + share);
        return;
    case UpgradeType::DiamondChance:
        if (board) board->_diamondChance = std::clamp(board->_diamondChance + share, 0.0f, 1.0f);
        return;
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)));
}

} // namespace Vantorel::Scripts
