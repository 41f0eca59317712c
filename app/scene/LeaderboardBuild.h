#pragma once
// The leaderboard panel and the recap that shows the climb (internal to app/scene).

struct SceneBuild;
namespace Engine {
class Button;
class Node;
} // namespace Engine
namespace Vantorel::Recaps {
class RecapPanel;
}

namespace GameSceneBuild {

/// Builds the leaderboard panel under parent, stretched over it: the countdown to the board's
/// reset on top, then ten rows (rank number, a round flag, name, score with a star) with the
/// player's own row in gold, clipped to the list's area. The panel's node carries the
/// `LeaderboardManager` with its numbers from the tuning; it is recorded in build
/// (`LeaderboardPanel`) so the game manager sets it up. Any page may host it; the leaderboard
/// recap moves it into itself for a climb. Returns the panel's node.
Engine::Node& BuildLeaderboardPanel(SceneBuild& build, Engine::Node& parent);

/// One form of the recap: its holder (what the game manager's `_recapPanel` names), the panel
/// and its buttons.
struct RecapForm {
    Engine::Node* Holder = nullptr;
    Vantorel::Recaps::RecapPanel* Recap = nullptr;
    Engine::Button* Next = nullptr;
    Engine::Button* Retry = nullptr;
    Engine::Node* Buttons = nullptr;
    /// Where the rank display goes in this form (null: it is there already).
    Engine::Node* RankParent = nullptr;
    /// Where the rank's floating "+N" starts in this form.
    Engine::Node* GainAt = nullptr;
};

/// The recap after a win: the result, the level's stars flying off their counter, the board with
/// the climb, the rank with its XP bar (XP from the stars) and the buttons.
RecapForm BuildLeaderboardRecap(SceneBuild& build);

/// Points the game manager's recap, and the scene's recap parts, at the leaderboard recap when
/// the level is won and at the stats recap when it is lost, as soon as the outcome is known
/// (before the recap opens). The stats form is the one `BuildRecap` left in the parts. Call
/// after `BuildFlow`.
void WireRecapForms(SceneBuild& build, const RecapForm& leaderboard);

} // namespace GameSceneBuild
