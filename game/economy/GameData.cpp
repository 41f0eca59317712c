/*
 * Keeps the player's balances and level in the settings store and the running level's totals in
 * memory, and mirrors both on the HUD labels. A currency change reads the stored balance, adds to
 * it with saturation, writes it back, updates the label and then notifies the listeners. Spending
 * takes the same path with a negative amount. Score and stars change only their field and label,
 * with no store write and no notification.
 */
#include "game/economy/GameData.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/CloneMap.h"
#include "engine/storage/SaturatingInt.h"
#include "engine/storage/Settings.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/LootManager.h"
#include "game/economy/LootType.h"

namespace Vantorel::Scripts {

namespace {

constexpr const char* LevelKey = "Level";
constexpr const char* CoinsKey = "Coins";
constexpr const char* DiamondsKey = "Diamonds";

// The label shows the level counted from 1, so the highest level is one below the limit.
constexpr int MaxLevel = std::numeric_limits<int>::max() - 1;

// Handles numbers cast to the enum that match no case. Being noreturn, it lets `GetCurrency` end
// without a return value after its switch.
[[noreturn]] void ThrowCurrency(CurrencyType currency) {
    throw std::out_of_range(
        fmt::format("currency: {} is not a currency (Coins 0, Diamonds 1)", static_cast<int>(currency)));
}

void Show(Vantorel::Scripts::AnimatedText* label, int value) {
    if (label) label->SetValue(value);
}

} // namespace

int GameData::Level() { return Engine::Settings::GetIntInRange(LevelKey, 0, 0, MaxLevel); }
void GameData::Level(int level) { Engine::Settings::SetInt(LevelKey, level); }
int GameData::Coins() { return Engine::Settings::GetInt(CoinsKey, 0); }
void GameData::Coins(int coins) { Engine::Settings::SetInt(CoinsKey, coins); }
int GameData::Diamonds() { return Engine::Settings::GetInt(DiamondsKey, 0); }
void GameData::Diamonds(int diamonds) { Engine::Settings::SetInt(DiamondsKey, diamonds); }

// At `MaxLevel` the sum reaches the int limit and the min brings it back to `MaxLevel`, so the
// stored level stays inside the range that `Level` accepts when reading.
void GameData::NextLevel() { Level(std::min(Engine::SaturatingAdd(Level(), 1), MaxLevel)); }
void GameData::PreviousLevel() {
    // Level numbers count from 0; a level -1 would select no record and break the next load.
    const int level = Level();
    Level(level > 0 ? level - 1 : 0);
}

int GameData::GetCurrency(CurrencyType currency) {
    switch (currency) {
    case CurrencyType::Coins: return Coins();
    case CurrencyType::Diamonds: return Diamonds();
    }
    ThrowCurrency(currency);
}

void GameData::AddCoins(int coins) {
    // Spending leaves the running gain alone: from a balance of 100, adding 30 and then -50 stores
    // 80, while `GameCoins` has grown by 30.
    if (coins > 0) GameCoins = Engine::SaturatingAdd(GameCoins, coins);
    const int total = Engine::SaturatingAdd(Coins(), coins);
    Coins(total);
    SetCoins(total);
    // Listeners come last, so one that reads `Coins` or `GetCurrency` from its callback gets the
    // new balance.
    OnCurrencyChange(CurrencyType::Coins);
}

void GameData::AddDiamonds(int diamonds) {
    if (diamonds > 0) GameDiamonds = Engine::SaturatingAdd(GameDiamonds, diamonds);
    const int total = Engine::SaturatingAdd(Diamonds(), diamonds);
    Diamonds(total);
    SetDiamonds(total);
    OnCurrencyChange(CurrencyType::Diamonds);
}

void GameData::AddCurrency(CurrencyType currency, int value) {
    switch (currency) {
    case CurrencyType::Coins: AddCoins(value); return;
    case CurrencyType::Diamonds: AddDiamonds(value); return;
    }
    ThrowCurrency(currency);
}

// A cost of 30 becomes an addition of -30. Plain negation of the lowest int would overflow, hence
// the saturating form.
void GameData::UseCurrency(CurrencyType currency, int cost) { AddCurrency(currency, Engine::SaturatingNegate(cost)); }

void GameData::Subscribe(IGameDataListener* listener) { Listeners.push_back(listener); }

void GameData::OnCurrencyChange(CurrencyType type) {
    // Walked by index, not by iterator: a listener that subscribes from inside breaks the
    // rule, but must not leave the walk reading freed memory.
    for (size_t i = 0; i < Listeners.size(); ++i) Listeners[i]->OnCurrencyChanged(type);
}

void GameData::AddScore(int score) {
    Score = Engine::SaturatingAdd(Score, score);
    SetScore(Score);
}

void GameData::AddStars(int stars) {
    Stars = Engine::SaturatingAdd(Stars, stars);
    SetStars(Stars);
}

void GameData::AddStarsLoot(int stars, const Engine::Vector3& position, bool isWorldPosition) {
    // The loot manager adds the stars to `Stars` as they arrive.
    Master::LootManager::AddLoot(Master::LootType::Stars, stars, position, isWorldPosition);
}

void GameData::SetLevel(int level) { Show(_levelText, Engine::SaturatingAdd(level, 1)); }
void GameData::SetScore(int score) { Show(_scoreText, score); }
void GameData::SetStars(int stars) { Show(_starsText, stars); }
void GameData::SetCoins(int coins) { Show(_coinsText, coins); }
void GameData::SetDiamonds(int diamonds) { Show(_diamondsText, diamonds); }

void GameData::SetStarsText(Vantorel::Scripts::AnimatedText* starsText) {
    _starsText = starsText;
    // A replacement label has not received the earlier star updates, so it is given the current
    // total at once.
    SetStars(Stars);
}

void GameData::Awake() {
    Instance = this;
    // Subscriptions made before this point are dropped, so listeners have to subscribe after this
    // object's `Awake`.
    Listeners.clear();
    SetLevel(Level());
    SetStars(Stars);
    SetCoins(Coins());
    SetDiamonds(Diamonds());
}

void GameData::OnDestroy() {
    // If another object's `Awake` has already taken over `Instance`, destroying this one must
    // leave that pointer alone.
    if (Instance == this) Instance = nullptr;
}

void GameData::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_levelText);
    map.Remap(_scoreText);
    map.Remap(_coinsText);
    map.Remap(_diamondsText);
    map.Remap(_starsText);
}

} // namespace Vantorel::Scripts
