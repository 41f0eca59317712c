/*
 * Runs the end of a level: Finish fills the panel, raises the events, turns the score into XP and
 * starts the gain sequence, which reveals the buttons when it ends. Either button then stores the
 * pending rank before the game manager moves on. LoadRecap and CalculateScore are virtual, so a
 * variant changes the content while Finish keeps the order.
 */
#include "game/progress/RecapPanel.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Utils.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"

namespace Vantorel::Recaps {

using Vantorel::Ranks::RankAnimator;

void RecapPanel::Finish(bool isWin) {
    _isWin = isWin;
    LoadRecap(isWin);
    _onFinish.Invoke();
    if (isWin)
        _onWin.Invoke();
    else
        _onLose.Invoke();
    // Computed after LoadRecap and the events, so an override of CalculateScore sees whatever they
    // changed. The random factor applies only to the XP, not to what CalculateScore itself
    // displays.
    const int score = CorrectScore(CalculateScore(isWin), isWin);
    StartSequence(GainScore(score));
}

void RecapPanel::LoadRecap(bool isWin) {
    for (Engine::Node* item : _recapItems)
        if (item && item->ChildCount() > 0) Helper::Utils::SetChildVisible(*item->Child(0), isWin);

    RankAnimator* animator = RankAnimator::Instance;
    if (!animator) return;
    if (_rankParent) animator->GetNode().SetParent(_rankParent, true);
    // LoadRank comes before GetRank because GetRank builds its string from the display's labels.
    Ranks::RankManager* manager = animator->LoadRank(_scoreSlider);
    if (_rankText && manager) _rankText->SetText(manager->GetRank());
}

int RecapPanel::CalculateScore(bool /*isWin*/) {
    const auto* data = Vantorel::Scripts::GameData::Instance;
    return data ? data->Score : 0;
}

// With a factor of 0.5, a score of 5 gives 2.5 and rounds to 2, while 7 gives 3.5 and rounds to 4.
int RecapPanel::CorrectScore(int score, bool isWin) const {
    const Engine::Vector2 range = isWin ? _scoreWinMultiplier : _scoreLoseMultiplier;
    const float factor = Engine::Random::Range(range.x, range.y);
    // In double so a large score keeps its units digit before the rounding.
    return Engine::Mathf::RoundToInt(static_cast<double>(factor) * static_cast<double>(score));
}

Engine::Sequence RecapPanel::GainScore(int score) {
    // The buttons wait for the gain because SaveRank stores nothing until a gain has completed.
    // Without a rank animator they appear at once.
    if (RankAnimator* animator = RankAnimator::Instance) co_await animator->GainXp(score, _scoreSlider);
    if (_actionButtons) _actionButtons->SetActive(true);
}

void RecapPanel::NextLevel() {
    // The rank and the level move land together: a crash between them would grant the
    // level's XP a second time.
    Engine::Settings::Transaction together;
    if (RankAnimator::Instance) RankAnimator::Instance->SaveRank();
    if (Master::GameManager::Instance) Master::GameManager::Instance->NextLevel();
}

void RecapPanel::RestartLevel() {
    // Declared first so that its scope spans both the rank save and the restart.
    Engine::Settings::Transaction together;
    if (RankAnimator::Instance) RankAnimator::Instance->SaveRank();
    if (Master::GameManager::Instance) Master::GameManager::Instance->Restart();
}

void RecapPanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_recapItems);
    map.Remap(_scoreSlider);
    map.Remap(_rankText);
    map.Remap(_actionButtons);
    map.Remap(_rankParent);
    map.Remap(_onFinish);
    map.Remap(_onWin);
    map.Remap(_onLose);
}

} // namespace Vantorel::Recaps
