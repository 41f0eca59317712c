/*
 * Shows the stored rank and plays an XP gain on a bar that belongs to another object. GainXp
 * starts LoadXp as a sequence of its own and waits for it; LoadXp lets PlanClimb work out the
 * whole climb first, then replays its steps with LoadRank and AnimateSlider. The result goes into
 * pending fields, at the end of the replay or early through SettleGain, and reaches the settings
 * only when SaveRank is called. Display and planning read clamped values, while the plain Rank,
 * Division and XP getters return what is stored.
 */
#include "game/progress/RankAnimator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/SaturatingInt.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/TextManager.h"
#include "game/presentation/Audio.h"
#include "game/progress/RankManager.h"

namespace Vantorel::Ranks {

namespace {
// Inside RankAnimator the names Rank and Division are the stored properties.
using RankId = Rank;
using DivisionId = Division;

constexpr int LastRank = static_cast<int>(RankId::Rank7);
constexpr int LastDivision = static_cast<int>(DivisionId::I);

// Stored values are clamped on every read; a negative one (never written by the game) reads
// as the lowest rank or division rather than indexing before the tables.
int ClampedRank() { return Engine::Settings::GetIntInRange("Rank", 0, 0, LastRank); }
int ClampedDivision() { return Engine::Settings::GetIntInRange("Division", 0, 0, LastDivision); }

} // namespace

// The XP of all divisions of all ranks together, used as the upper limit for stored XP. Negative
// entries count as 0, so 100, 200 and -5 give 300. The sum is kept in 64 bits and cut to the int
// maximum, so a large table cannot overflow.
int RankAnimator::ClimbXp() const {
    int64_t total = 0;
    if (_ranks)
        for (Engine::Node* display : _ranks->Children())
            if (const auto* manager = display->GetComponent<RankManager>())
                for (int xp : manager->GetDivisions()) total += std::max(xp, 0);
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

// The limit is the whole climb rather than the current division, so stored XP may exceed what the
// division needs; PlanClimb then carries the surplus into the next ones. Without rank displays the
// limit, and so the result, is 0.
int RankAnimator::StoredXp() const { return Engine::Settings::GetIntInRange("XP", 0, 0, ClimbXp()); }

// Stored rank.

int RankAnimator::Rank() { return Engine::Settings::GetInt("Rank", 0); }
void RankAnimator::Rank(int rank) { Engine::Settings::SetInt("Rank", rank); }
int RankAnimator::Division() { return Engine::Settings::GetInt("Division", 0); }
void RankAnimator::Division(int division) { Engine::Settings::SetInt("Division", division); }
int RankAnimator::XP() { return Engine::Settings::GetInt("XP", 0); }
void RankAnimator::XP(int xp) { Engine::Settings::SetInt("XP", xp); }

void RankAnimator::Set(int xp, int rank, int division) {
    // A rank torn by a crash between these writes would give the XP of one division to another.
    Engine::Settings::Transaction together;
    XP(xp);
    Rank(rank);
    Division(division);
}

// Showing a rank.

RankManager* RankAnimator::LoadRank(Engine::Slider* xpSlider) { return LoadRank(_animated, xpSlider); }

RankManager* RankAnimator::LoadRank(bool animated, Engine::Slider* xpSlider) {
    const int rank = ClampedRank();
    const int division = ClampedDivision();
    RankManager* manager = LoadRank(static_cast<RankId>(rank), static_cast<DivisionId>(division), animated);
    if (!xpSlider || !manager) return manager;
    const int maxXp = manager->HasDivisions() ? manager->GetDivisionXp(static_cast<DivisionId>(division)) : 0;
    // The maximum goes in before the value, because the slider keeps its value inside its range
    // and would cut it to the old maximum.
    xpSlider->SetMaxValue(static_cast<float>(maxXp));
    SetSliderValue(*xpSlider, static_cast<float>(StoredXp()));
    return manager;
}

// Returns null, with nothing changed on screen, when the rank has no display or the display has no
// RankManager.
RankManager* RankAnimator::LoadRank(RankId rank, DivisionId division, bool animated) {
    const int index = static_cast<int>(rank);
    if (!_ranks || index < 0 || index >= _ranks->ChildCount()) return nullptr;
    Engine::Node& display = *_ranks->Child(index);
    auto* manager = display.GetComponent<RankManager>();
    if (!manager) return nullptr;
    Helper::Utils::SetChildVisible(display, true);
    manager->SetDivision(division);
    // Each animator under the display is set either way, so one switched off by an earlier still
    // showing comes back on when the rank is shown animated.
    for (Engine::Animator* animator : display.GetComponentsInChildren<Engine::Animator>(true))
        animator->SetEnabled(animated);
    return manager;
}

// The bar.

void RankAnimator::SetSliderValue(Engine::Slider& xpSlider, float value) {
    SetSliderValue(xpSlider, xpSlider.GetNode().GetComponentInChildren<Engine::Text>(true), value);
}

void RankAnimator::SetSliderValue(Engine::Slider& xpSlider, Engine::Text* xpText, float value) {
    xpSlider.SetValue(value);
    // Reads the value back from the slider, so the text matches what the bar took after its own
    // clamping and rounding.
    if (xpText) xpText->SetText(Engine::Format("{0:F0}/{1:F0}", xpSlider.Value(), xpSlider.MaxValue()));
}

Engine::Sequence RankAnimator::AnimateSlider(Engine::Slider* xpSlider, float startXp, float endXp, float maxXp) {
    Master::Audio::PlaySound(_sliderSound);
    xpSlider->SetMaxValue(maxXp);
    xpSlider->SetValue(startXp);
    // The gain may reach beyond this division. With start 80, end 130 and maximum 100 the bar runs
    // from 80 to 100 and stands at 90 halfway through.
    endXp = std::min(endXp, maxXp);
    Engine::Text* label = xpSlider->GetNode().GetComponentInChildren<Engine::Text>(true);
    // The bar lives on the recap, not on this animator: stop quietly if it goes first.
    const Engine::Weak<Engine::Slider> bar(xpSlider);
    const Engine::Weak<Engine::Text> barLabel(label);
    float time = 0;
    while (time < _duration) {
        time += Engine::Time::Delta();
        // The last frame usually overshoots the duration; the clamp keeps the bar from passing its
        // end.
        const float c = Engine::Mathf::Clamp01(time / _duration);
        SetSliderValue(*xpSlider, barLabel.Get(), startXp + c * (endXp - startXp));
        co_await Engine::NextFrame{};
        // Must come straight after the wait and before the next use of xpSlider, which may have
        // been destroyed in the meantime.
        if (!bar) co_return;
    }
    // Lands exactly on the end value, and is the only update when the duration is zero.
    SetSliderValue(*xpSlider, barLabel.Get(), endXp);
}

// The gain.

Engine::Sequence RankAnimator::Tracked(Engine::Sequence sequence, std::shared_ptr<bool> done) {
    // Set on every way out, including the frame being destroyed when the sequence is stopped.
    struct Mark {
        std::shared_ptr<bool> done;
        ~Mark() { *done = true; }
    } mark{std::move(done)};
    co_await std::move(sequence);
}

Engine::Sequence RankAnimator::GainXp(int xp, Engine::Slider* xpSlider) {
    // Awake found a rank without divisions, so there is no bar to fill: it is hidden and the
    // finish is raised at once.
    if (_isFinished) {
        if (xpSlider) xpSlider->GetNode().SetActive(false);
        Finish();
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    // The wait below also ends when this object goes away, not only when the climb is done.
    const auto life = LifeToken();
    _climb = StartSequence(Tracked(LoadXp(xp, xpSlider), done));
    if (_climb == 0) co_return;
    while (!*done && *life) co_await Engine::NextFrame{};
}

// Only looks the manager up, unlike LoadRank, so planning leaves the displayed rank alone.
RankManager* RankAnimator::ManagerOf(int rank) const {
    if (!_ranks || rank < 0 || rank >= _ranks->ChildCount()) return nullptr;
    return _ranks->Child(rank)->GetComponent<RankManager>();
}

// Computes every step and the final state without touching the bar. With divisions of 100 and 150
// XP, 80 stored and a gain of 50, the first step fills to 100 and carries 50 + 80 - 100 = 30; the
// second starts at 0, ends at 30 of 150 and stops the loop, giving XP 30 one division up.
RankAnimator::Climb RankAnimator::PlanClimb(int xp, const Engine::Slider& xpSlider) const {
    // The bar's own rule for a value: inside its range, whole when it says so.
    const float bottom = xpSlider.MinValue();
    const bool whole = xpSlider.WholeNumbers();
    const auto onBar = [&](float value, float maxXp) {
        const float v = Engine::Mathf::Clamp(value, bottom, maxXp);
        return whole ? Engine::Mathf::Round(v) : v;
    };

    Climb climb;
    int rank = ClampedRank();
    int division = ClampedDivision();
    int startXp = StoredXp();
    int xpLeft = xp;
    float barValue = xpSlider.Value();
    for (;;) {
        ClimbStep& step = climb.Steps.emplace_back();
        step.Rank = rank;
        step.Division = division;
        const RankManager* manager = ManagerOf(rank);
        if (!manager || !manager->HasDivisions()) {
            step.Look = ClimbStep::Bar::Hidden;
            break;
        }
        const float maxXp = static_cast<float>(manager->GetDivisionXp(static_cast<DivisionId>(division)));
        step.MaxXp = maxXp;
        step.StartXp = static_cast<float>(startXp);
        // Holds for a gain of zero and also after a gain that filled the last division exactly: 80
        // + 20 of 100 leaves 0, so the next division is shown with an empty bar.
        if (xp == 0) {
            step.Look = ClimbStep::Bar::Shown;
            barValue = onBar(step.StartXp, maxXp);
            break;
        }
        step.Look = ClimbStep::Bar::Filled;
        // Not capped here, since AnimateSlider does that; the addition is done in 64 bits so that
        // a large gain cannot overflow.
        step.EndXp = static_cast<float>(int64_t{startXp} + xp);
        barValue = onBar(std::min(step.EndXp, maxXp), maxXp);
        // What did not fit in this division.
        xpLeft = Engine::SaturatingAdd(xpLeft, int64_t{startXp} - Engine::SaturatingRound(barValue));
        if (barValue < maxXp) break;

        // The division is full.
        if (division == LastDivision && rank == LastRank) {
            // The top rank has a division table and its last division is full: there is
            // nowhere left to climb, so the climb stops here with a full bar.
            break;
        }
        xp = xpLeft;
        division += 1;
        startXp = 0;
        // Past the last division the climb goes on at the first division of the next rank. If that
        // rank has no divisions, the next pass adds a step that hides the bar and ends the plan.
        if (division == static_cast<int>(Divisions.size())) {
            division = 0;
            step.Then = ClimbStep::Promotion::Rank;
            rank = std::min(rank + 1, LastRank);
        } else {
            step.Then = ClimbStep::Promotion::Division;
        }
    }
    climb.Xp = Engine::SaturatingRound(barValue);
    climb.Rank = rank;
    climb.Division = std::min(division, LastDivision);
    return climb;
}

// Keeps the result in memory only; the settings stay as they are until SaveRank.
void RankAnimator::MarkPending(const Climb& climb) {
    _isDirty = true;
    _xpLocal = climb.Xp;
    _rankLocal = climb.Rank;
    _divisionLocal = climb.Division;
}

Engine::Sequence RankAnimator::LoadXp(int xp, Engine::Slider* xpSlider) {
    // Stored values above the table read as the top rank.
    if (ClampedRank() == LastRank) {
        Finish();
        co_return;
    }
    const Engine::Weak<Engine::Slider> bar(xpSlider);
    // Worked out as the gain starts, so a close at any moment of it can settle it.
    if (bar) _gain = PlanClimb(xp, *xpSlider);
    co_await Engine::WaitSeconds(_startDelay);
    // Without its bar the gain ends here: the plan is dropped, nothing is marked pending and the
    // finish is not raised.
    if (!bar) {
        _gain.reset();
        co_return;
    }
    // The loop works on a copy, so its step references stay valid even if _gain is reset while a
    // step is playing.
    const Climb climb = *_gain;
    const Engine::Node& gainAt = _gainTextAt ? *_gainTextAt : xpSlider->GetNode();
    Master::TextManager::AddText(gainAt.Position(), Engine::Format("+{0}", xp), Master::TextType::Normal);
    xpSlider->GetNode().SetActive(true);

    for (size_t i = 0; i < climb.Steps.size(); ++i) {
        const ClimbStep& step = climb.Steps[i];
        // Only the first display follows the authored flag; those reached by a promotion are
        // animated in any case.
        LoadRank(static_cast<RankId>(step.Rank), static_cast<DivisionId>(step.Division), i > 0 || _animated);
        switch (step.Look) {
        case ClimbStep::Bar::Hidden:
            xpSlider->GetNode().SetActive(false);
            break;
        case ClimbStep::Bar::Shown:
            xpSlider->SetMaxValue(step.MaxXp);
            SetSliderValue(*xpSlider, step.StartXp);
            break;
        case ClimbStep::Bar::Filled:
            co_await AnimateSlider(xpSlider, step.StartXp, step.EndXp, step.MaxXp);
            if (!bar) {
                _gain.reset();
                co_return;
            }
            break;
        }
        // Raised once the bar is full and before the next pass loads the new rank, so listeners
        // run while the old one is still displayed.
        switch (step.Then) {
        case ClimbStep::Promotion::None:
            break;
        case ClimbStep::Promotion::Division:
            _onDivisionUp.Invoke();
            Master::Audio::PlaySound(_divisionSound);
            break;
        case ClimbStep::Promotion::Rank:
            _onRankUp.Invoke();
            Master::Audio::PlaySound(_rankSound);
            break;
        }
    }

    // Done before the finish delay, so a close during that delay can already save the result;
    // SettleGain then finds no plan and returns false.
    MarkPending(climb);
    _gain.reset();
    co_await Engine::WaitSeconds(_finishDelay);
    Finish();
}

// Cuts a running gain short and marks its planned outcome as pending, as if it had played to the
// end. Returns false when no plan is waiting. Stopping the sequence destroys its frame, which sets
// the done flag and lets GainXp return; the finish event is not raised on this path. SaveRank
// still has to be called to store the result.
bool RankAnimator::SettleGain() {
    if (!_gain) return false;
    const Climb climb = *std::exchange(_gain, std::nullopt);
    StopSequence(_climb);
    MarkPending(climb);
    return true;
}

void RankAnimator::SaveRank() {
    // Without a pending gain nothing is written, so out-of-range stored values are not replaced by
    // their clamped readings.
    if (_isDirty) Set(_xpLocal, _rankLocal, _divisionLocal);
}

void RankAnimator::SayNiceWord(const Engine::Vector3& position) {
    // No words authored: nothing to say (a draw from an empty range would index nothing).
    if (_niceWords.empty()) return;
    const int index = Engine::Random::Range(0, static_cast<int>(_niceWords.size()));
    Master::TextManager::AddText(position, _niceWords[static_cast<size_t>(index)], Master::TextType::Normal);
}

void RankAnimator::Finish() { _onFinish.Invoke(); }

// Lifecycle.

void RankAnimator::Awake() {
    Instance = this;
    RankManager* manager = LoadRank(_animated, nullptr);
    // A missing display or manager does not count as finished; only a rank that was found and has
    // no divisions does.
    _isFinished = manager && !manager->HasDivisions();
}

void RankAnimator::OnDestroy() {
    // Another animator may have taken over Instance in its own Awake before this one is destroyed,
    // and its entry must stay.
    if (Instance == this) Instance = nullptr;
}

void RankAnimator::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_ranks);
    map.Remap(_gainTextAt);
    map.Remap(_onDivisionUp);
    map.Remap(_onRankUp);
    map.Remap(_onFinish);
}

} // namespace Vantorel::Ranks
