#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/TimeSpan.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class GridLayoutGroup;
class Node;
class RectTransform;
class Text;
} // namespace Engine

namespace Vantorel::Leaderboard {

class LeaderItem;

/// A 3D integer vector: the board's lifetime as days (x), hours (y) and minutes (z).
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

/// The simulated leaderboard: a window of generated players around the player's own row, kept
/// in stored settings ("LB" the rows, "LBD" the moment the board was generated) and generated
/// anew once it is older than its lifetime. After a level the recap hands it the stars won
/// (`AnimateLeaderboard`): the player's score counts up, the rows below move a little, and when
/// the player overtakes rows the list scrolls place by place while new rows appear on top.
///
/// The list is the ordered children of `_players`, top first; the player's row `_playerItem`
/// lives in the scene and is moved in and out of the list. Reached through `Instance`, set by
/// `Setup`. Main thread only.
///
/// A climb or count-up stores the board at its end; when the manager is disabled or destroyed
/// before that (the player leaves the recap while the rows still move), the board is stored as
/// the sequence would have left it: the player's row at the place it held with the whole gain.
class LeaderboardManager : public Engine::Behaviour<LeaderboardManager> {
public:
    /// The scene's leaderboard, set by `Setup` and cleared when it is destroyed.
    static inline LeaderboardManager* Instance = nullptr;

    // Authored.
    /// Rank number of the top row; a loaded board replaces it with its first record's order.
    int _startOrder = 1000;
    /// Score drop between consecutive generated rows, drawn from [x, y).
    Engine::Vector2Int _scoreStep{0, 0};
    /// Score of the top row; a loaded board replaces it with its first record's score.
    int _startScore = 100;
    /// Rows generated and saved.
    int _playersCount = 10;
    /// Index of the player's row in the list; a loaded board replaces it.
    int _playerIndex = 3;
    /// Lifetime of a board: x days, y hours, z minutes.
    Vector3Int _resetDays;
    /// The flag pictures a row can show (picture names).
    std::vector<std::string> _flags;
    /// Holds the list; carries a grid layout with a top padding and a cell size.
    Engine::Node* _players = nullptr;
    /// Template of a row, copied for every generated row.
    const LeaderItem* _leaderItem = nullptr;
    /// Parking place of the player's row outside the list.
    Engine::Node* _playerHolder = nullptr;
    /// The countdown to the reset (optional).
    Engine::Text* _dateText = nullptr;
    /// The player's row.
    LeaderItem* _playerItem = nullptr;
    /// The player's name; also how the player's record is recognised when loading.
    std::string _playerName = "You";
    /// The player's flag index.
    int _playerFlag = 0;
    /// Wait before a climb, seconds of game time.
    float _startDelay = 1;
    /// Length of a score count-up without climbing, seconds.
    float _scoreDuration = 3;
    /// Length of the score count-up of a climb (scroll time not included), seconds.
    float _climbDuration = 1;
    /// Total scroll time of a climb, divided among its places, seconds.
    float _scrollDuration = 1;
    /// Bounds of the scroll time of one place, seconds.
    Engine::Vector2 _scrollDelayRange{0, 0};
    /// Most places generated above the top row in one climb.
    int _maxPlayersCount = 20;
    /// Largest score step between rows generated above the top row.
    int _maxScoreJump = 5;
    /// Played after each place of a climb.
    Master::SimpleSound _stepSound;
    /// Played at the end of a climb.
    Master::SimpleSound _finishSound;

    /// Stored "LB": the rows, records "order|flag|name|score" joined by "," (default empty).
    static std::string LeaderboardData();
    static void LeaderboardData(std::string_view data);
    /// Stored "LBD": when the board was generated, "MM/dd/yyyy HH:mm:ss" local time (default empty).
    static std::string LeaderboardDate();
    static void LeaderboardDate(std::string_view date);

    /// The board's lifetime: `_resetDays` as a time span.
    Engine::TimeSpan ResetTime() const;

    /// Publishes `Instance`, dresses the player's row and loads the stored board, or generates
    /// and stores a new one. Called once by the game manager at its creation.
    void Setup();
    /// The timed sequence of a level's gain: the rows below the player move, then either the
    /// score only counts up (no row reached) or the player climbs place by place. Stores the
    /// board at its end. Started on this manager by the recap with the level's stars.
    Engine::Sequence AnimateLeaderboard(int newScore);
    /// Starts `AnimateLeaderboard` (stars) on this manager.
    void GainStars(int stars);
    /// A timed sequence: counts the player's score up by newScore over `_scoreDuration`.
    Engine::Sequence AddPlayerScore(int newScore);
    /// A timed sequence: moves fromPlayer's node from its world position to nextPlayer's (both
    /// taken at the start) over duration seconds.
    Engine::Sequence Scroll(float duration, LeaderItem* fromPlayer, LeaderItem* nextPlayer);
    /// A timed sequence: slides the list down by one cell height over duration seconds by
    /// lowering the grid's top padding from gridPadding - cell height back to gridPadding.
    Engine::Sequence Scroll(float duration, Engine::RectTransform* gridRect, Engine::GridLayoutGroup* grid,
                            int gridPadding);

    /// Order and score; the row shows when order is above 0 and hides otherwise.
    void SetPlayer(LeaderItem& player, int order, int score);
    /// Name and the flag picture at index flag of `_flags`.
    void SetPlayer(LeaderItem& player, const std::string& playerName, int flag);
    /// Both, order first.
    void SetPlayer(LeaderItem& player, int order, int score, const std::string& playerName, int flag);
    /// A copy of the row template as the last row of the list, with these values.
    LeaderItem* NewPlayer(int order, int score, const std::string& playerName, int flag);
    /// `NewPlayer` with a generated name and a random flag.
    LeaderItem* NewPlayer(int order, int score);
    /// A new generated name and a random flag for player.
    void RamdomizePlayer(LeaderItem& player);
    /// Moves the last row of the list to the top, as a new player with order and score.
    void AddNewPlayer(int order, int score);

    /// Loads the stored board; false when there is none, it is too old (the list is then
    /// emptied) or it is damaged (nothing is added; one line is logged and `KeptScore` holds
    /// the player's score when its record could be read).
    bool LoadData();
    /// Generates a board: `_playersCount` rows from `_startOrder` with falling scores from
    /// `_startScore`, the player at `_playerIndex` with 0.
    void LoadRandom();
    /// Stores the shown rows (at most `_playersCount`) in "LB"; when isNew also the present time
    /// in "LBD", and shows the full countdown less one minute.
    void SaveData(bool isNew);
    /// Adds record index of a stored board: the player's own record places the player's row.
    void AddPlayer(int index, const std::string& playerData);
    /// Parks the player's row and empties the list.
    void ResetLeaderboard();
    /// Shows the time left of the board's life, timeSpan after its generation, as "{0}d {1}h".
    void SetLeaderboardDate(Engine::TimeSpan timeSpan);

    /// The player's score read from a damaged board by the last `LoadData`, if any; a board
    /// generated by `Setup` after it starts the player with this score.
    std::optional<int> KeptScore() const { return _keptScore; }
    /// Whether a climb or count-up is running (its result not stored yet).
    bool IsAnimating() const { return _pendingBoard.has_value(); }
    /// The score handed to the last `AnimateLeaderboard` of this manager (0 before one).
    int LastGain() const { return _lastGain; }

    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// The rows in list order, hidden ones included.
    std::vector<LeaderItem*> Rows() const;
    /// The stored text of the shown rows, at most `_playersCount`; the player's row, wherever
    /// it is, counted at its list place with playerScore when given.
    std::string FormatBoard(std::optional<int> playerScore = std::nullopt) const;
    /// Writes the result a running climb or count-up would store, and forgets it.
    void StorePending();
    /// Gives the player's row score in a newly generated board, raising the rows above it so
    /// none scores less than the row below.
    void KeepPlayerScore(int score);

    std::optional<int> _keptScore;
    std::optional<std::string> _pendingBoard;
    int _lastGain = 0;
};

} // namespace Vantorel::Leaderboard
