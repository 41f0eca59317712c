#include "game/progress/RankAnimator.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

// The bar's value as stored XP: whole, and inside the 32-bit range however large a table is.
int BarXp(const Engine::Slider& bar) { return Engine::SaturatingRound(bar.Value()); }
} // namespace

int RankAnimator::ClimbXp() const {
    int64_t total = 0;
    if (_ranks)
        for (Engine::Node* display : _ranks->Children())
            if (const auto* manager = display->GetComponent<RankManager>())
                for (int xp : manager->GetDivisions()) total += std::max(xp, 0);
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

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
    xpSlider->SetMaxValue(static_cast<float>(maxXp));
    SetSliderValue(*xpSlider, static_cast<float>(StoredXp()));
    return manager;
}

RankManager* RankAnimator::LoadRank(RankId rank, DivisionId division, bool animated) {
    const int index = static_cast<int>(rank);
    if (!_ranks || index < 0 || index >= _ranks->ChildCount()) return nullptr;
    Engine::Node& display = *_ranks->Child(index);
    auto* manager = display.GetComponent<RankManager>();
    if (!manager) return nullptr;
    Helper::Utils::SetChildVisible(display, true);
    manager->SetDivision(division);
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
    if (xpText) xpText->SetText(Engine::Format("{0:F0}/{1:F0}", xpSlider.Value(), xpSlider.MaxValue()));
}

Engine::Sequence RankAnimator::AnimateSlider(Engine::Slider* xpSlider, float startXp, float endXp, float maxXp) {
    Master::Audio::PlaySound(_sliderSound);
    xpSlider->SetMaxValue(maxXp);
    xpSlider->SetValue(startXp);
    endXp = std::min(endXp, maxXp);
    Engine::Text* label = xpSlider->GetNode().GetComponentInChildren<Engine::Text>(true);
    // The bar lives on the recap, not on this animator: stop quietly if it goes first.
    const Engine::Weak<Engine::Slider> bar(xpSlider);
    const Engine::Weak<Engine::Text> barLabel(label);
    float time = 0;
    while (time < _duration) {
        time += Engine::Time::Delta();
        const float c = Engine::Mathf::Clamp01(time / _duration);
        SetSliderValue(*xpSlider, barLabel.Get(), startXp + c * (endXp - startXp));
        co_await Engine::NextFrame{};
        if (!bar) co_return;
    }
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
    if (_isFinished) {
        if (xpSlider) xpSlider->GetNode().SetActive(false);
        Finish();
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    const auto life = LifeToken();
    if (StartSequence(Tracked(LoadXp(xp, xpSlider), done)) == 0) co_return;
    while (!*done && *life) co_await Engine::NextFrame{};
}

Engine::Sequence RankAnimator::LoadXp(int xp, Engine::Slider* xpSlider) {
    // Stored values above the table read as the top rank.
    if (ClampedRank() == LastRank) {
        Finish();
        co_return;
    }
    co_await Engine::WaitSeconds(_startDelay);

    const Engine::Weak<Engine::Slider> bar(xpSlider);
    if (!bar) co_return;
    Master::TextManager::AddText(xpSlider->GetNode().Position(), Engine::Format("+{0}", xp), Master::TextType::Normal);
    xpSlider->GetNode().SetActive(true);

    int rank = ClampedRank();
    int division = ClampedDivision();
    int startXp = StoredXp();
    int xpLeft = xp;
    bool shown = false;

    for (;;) {
        RankManager* manager =
            LoadRank(static_cast<RankId>(rank), static_cast<DivisionId>(division), shown ? true : _animated);
        shown = true;
        if (!manager || !manager->HasDivisions()) {
            xpSlider->GetNode().SetActive(false);
            break;
        }
        const float maxXp = static_cast<float>(manager->GetDivisionXp(static_cast<DivisionId>(division)));
        if (xp == 0) {
            xpSlider->SetMaxValue(maxXp);
            SetSliderValue(*xpSlider, static_cast<float>(startXp));
            break;
        }
        co_await AnimateSlider(xpSlider, static_cast<float>(startXp), static_cast<float>(int64_t{startXp} + xp), maxXp);
        if (!bar) co_return;
        // What did not fit in this division.
        xpLeft = Engine::SaturatingAdd(xpLeft, int64_t{startXp} - BarXp(*xpSlider));
        if (xpSlider->Value() < xpSlider->MaxValue()) break;

        // The division is full.
        if (division == LastDivision && rank == LastRank) {
            // The top rank has a division table and its last division is full: there is
            // nowhere left to climb, so the climb stops here with a full bar.
            break;
        }
        xp = xpLeft;
        division += 1;
        startXp = 0;
        if (division == static_cast<int>(Divisions.size())) {
            division = 0;
            _onRankUp.Invoke();
            Master::Audio::PlaySound(_rankSound);
            rank = std::min(rank + 1, LastRank);
        } else {
            _onDivisionUp.Invoke();
            Master::Audio::PlaySound(_divisionSound);
        }
    }

    _isDirty = true;
    _xpLocal = BarXp(*xpSlider);
    _rankLocal = rank;
    _divisionLocal = std::min(division, LastDivision);

    co_await Engine::WaitSeconds(_finishDelay);
    Finish();
}

void RankAnimator::SaveRank() {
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
    _isFinished = manager && !manager->HasDivisions();
}

void RankAnimator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RankAnimator::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_ranks);
    map.Remap(_onDivisionUp);
    map.Remap(_onRankUp);
    map.Remap(_onFinish);
}

} // namespace Vantorel::Ranks
