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
#include "game/presentation/GameUtils.h"
#include "game/presentation/WorldRandomizer.h"
#include "game/progress/RankAnimator.h"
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
    // A count-up still under way ends where its arithmetic says, at once and unheard: the
    // level's XP is stored with the level move as though the player had waited for it.
    if (Vantorel::Ranks::RankAnimator* ranks = Vantorel::Ranks::RankAnimator::Instance) ranks->SettleGain();
    // The same call as the next-level button, so the stores happen as they do there.
    recap->NextLevel();
}
