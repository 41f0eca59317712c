#include "app/session/GameSession.h"

#include <cassert>
#include <memory>

#include "app/bot/Bot.h"
#include "app/scene/GameScene.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEpoch.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"
#include "game/presentation/WorldRandomizer.h"
#include "game/progress/RankAnimator.h"
#include "game/progress/RankManager.h"
#include "game/progress/RecapPanel.h"

GameSession::GameSession(GameConfig config, int width, int height, std::uint32_t seed, bool withBot)
    : _config(std::move(config)),
      _width(width),
      _height(height) {
    assert(_config.Levels && _config.Tuning && "a game session needs the level files and the tuning");
    if (!_config.Parts) _config.Parts = std::make_shared<GameSceneParts>();
    _parts = _config.Parts;
    Engine::Time::Reset();
    Engine::Input::Reset();
    Engine::Random::ClearScript();
    Engine::Random::InitState(seed);
    // A new run starts at the first world and decides afresh.
    Helper::WorldRandomizer::Reset();
    Engine::Canvas::SetScreenSize(width, height);
    if (withBot) _bot = std::make_unique<Bot>(seed ^ 0x9E3779B9u);
    // Whoever watches the bot (in the window or a screenshot) sees where it presses.
    if (withBot) _config.ShowFinger = true;
    _scene = std::make_unique<Engine::Scene>("Game", [this](Engine::Scene& scene) { BuildGameScene(scene, _config); });
    _scene->MakeActive();
    _scene->Build();
    SyncCamera();
}

GameSession::~GameSession() {
    _scene.reset();
    Engine::Input::Reset();
}

void GameSession::BeginFrame() { Engine::Input::BeginFrame(); }

void GameSession::Tick(float frameSeconds) {
    // A reload makes a new camera; it takes the frame's size before anything reads it.
    SyncCamera();
    _scene->Tick(frameSeconds);
    ++_frames;
}

void GameSession::Step(float frameSeconds) {
    BeginFrame();
    if (_bot) _bot->Step(*_parts);
    Tick(frameSeconds);
}

void GameSession::SetFrameSize(int width, int height) {
    _width = width;
    _height = height;
    Engine::Canvas::SetScreenSize(width, height);
    SyncCamera();
    // The canvas helper reads the canvas's size once, when the level starts; a resized window
    // changes it, and rewards would fly to the wrong spots until the next level.
    if (Helper::GameUtils* utils = Helper::GameUtils::Instance; utils && _parts->Canvas) {
        _parts->Canvas->ApplyPlacement();
        utils->OnCanvasResized();
    }
}

void GameSession::SyncCamera() {
    if (Engine::Camera* camera = _parts->Camera)
        if (camera->PixelWidth() != _width || camera->PixelHeight() != _height) camera->SetPixelSize(_width, _height);
}

void GameSession::BuildFrame(Engine::DrawList& out) {
    SyncCamera();
    _scene->System<Engine::RenderWorld>().BuildWorld(*_scene, out);
    if (Engine::UiSystem* ui = Engine::UiSystem::Of(_scene.get())) ui->BuildDrawList(out);
}

GameSession::FrameKey GameSession::FrameKeyNow() const {
    return {Engine::Node::ChangeEpoch(), Engine::UiComponent::Epoch(), Engine::DrawEpoch::Value(), _width, _height};
}

bool GameSession::BuildFrameIfChanged(Engine::DrawList& out) {
    if (FrameKeyNow() == _built) return false;
    out.Clear();
    BuildFrame(out);
    // Taken after the build: the camera it sized is part of this frame.
    _built = FrameKeyNow();
    return true;
}

void GameSession::Shutdown() {
    // A pending reload means a recap button has been pressed already (or an earlier call has
    // done its work): what it stores is stored.
    if (_scene->ReloadRequested()) return;
    Vantorel::Recaps::RecapPanel* recap = _parts->Recap;
    if (!recap || !recap->GetNode().ActiveInHierarchy() || !recap->IsWin()) return;
    FinishXpCount();
    // Running the count-up on can end in a reload only through a button, which stored it all.
    if (_scene->ReloadRequested()) return;
    // The same call as the next-level button, so the stores happen as they do there.
    recap->NextLevel();
}

void GameSession::FinishXpCount() {
    using Vantorel::Ranks::RankAnimator;
    RankAnimator* ranks = RankAnimator::Instance;
    if (!ranks || ranks->IsDirty()) return;
    // The rank animator knows the rank a gain ends on only once its bar has filled, division by
    // division: until then it has nothing to store, and the level would move on without the
    // level's XP. So the recap runs on, without input, unpaused and silent, until the gain has ended;
    // no longer than the longest climb takes (a bar fill for every division of every rank).
    auto ended = std::make_shared<bool>(false);
    ranks->_onFinish.AddListener([ended] { *ended = true; });
    int fills = 0;
    if (ranks->_ranks)
        for (Engine::Node* display : ranks->_ranks->Children())
            if (const auto* manager = display->GetComponent<Vantorel::Ranks::RankManager>())
                fills += static_cast<int>(manager->GetDivisions().size());
    const float longest = ranks->_startDelay + ranks->_finishDelay + static_cast<float>(fills + 1) * ranks->_duration;
    constexpr float frame = 1.0f / 60.0f;
    const float timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(1);
    // The player is gone: the rest of the count-up plays no sound and no haptic (the game's
    // sound calls do nothing while there is no audio manager).
    const Engine::Weak<Master::Audio> audio(Master::Audio::Instance);
    Master::Audio::Instance = nullptr;
    const Engine::Weak<RankAnimator> animator(ranks);
    for (float run = 0; run <= longest && !*ended && !_scene->ReloadRequested(); run += frame) {
        BeginFrame();
        Tick(frame);
        // A count-up cut short by the scene itself (its animator gone) has nothing more to give.
        if (!animator || animator->IsDirty()) break;
    }
    // A scene rebuilt meanwhile has published its own.
    if (!Master::Audio::Instance) Master::Audio::Instance = audio.Get();
    Engine::Time::SetTimeScale(timeScale);
}
