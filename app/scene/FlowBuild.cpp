// The game manager: the level records, the flow's parents, and every flow event wired.
#include "app/scene/GameSceneBuild.h"
#include "app/scene/GameTuning.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/EventsCallback.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStarter.h"
#include "game/presentation/Utils.h"
#include "game/presentation/WallManager.h"
#include "game/presentation/WorldRandomizer.h"
#include "game/shooter/BoosterButton.h"

namespace GameSceneBuild {

void BuildFlow(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    Engine::Node& levels = scene.CreateNode("Levels");
    Engine::Node& upgrades = scene.CreateNode("Upgrades");
    Engine::Node& node = scene.CreateNode("GameManager");
    auto* analytics = node.AddComponent<Master::EventsCallback>();
    auto* manager = node.AddComponentWith<Master::GameManager>([&](Master::GameManager& m) {
        m._autoPlay = build.Config.AutoPlay;
        m._challenge = build.Parts.Goals;
        m._bubbleManager = build.Parts.Board;
        m._levels = &levels;
        m._levelList = build.Levels;
        m._levelMap = build.Parts.LevelMap;
        m._recapPanel = build.RecapHolder;
        m._preFinishDelay = build.Config.Tuning->PreFinishDelay;
        m._postFinishDelay = build.Config.Tuning->PostFinishDelay;
        // The upgrades page's panels when the scene has them.
        m._upgrades = build.Parts.UpgradesPage ? build.Parts.UpgradesPage : &upgrades;
        m._leaderboardPanel = build.LeaderboardPanel;
    });
    build.Parts.Manager = manager;

    // Analytics: the level start, and its end as a win or a loss.
    manager->_onLevelStart.AddListener(analytics, &Master::EventsCallback::OnLevelStart);
    manager->_onLevelComplete.AddListener(analytics, &Master::EventsCallback::OnLevelComplete);
    manager->_onLevelFail.AddListener(analytics, &Master::EventsCallback::OnLevelFail);

    // The start control begins play, and play hides it.
    if (build.Parts.Starter) build.Parts.Starter->_onStart.AddListener(manager, &Master::GameManager::Play);
    if (Engine::Node* overlay = build.Parts.StartOverlay)
        manager->_onLevelPlay.AddListener(overlay, [](Engine::Node* n) { n->SetActive(false); });

    // The boosters go with the launcher when the level ends.
    if (!build.Parts.Boosters.empty() && build.Parts.Boosters.front()) {
        Engine::Node* bar = build.Parts.Boosters.front()->GetNode().Parent();
        manager->_onLevelFinish.AddListener(bar, [](Engine::Node* n) { n->SetActive(false); });
    }

    // A won level throws confetti before the recap opens.
    if (Engine::Node* confetti = build.Confetti)
        manager->_onLevelComplete.AddListener(manager, [confetti](Master::GameManager*) {
            if (auto* particles = confetti->GetComponent<Engine::ParticleSystem>())
                Helper::Utils::SpawnParticles(*particles, Engine::Vector3{0, 1, 0});
        });

    // The side walls scroll while a level is played and stand still around it, so the start
    // screen and the recap stay at rest (nothing to redraw).
    if (build.Parts.Worlds)
        for (Helper::WallManager* wall :
             build.Parts.Worlds->GetNode().GetComponentsInChildren<Helper::WallManager>(true)) {
            wall->SetBoost(0);
            manager->_onLevelPlay.AddListener(wall, [](Helper::WallManager* w) { w->SetBoost(1); });
            manager->_onLevelFinish.AddListener(wall, [](Helper::WallManager* w) { w->SetBoost(0); });
        }

    // Pausing shows the pause panel; resuming hides it.
    if (Engine::Node* panel = build.Parts.PausePanel) {
        manager->_onPause.AddListener(panel, [](Engine::Node* n) { n->SetActive(true); });
        manager->_onResume.AddListener(panel, [](Engine::Node* n) { n->SetActive(false); });
    }
}

} // namespace GameSceneBuild
