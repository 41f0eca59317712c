/*
 * Draws a level's goals at random from the colours on the board, shows them as rows and counts
 * removed bubbles against them. GenerateTargets picks the goal slots and their targets, and
 * CheckChallenges compares counts with targets, refreshes the rows and sets IsCompleted.
 * RegisterBubble feeds it one removed bubble at a time, after which BubbleManager reads
 * IsCompleted to end the level as won.
 */
#include "game/board/Challenge.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleArea.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

using Vantorel::LevelMap::LevelDifficulty;

namespace {

// Tuning tables come with the scene data; a short table must not crash a level, so a missing
// entry reads as the neutral value and says so once per read.
template <class T>
T EntryOr(const std::vector<T>& values, int index, T fallback, const char* table) {
    if (index >= 0 && index < static_cast<int>(values.size())) return values[static_cast<size_t>(index)];
    Engine::Log::Error(Engine::Format("Challenge: {0} has no entry {1}", table, index));
    return fallback;
}

} // namespace

// The targets must be stored and IsCompleted cleared before ApplyChallenges, because its check
// reads both and may complete the challenge straight away.
void Challenge::GenerateChallenge(int level, BubbleArea& levelArea, LevelDifficulty difficulty) {
    const std::vector<int> spawnedCount = levelArea.GetTypes();
    _currentTarget = GenerateTargets(level, spawnedCount, difficulty);
    IsCompleted = false;
    ApplyChallenges();
}

std::vector<int> Challenge::GenerateTargets(int level, const std::vector<int>& spawnedCount,
                                            LevelDifficulty difficulty) {
    const int n = BubbleColorCount;

    // Only slots with bubbles in the layout can become goals. Slot numbers later index tables of
    // BubbleColorCount entries, so spawnedCount must have no positive entry beyond that size.
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(spawnedCount.size()); ++i)
        if (spawnedCount[static_cast<size_t>(i)] > 0) candidates.push_back(i);

    // Shuffle: every key is drawn, in candidate order, before the stable sort.
    std::vector<std::pair<float, int>> keyed;
    keyed.reserve(candidates.size());
    for (int slot : candidates) keyed.emplace_back(Engine::Random::Value(), slot);
    // Only the keys are compared, so slots with equal keys stay in ascending order and the same
    // random numbers give the same goals.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });

    _currentCount.assign(static_cast<size_t>(n), 0);
    std::vector<int> targets(static_cast<size_t>(n), 0);

    const int d = static_cast<int>(difficulty);
    const int c = static_cast<int>(candidates.size());
    const float share = EntryOr(_difficultyChallenges, d, 0.0f, "_difficultyChallenges");
    // Rounded up: a share of 0.5 with 5 candidates makes 3 the lower bound of the draw. Without a
    // grid there are no rows, and the clamp below brings k to 0.
    const int lower = Engine::Mathf::CeilToInt(share * static_cast<float>(c));
    int k = Engine::Random::Range(lower, c);
    const int rows = _challengeGrid ? _challengeGrid->ChildCount() : 0;
    // A share above 1 would ask for more goals than there are slots: every slot gets one.
    k = std::max(0, std::min({k, rows, c}));

    std::vector<int> goals;
    goals.reserve(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) goals.push_back(keyed[static_cast<size_t>(i)].second);
    // The shuffle decides which slots are chosen; sorting them afterwards fixes the row order and
    // the order of the draws below.
    std::sort(goals.begin(), goals.end());

    const float m = EntryOr(_difficultyMultiplier, d, 1.0f, "_difficultyMultiplier");
    for (int s : goals) {
        const ChallengeRange r = EntryOr(_challengeRanges, s, ChallengeRange{}, "_challengeRanges");
        // Example: a base of 12, plus 0.5 times 30 spawned bubbles, plus a level bonus of 3 makes
        // 30. With a cap of 18 and a LimitRange.y of 20 the value is redrawn between 18 and 20,
        // say 19. A multiplier of 1.5 then gives 28.5, rounded up to 29, so the difficulty can
        // lift a target above the cap.
        float v = Engine::Random::Range(r.LimitRange.x, r.LimitRange.y);
        v += Engine::Random::Range(r.CountMultiplier.x, r.CountMultiplier.y) *
             static_cast<float>(spawnedCount[static_cast<size_t>(s)]);
        if (level < r.ExtraStartingLevel)
            v += std::min(r.ExtraPerLevel.x * static_cast<float>(level), r.ExtraPerLevel.y);
        if (v > r.MaxLimit.x) v = Engine::Random::Range(r.MaxLimit.x, r.LimitRange.y);
        targets[static_cast<size_t>(s)] = Engine::Mathf::CeilToInt(m * v);
    }

    // The goal slots are stored here but the targets are only returned. The caller has to put them
    // in _currentTarget, or CheckChallenges would pair new goals with old targets.
    _currentTypes = goals;
    return targets;
}

void Challenge::ApplyChallenges() {
    if (_challengePivot) _challengePivot->SetActive(true);
    CheckChallenges(true);
}

void Challenge::CheckChallenges(bool setup) {
    const int goalCount = static_cast<int>(_currentTypes.size());
    if (setup && _challengeGrid) Helper::Utils::SetChildrenVisible(*_challengeGrid, false, goalCount);

    int done = 0;
    for (int i = 0; i < goalCount; ++i) {
        const int s = _currentTypes[static_cast<size_t>(i)];
        const int count = _currentCount[static_cast<size_t>(s)];
        const int target = _currentTarget[static_cast<size_t>(s)];
        // Counted before the row is looked up, so a missing grid or row changes only the display,
        // never the completion.
        if (count >= target) ++done;

        Engine::Node* row = _challengeGrid && i < _challengeGrid->ChildCount() ? _challengeGrid->Child(i) : nullptr;
        if (!row) continue;
        if (setup && row->ChildCount() > 0) {
            if (auto* icon = row->Child(0)->GetComponent<Engine::Image>()) {
                icon->SetColor(EntryOr(_challengeColors, s, Engine::Color::White(), "_challengeColors"));
                icon->SetPicture(EntryOr(_challengeSprites, s, std::string(), "_challengeSprites"));
            }
        }
        if (auto* group = row->GetComponent<Engine::CanvasGroup>()) group->SetInteractable(count < target);
        if (row->ChildCount() > 1) {
            // A reached goal shows no number at all rather than a zero.
            if (auto* label = row->Child(1)->GetComponent<Engine::Text>())
                label->SetText(count < target ? Engine::Format("{0}", target - count) : std::string());
        }
    }

    // The IsCompleted test keeps the sound to one play while later bubbles are still being
    // registered. With no goals, 0 equals 0 and the challenge completes on its first check.
    if (done == goalCount && !IsCompleted) {
        IsCompleted = true;
        Master::Audio::PlaySound(_completionSound);
    }
}

// A slot outside the tables reads as nothing left, and overshooting stays at 0: target 5 with
// count 7 gives 0, not -2.
int Challenge::Remaining(int slot) const {
    if (slot < 0) return 0;
    const auto s = static_cast<size_t>(slot);
    if (s >= _currentTarget.size()) return 0;
    const int count = s < _currentCount.size() ? _currentCount[s] : 0;
    return std::max(0, _currentTarget[s] - count);
}

// The result drives the reward in BubbleManager::RegisterBubble: true pays a star and lowers the
// coin chance from 1 to _dropChance.
bool Challenge::RegisterBubble(BubbleColor bubbleColor) {
    const int s = ToIndex(bubbleColor);
    if (s < 0 || s >= BubbleColorCount) return false;
    // Before any goals were drawn the tables may still be short.
    if (static_cast<int>(_currentCount.size()) < BubbleColorCount) _currentCount.resize(BubbleColorCount, 0);
    if (static_cast<int>(_currentTarget.size()) < BubbleColorCount) _currentTarget.resize(BubbleColorCount, 0);

    const auto slot = static_cast<size_t>(s);
    _currentCount[0] += 1;
    _currentCount[slot] += 1;

    // Runs before the goal sound is chosen, so the test below already sees whether this bubble
    // completed the challenge.
    CheckChallenges(false);

    // The any-colour goal is only announced while the challenge is still open; a colour goal
    // reached by the completing bubble still sounds after the completion.
    if ((!IsCompleted && _currentCount[0] == _currentTarget[0]) || _currentCount[slot] == _currentTarget[slot])
        Master::Audio::PlaySound(_challengeSound);

    // The counts already include this bubble: with a target of 5 the fifth still returns true and
    // the sixth false. A slot without a goal has target 0, so it fails its own test, though the
    // any-colour goal can still accept the bubble.
    return _currentCount[slot] <= _currentTarget[slot] || _currentCount[0] <= _currentTarget[0];
}

// Since counts are kept, goals that are already reached complete again at once, with the sound.
void Challenge::GenerateChallenges() {
    IsCompleted = false;
    ApplyChallenges();
}

// Leaves counts and rows as they are; BubbleManager::RegisterBubble acts on the flag when the next
// bubble is registered.
void Challenge::CompleteChallenges() {
    if (IsCompleted) return;
    IsCompleted = true;
    Master::Audio::PlaySound(_completionSound);
}

void Challenge::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_challengePivot);
    map.Remap(_challengeGrid);
}
