#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/presentation/SimpleSound.h"
#include "game/presentation/Utils.h"
#include "game/progress/Division.h"
#include "game/progress/Rank.h"

namespace Engine {
class Node;
class Slider;
class Text;
} // namespace Engine

namespace Vantorel::Ranks {

class RankManager;

/// Owns the rank displays, the stored rank, division and XP, and the timed XP gain shown on the
/// recap: the bar fills once per division, spills the excess into the next division or rank,
/// and each promotion plays its sound and raises its event. A gain only leaves a pending rank;
/// `SaveRank` stores it. One per scene, reached through `Instance`. Main thread only.
///
/// Inside this class `Rank` and `Division` name the stored properties; the enumerations are
/// spelled `Vantorel::Ranks::Rank` and `Vantorel::Ranks::Division` here.
class RankAnimator : public Engine::Behaviour<RankAnimator> {
public:
    /// One division a gain passes through, as its bar shows it.
    struct ClimbStep {
        int Rank = 0;
        int Division = 0;
        enum class Bar {
            Hidden, ///< the rank has no divisions: the bar hides and the climb ends
            Shown,  ///< a gain of 0: the bar shows StartXp of MaxXp
            Filled, ///< the bar fills from StartXp towards EndXp, at most MaxXp
        } Look = Bar::Hidden;
        float StartXp = 0;
        float EndXp = 0;
        float MaxXp = 0;
        /// The promotion after this step's fill (none on the last step).
        enum class Promotion { None, Division, Rank } Then = Promotion::None;
    };
    /// A gain worked out before it is shown: its steps and the rank it leaves pending.
    struct Climb {
        std::vector<ClimbStep> Steps;
        int Xp = 0;
        int Rank = 0;
        int Division = 0;
    };

    /// The scene's rank animator, set at creation and cleared when it is destroyed.
    static inline RankAnimator* Instance = nullptr;
    /// Every rank in order (7 entries; the last rank is index 6).
    static inline const std::vector<Vantorel::Ranks::Rank> Ranks = Helper::Utils::GetEnums<Vantorel::Ranks::Rank>();
    /// Every division in order (5 entries).
    static inline const std::vector<Vantorel::Ranks::Division> Divisions =
        Helper::Utils::GetEnums<Vantorel::Ranks::Division>();

    // Authored.
    /// Its children are the rank displays in rank order; child i carries rank i's `RankManager`.
    Engine::Node* _ranks = nullptr;
    /// Whether the animators under a rank display run when it is first shown.
    bool _animated = false;
    /// Length of one bar fill, seconds of game time.
    float _duration = 0;
    /// Where the floating "+N" of a gain starts (its rise clear of the texts around the bar);
    /// the bar itself when not set.
    Engine::Node* _gainTextAt = nullptr;
    /// Words for `SayNiceWord`.
    std::vector<std::string> _niceWords;
    /// Wait before a gain starts, seconds of game time.
    float _startDelay = 0;
    /// Wait after a gain before `_onFinish`, seconds of game time.
    float _finishDelay = 0;
    /// Played at the start of each bar fill.
    Master::SimpleSound _sliderSound;
    /// Played on a division promotion.
    Master::SimpleSound _divisionSound;
    /// Played on a rank promotion.
    Master::SimpleSound _rankSound;
    /// Raised on each division promotion.
    Engine::Event<> _onDivisionUp;
    /// Raised on each rank promotion.
    Engine::Event<> _onRankUp;
    /// Raised when a gain has ended (or does nothing).
    Engine::Event<> _onFinish;

    // Stored rank (static: usable without a scene). Reads default to 0 and are not clamped;
    // the shown rank and the gain read them clamped to the tables, XP to [0, the XP of the
    // whole climb], with one log line for a value outside.
    /// Stored "Rank".
    static int Rank();
    static void Rank(int rank);
    /// Stored "Division".
    static int Division();
    static void Division(int division);
    /// Stored "XP": the XP collected inside the current division.
    static int XP();
    static void XP(int xp);
    /// Stores "XP", "Rank" and "Division", in that order, as one settings transaction.
    static void Set(int xp, int rank, int division);

    /// `LoadRank (_animated, xpSlider)`.
    RankManager* LoadRank(Engine::Slider* xpSlider);
    /// Shows the stored rank (clamped to the tables) and, when xpSlider is given, sets the bar's
    /// maximum to that division's XP (0 for a rank without divisions) and its value to the
    /// stored XP. Returns the shown rank display.
    RankManager* LoadRank(bool animated, Engine::Slider* xpSlider);
    /// Shows rank display `rank` (hiding its siblings) at division, with its animators enabled
    /// when animated and disabled otherwise. Returns it.
    RankManager* LoadRank(Vantorel::Ranks::Rank rank, Vantorel::Ranks::Division division, bool animated);

    /// A timed sequence: adds xp to the rank with the bar animated (xpSlider required), and ends
    /// when the climb has ended. Run it nested (`co_await`); the climb itself runs as this
    /// animator's sequence, so it goes on if the caller stops.
    /// When the stored rank has no divisions it only hides the bar and raises `_onFinish`.
    Engine::Sequence GainXp(int xp, Engine::Slider* xpSlider);
    /// The timed sequence of the climb: the floating gain, one bar fill per division reached,
    /// promotions, then the pending rank and `_onFinish`. At the top rank (stored "Rank" 6 or
    /// above) it only raises `_onFinish`. Filling the last division of a top rank that has a
    /// division table ends the climb there with a full bar.
    Engine::Sequence LoadXp(int xp, Engine::Slider* xpSlider);
    /// The arithmetic of a gain of xp from the stored rank, division and XP, on a bar with
    /// xpSlider's range bottom, whole-number setting and present value (what the bar shows
    /// when the climb ends on a rank without divisions). `LoadXp` shows exactly these steps.
    Climb PlanClimb(int xp, const Engine::Slider& xpSlider) const;
    /// Settles a gain under way at once, as the program closes: its end becomes the pending
    /// rank and its climb stops where it is, without further fills, sounds, events or
    /// `_onFinish`. Returns whether there was one.
    bool SettleGain();
    /// Whether a gain has been worked out and is still being shown.
    bool IsGainUnderWay() const { return _gain.has_value(); }

    /// A timed sequence that fills the bar once from startXp to endXp (at most maxXp) over
    /// `_duration`, playing `_sliderSound` first.
    Engine::Sequence AnimateSlider(Engine::Slider* xpSlider, float startXp, float endXp, float maxXp);

    /// Sets the bar to value (clamped by the bar) and its label, the first text beneath the bar
    /// (hidden ones included), to "value/max" in whole numbers.
    static void SetSliderValue(Engine::Slider& xpSlider, float value);
    /// Sets the bar to value (clamped by the bar) and xpText (when given) to "value/max".
    static void SetSliderValue(Engine::Slider& xpSlider, Engine::Text* xpText, float value);

    /// Stores the pending rank of the last completed gain; nothing when no gain has completed.
    /// Called by the recap when the player leaves it.
    void SaveRank();
    /// Shows one of `_niceWords`, drawn at random, as a floating text at position (world units).
    void SayNiceWord(const Engine::Vector3& position);
    /// Raises `_onFinish`.
    void Finish();

    /// Whether a completed gain left a pending rank.
    bool IsDirty() const { return _isDirty; }
    /// The pending XP, rank and division (meaningful when `IsDirty`).
    int PendingXp() const { return _xpLocal; }
    int PendingRank() const { return _rankLocal; }
    int PendingDivision() const { return _divisionLocal; }
    /// Whether the rank shown at creation had no divisions (gains then only finish).
    bool IsFinished() const { return _isFinished; }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// Runs sequence to its end, then (or when it is stopped) sets *done.
    static Engine::Sequence Tracked(Engine::Sequence sequence, std::shared_ptr<bool> done);
    /// The XP of every division of every rank: more stored XP than that is not a player's.
    int ClimbXp() const;
    /// Stored "XP" in [0, ClimbXp ()].
    int StoredXp() const;
    /// The rank display of rank, or nullptr.
    RankManager* ManagerOf(int rank) const;
    /// Makes climb's end the pending rank.
    void MarkPending(const Climb& climb);

    int _xpLocal = 0;
    int _rankLocal = 0;
    int _divisionLocal = 0;
    bool _isDirty = false;
    bool _isFinished = false;
    /// The gain being shown, worked out when it started.
    std::optional<Climb> _gain;
    /// The sequence showing it.
    Engine::SequenceId _climb = 0;
};

} // namespace Vantorel::Ranks
