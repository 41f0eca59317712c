#include "game/flow/GameManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/GiftController.h"
#include "game/economy/UpgradePanel.h"
#include "game/presentation/Audio.h"
#include "game/progress/LeaderboardManager.h"
#include "game/progress/LevelMap.h"
#include "game/progress/RecapPanel.h"

namespace Master {

using Vantorel::LevelMap::LevelList;
using Vantorel::LevelMap::LevelPopup;
using Vantorel::Scripts::GameData;

void GameManager::Awake() {
    Instance = this;
    LoadLevel(GameData::Level());
    // The leaderboard may lie on a hidden page: it is found and set up all the same.
    if (_leaderboardPanel)
        if (auto* board = _leaderboardPanel->GetComponentInChildren<Vantorel::Leaderboard::LeaderboardManager>(true))
            board->Setup();
}

void GameManager::Start() {
    _onLevelStart.Invoke();
    if (_upgrades)
        for (Vantorel::Scripts::UpgradePanel* panel :
             _upgrades->GetComponentsInChildren<Vantorel::Scripts::UpgradePanel>(true))
            panel->Apply();
    if (_autoPlay) Play();
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::LoadLevel(int level) {
    const LevelList& levels = *_levelList;
    // The record is chosen here only: the list makes its layout for the record chosen.
    _levelData = levels.Record(levels.RecordIndex(level));
    _levelLayout = nullptr;
    if (_levelData.Template) {
        Engine::Node* parent = _levels ? _levels : &GetScene()->Root();
        _levelLayout = &Engine::Instantiate(*_levelData.Template, parent);
    }
    // The strip shows the stored number, not the overridden one.
    if (_levelMap) _levelMap->LoadLevels(levels, level);

    // The gift of the record just finished, read before the strip clears `NewLevel` when it
    // first runs.
    Vantorel::Gift::GiftController* gifts = Vantorel::Gift::GiftController::Instance;
    if (IsGiftDue(levels, level, Vantorel::LevelMap::LevelMap::NewLevel, gifts != nullptr)) gifts->Gift(level);
}

bool GameManager::IsGiftDue(const LevelList& levels, int level, bool newLevel, bool hasGiftController) {
    if (level == 0 || !newLevel || !hasGiftController) return false;
    const int previous = levels.OverrideLevel(level) - 1;
    if (previous < 0) return false;
    return levels[levels.CorrectLevel(previous)].Popup == LevelPopup::Gift;
}

void GameManager::Play() {
    _onLevelPlay.Invoke();
    Audio::PressButton();
    if (_playTime < 0) _playTime = Engine::Time::Now();
    if (!_levelLayout) return;
    BubbleArea* area = _levelLayout->GetComponent<BubbleArea>();
    // Goals first: they are drawn from the layout as the designers left it.
    _challenge->GenerateChallenge(GameData::Level(), *area, _levelData.Difficulty);
    _bubbleManager->SetupArea(area);
}

void GameManager::Finish(bool isWin) {
    if (!Enabled()) return;
    // The guard goes off before the sequence starts: a finish listener that ends the level
    // again is ignored too.
    Engine::Component::SetEnabled(false);
    _finishTime = Engine::Time::Now();
    StartSequence(LateFinish(isWin));
}

Engine::Sequence GameManager::LateFinish(bool isWin) {
    _onLevelFinish.Invoke();
    co_await Engine::WaitSeconds(isWin ? _preFinishDelay.x : _preFinishDelay.y);
    if (isWin)
        _onLevelComplete.Invoke();
    else
        _onLevelFail.Invoke();
    _onLevelLateFinish.Invoke();
    co_await Engine::WaitSeconds(isWin ? _postFinishDelay.x : _postFinishDelay.y);
    auto* recap = _recapPanel->GetComponentInChildren<Vantorel::Recaps::RecapPanel>(true);
    recap->GetNode().SetActive(true);
    recap->Finish(isWin);
}

void GameManager::NextLevel() {
    Vantorel::LevelMap::LevelMap::NewLevel = true;
    GameData::NextLevel();
    Restart();
}

void GameManager::Restart() {
    Audio::PressButton();
    if (Engine::Scene* scene = Engine::Scene::Active()) scene->RequestReload();
}

void GameManager::Pause() {
    _onPause.Invoke();
    Audio::PressButton();
    Engine::Time::SetTimeScale(0);
}

void GameManager::Resume() {
    _onResume.Invoke();
    Engine::Time::SetTimeScale(1);
    Audio::PressButton();
}

void GameManager::SelectShopItem(ItemType type, int index) { Engine::Settings::SetInt(ItemTypeName(type), index); }

int GameManager::GetItem(ItemType type) { return Engine::Settings::GetInt(ItemTypeName(type), 0); }

bool GameManager::IsCompleted() const { return _challenge->IsCompleted; }

int GameManager::LevelSeconds() const {
    if (_playTime < 0) return 0;
    const double end = _finishTime >= 0 ? _finishTime : Engine::Time::Now();
    const double seconds = end - _playTime;
    // Nearest whole second, halves to even, as every rounding of the game.
    return Engine::Mathf::RoundToInt(seconds > 0 ? seconds : 0.0);
}

void GameManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_challenge);
    map.Remap(_bubbleManager);
    map.Remap(_levels);
    map.Remap(_levelMap);
    map.Remap(_recapPanel);
    map.Remap(_leaderboardPanel);
    map.Remap(_upgrades);
    map.Remap(_onLevelStart);
    map.Remap(_onLevelPlay);
    map.Remap(_onLevelFinish);
    map.Remap(_onLevelComplete);
    map.Remap(_onLevelFail);
    map.Remap(_onLevelLateFinish);
    map.Remap(_onPause);
    map.Remap(_onResume);
    map.Remap(_levelLayout);
}

} // namespace Master
