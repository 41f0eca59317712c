#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/IGameDataListener.h"

namespace Vantorel::Scripts {

class AnimatedText;

/// The player's numbers. Persistent ones (level, coins, diamonds) live in the stored settings
/// under "Level", "Coins" and "Diamonds" and are never cached: every read goes to the store.
/// The running level's values (score, stars, coins and diamonds gained) live here and start
/// at 0 with every scene. Drives the five counter labels of the HUD and tells listeners when a
/// balance changes. One per scene, reached through `Instance`.
class GameData : public Engine::Behaviour<GameData> {
public:
    /// The scene's game data, set at creation and cleared when it is destroyed.
    static inline GameData* Instance = nullptr;

    // Authored counter labels (each may be null: that label is simply not shown).
    Vantorel::Scripts::AnimatedText* _levelText = nullptr;
    Vantorel::Scripts::AnimatedText* _scoreText = nullptr;
    Vantorel::Scripts::AnimatedText* _coinsText = nullptr;
    Vantorel::Scripts::AnimatedText* _diamondsText = nullptr;
    /// Can be replaced at run time by `SetStarsText`.
    Vantorel::Scripts::AnimatedText* _starsText = nullptr;

    // Running values of this level.
    /// Score of the running level.
    int Score = 0;
    /// Stars collected in the running level.
    int Stars = 0;
    /// Coins gained in the running level (positive additions only).
    int GameCoins = 0;
    /// Diamonds gained in the running level (positive additions only).
    int GameDiamonds = 0;
    /// Subscribers, in subscription order; there is no unsubscribe.
    std::vector<IGameDataListener*> Listeners;

    // Persistent values (static: usable without a scene).
    /// The stored level number, counted from 0 (stored "Level", default 0). A stored value
    /// below 0 reads as 0 and one at the 32-bit limit as one below it (the label counts from
    /// 1), each with one log line.
    static int Level();
    /// Stores the level number.
    static void Level(int level);
    /// The stored coin balance (stored "Coins", default 0).
    static int Coins();
    static void Coins(int coins);
    /// The stored diamond balance (stored "Diamonds", default 0).
    static int Diamonds();
    static void Diamonds(int diamonds);
    /// Stored level + 1, held at the highest level.
    static void NextLevel();
    /// Stored level - 1, but never below 0: no level record can be selected for -1.
    static void PreviousLevel();
    /// The stored balance of currency. Throws std::out_of_range naming "currency" for a value
    /// outside `CurrencyType`.
    static int GetCurrency(CurrencyType currency);

    // Currency changes.
    /// Adds coins (negative: spends, without a balance check): counts positive amounts into
    /// `GameCoins`, stores the new balance, shows it, then tells every listener. Sums stop at
    /// the 32-bit limits instead of wrapping.
    void AddCoins(int coins);
    /// The same for diamonds.
    void AddDiamonds(int diamonds);
    /// `AddCoins` or `AddDiamonds` by currency. Throws std::out_of_range naming "currency" for a
    /// value outside `CurrencyType`, changing nothing.
    void AddCurrency(CurrencyType currency, int value);
    /// `AddCurrency` (currency, -cost).
    void UseCurrency(CurrencyType currency, int cost);
    /// Appends listener; it stays until the scene ends.
    void Subscribe(IGameDataListener* listener);
    /// Tells every listener, in subscription order, that the balance of type changed.
    void OnCurrencyChange(CurrencyType type);

    // Running values.
    /// Score += score, then the score label shows it.
    void AddScore(int score);
    /// Stars += stars, then the stars label shows it.
    void AddStars(int stars);
    /// Sends stars as flying star loot from position (a world position when isWorldPosition,
    /// else a canvas position); the stars are counted when they arrive.
    void AddStarsLoot(int stars, const Engine::Vector3& position, bool isWorldPosition);

    // Label setters: display only, no value changes.
    /// The level label shows level + 1.
    void SetLevel(int level);
    void SetScore(int score);
    void SetStars(int stars);
    void SetCoins(int coins);
    void SetDiamonds(int diamonds);
    /// Makes starsText the stars label and shows the current `Stars` on it.
    void SetStarsText(Vantorel::Scripts::AnimatedText* starsText);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Scripts
