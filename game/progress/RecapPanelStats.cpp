/*
 * Adds statistics to the recap through the CalculateScore hook: the base score passes through
 * LoadStats, which fills the labels, updates the stored records and returns the score for the XP
 * gain. Records are written before their labels are read back, so a new best shows immediately.
 * The stars compare the score with the number of goal bubbles.
 */
#include "game/progress/RecapPanelStats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"

namespace Vantorel::Recaps {

int RecapPanelStats::BestScore() { return Engine::Settings::GetInt("BestScore", 0); }
void RecapPanelStats::BestScore(int score) { Engine::Settings::SetInt("BestScore", score); }
// The default of -1 means no time yet, which keeps 0 usable as a real record.
int RecapPanelStats::BestTime() { return Engine::Settings::GetInt("BestTime", -1); }
void RecapPanelStats::BestTime(int seconds) { Engine::Settings::SetInt("BestTime", seconds); }

int RecapPanelStats::CalculateScore(bool isWin) { return LoadStats(RecapPanel::CalculateScore(isWin), isWin); }

int RecapPanelStats::LevelTime() {
    const Master::GameManager* manager = Master::GameManager::Instance;
    return manager ? manager->LevelSeconds() : 0;
}

int RecapPanelStats::LoadStats(int score, bool isWin) {
    _scoreText->SetText(Engine::Format("{0}", score));
    // The comparison is strict, so equalling the record raises no event, and neither does a score
    // of 0 against the default of 0.
    if (BestScore() < score) {
        BestScore(score);
        _onBestScore.Invoke();
    }
    _bestScoreText->SetText(Engine::Format("{0}", BestScore()));

    const int time = LevelTime();
    SetTimeText(*_timeText, time);
    // A loss never sets a best time: only a finished level's time counts.
    if (isWin && (BestTime() < 0 || time < BestTime())) {
        BestTime(time);
        _onBestTime.Invoke();
    }
    // A best time of 0 is stored but not shown: the label keeps its authored text.
    if (BestTime() > 0) SetTimeText(*_bestTimeText, BestTime());

    // After a loss the star marks are not touched and keep their current state.
    if (isWin) ShowStars(StarCount(score, GoalBubbles(), _starScorePerGoal));

    if (const auto* data = Vantorel::Scripts::GameData::Instance) {
        _coinsText->SetText(Engine::Format("{0}", data->GameCoins));
        _diamondsText->SetText(Engine::Format("{0}", data->GameDiamonds));
    }
    return score;
}

// The higher threshold is tested first. With 10 goal bubbles and scorePerGoal (20, 50), a score of
// 500 earns 3 stars, 200 earns 2 and 199 earns 1.
int RecapPanelStats::StarCount(int score, int goalBubbles, Engine::Vector2 scorePerGoal) {
    if (goalBubbles <= 0) return 3;
    const double goals = static_cast<double>(goalBubbles);
    if (score >= static_cast<double>(scorePerGoal.y) * goals) return 3;
    if (score >= static_cast<double>(scorePerGoal.x) * goals) return 2;
    return 1;
}

int RecapPanelStats::GoalBubbles() const {
    if (!_challenge) return 0;
    const std::vector<int>& targets = _challenge->_currentTarget;
    if (targets.empty()) return 0;
    int colours = 0;
    // Slot 0 is the any-colour goal and the later slots are colour goals, with negatives counted
    // as 0. Targets {10, 4, 3} give max(10, 7) = 10, since bubbles of a set colour count towards
    // both; {5, 4, 3} give 7.
    for (size_t slot = 1; slot < targets.size(); ++slot) colours += std::max(0, targets[slot]);
    return std::max(targets[0], colours);
}

void RecapPanelStats::ShowStars(int stars) {
    for (size_t i = 0; i < _starMarks.size(); ++i)
        if (_starMarks[i]) _starMarks[i]->SetActive(static_cast<int>(i) < stars);
}

void RecapPanelStats::SetTimeText(Engine::Text& text, int time) {
    const int minutes = static_cast<int>(std::floor(static_cast<float>(time) / 60.0f));
    const int seconds = time - 60 * minutes;
    text.SetText(Engine::Format("{0:00}:{1:00}", minutes, seconds));
}

void RecapPanelStats::RemapReferences(const Engine::CloneMap& map) {
    // The base call remaps the fields inherited from RecapPanel; the lines below cover only this
    // class's own.
    RecapPanel::RemapReferences(map);
    map.Remap(_scoreText);
    map.Remap(_bestScoreText);
    map.Remap(_timeText);
    map.Remap(_bestTimeText);
    map.Remap(_coinsText);
    map.Remap(_diamondsText);
    map.Remap(_onBestScore);
    map.Remap(_onBestTime);
    map.Remap(_starMarks);
    map.Remap(_challenge);
}

} // namespace Vantorel::Recaps
