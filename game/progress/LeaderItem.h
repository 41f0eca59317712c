#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vantorel::Leaderboard {

/// One row of the leaderboard: rank number, flag, name and score, each shown by its label or
/// image when authored. The leaderboard manager owns the rows and shows or hides them.
class LeaderItem : public Engine::Behaviour<LeaderItem> {
public:
    // Authored (each optional).
    /// Shows `Order`.
    Engine::Text* _orderText = nullptr;
    /// Shows `Name`.
    Engine::Text* _nameText = nullptr;
    /// Shows `Score`.
    Engine::Text* _scoreText = nullptr;
    /// Shows the flag's picture.
    Engine::Image* _flagImage = nullptr;

    /// The player's name on this row.
    std::string Name;
    /// The leaderboard score.
    int Score = 0;
    /// The rank number: smaller is better.
    int Order = 0;
    /// Index of the flag into the manager's flags.
    int Flag = 0;

    /// `Order` = order, shown in decimal.
    void SetOrder(int order);
    /// `Name` = playerName, shown.
    void SetName(const std::string& playerName);
    /// `Flag` = index; the flag image shows the picture flag.
    void SetFlag(const std::string& flag, int index);
    /// `Score` = score, shown in decimal.
    void SetScore(int score);
    /// `SetOrder` (`Order` + offset).
    void AddOrder(int offset);
    /// Makes the row's button (when it has one) not interactable: the player's own row.
    void SetPlayer();

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Leaderboard
