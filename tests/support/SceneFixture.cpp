/*
 * Builds a small scene around a board, lets a test put layouts, landings and pointer input into
 * it, steps it frame by frame and reads the result back as rows. Time, input and random state are
 * global to the engine: the constructor resets them before building and the destructor resets them
 * again, so two fixtures alive at once would disturb each other. Build is the scene's builder
 * callback and refills the node and component pointers that the other methods go through. Landing
 * and layout calls run no frame themselves; the stepping and pointer methods tick the scene.
 */
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/scene/Layers.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Image.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/flow/LevelLoader.h"
#include "game/presentation/GameUtils.h"
#include "game/shooter/Shooter.h"
#include "tests/support/ShippedTuning.h"

namespace {
constexpr float FrameSeconds = 1.0f / 60.0f;
} // namespace

SceneFixture::SceneFixture(SceneFixtureOptions options) : _options(std::move(options)) {
    // Global state is put in place before the scene exists, so the build itself already runs on
    // the chosen seed and, with rewards, on the in-memory settings.
    Engine::Time::Reset();
    Engine::Input::Reset();
    Engine::Random::ClearScript();
    Engine::Random::InitState(_options.Seed);
    if (_options.WithRewards)
        _previousStore = Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>());
    _scene = std::make_unique<Engine::Scene>("Fixture", [this](Engine::Scene& scene) { Build(scene); });
    // Building is a separate step after _scene is assigned, because a Customize callback run from
    // Build may call GetScene.
    _scene->Build();
}

SceneFixture::~SceneFixture() {
    // The scene goes first, so its components are destroyed while the store they ran with is still
    // installed.
    _scene.reset();
    if (_options.WithRewards) Engine::Settings::SetStore(std::move(_previousStore));
    Engine::Input::Reset();
    Engine::Random::ClearScript();
    Engine::Time::Reset();
}

void SceneFixture::Build(Engine::Scene& scene) {
    const BoardGeometry& g = _options.Geometry;
    Engine::Node& cameraNode = scene.CreateNode("MainCamera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetPosition({0, 0, -10});
    _camera = cameraNode.AddComponent<Engine::Camera>(Engine::CameraDef{.OrthographicSize = 10});

    _templates = CreateBoardTemplates(scene);
    // The loaded tuning is kept in _options, so a later build uses the same numbers without asking
    // for them again.
    if (!_options.Tuning) _options.Tuning = TestSupport::ShippedTuning();
    _parts = CreateBoard(scene, _templates, *_options.Tuning, g);
    _levels = &scene.CreateNode("Levels");

    // Cleared on every build, so a rebuilt scene never leaves these pointing at nodes of the
    // previous one.
    _launcher = nullptr;
    _launcherAssembly = nullptr;
    if (_options.WithLauncher) {
        Engine::Node& assembly = scene.CreateNode("LauncherAssembly");
        assembly.SetPosition({0, g.TopRowY - 17, 0});
        Engine::Node& launcher = scene.CreateNode("Launcher", &assembly);
        Engine::Node& gun = scene.CreateNode("Gun", &launcher);
        Engine::Node& slot = scene.CreateNode("NextShape", &assembly);
        slot.SetLocalPosition({3, -0.5f, 0});
        // Half the board's width on either side of x = 0: a LineSize of 8 lets the launcher's
        // position range from -4 to 4.
        const float half = static_cast<float>(g.LineSize) * 0.5f;
        _launcher = launcher.AddComponentWith<Shooter>([&](Shooter& s) {
            s._gun = &gun;
            s._speed = 14;
            s._spawnDuration = 0.1f;
            s._nextShapePosition = &slot;
            s._positionBounds = {-half, half};
            s._shapeBoxSize = {0.9f, 0.9f};
            s._previewLayer = Engine::LayerBit(Layers::Board) | Engine::LayerBit(Layers::Limits);
            s._shapeLayer = s._previewLayer;
            s._cancelThreshold = -1.5f;
            s._cancelDuration = 0.1f;
        });
        _launcherAssembly = &assembly;
        // The link runs both ways: the board holds the shooter, and the board's next-shape event
        // makes the shooter create one.
        _parts.Board->_shooter = _launcher;
        _parts.Board->_onNextShape.AddListener(_launcher, &Shooter::CreateNextShape);
    }
    if (_options.WithRewards) AddRewards(scene);
    // Runs last, so it can override whatever was set up above, including the launcher and the
    // rewards.
    if (_options.Customize) _options.Customize(*this);
}

// Relies on the constructor having swapped the settings store already. Delays, durations and
// position randomness are all zero, which keeps loot tests quick and repeatable.
void SceneFixture::AddRewards(Engine::Scene& scene) {
    scene.CreateNode("GameData").AddComponent<Vantorel::Scripts::GameData>();
    scene.CreateNode("GameUtils").AddComponent<Helper::GameUtils>();
    Engine::Node& image = scene.CreateTemplate("LootImage");
    auto* imageTemplate = image.AddComponent<Engine::Image>();
    imageTemplate->SetRaycastTarget(false);
    Engine::Node& loot = scene.CreateNode("Loot");
    Engine::Node& flying = scene.CreateNode("Flying", &loot);
    Engine::Node& pool = scene.CreateNode("Pool", &loot);
    loot.AddComponentWith<Master::LootManager>([&](Master::LootManager& m) {
        m._template = imageTemplate;
        m._parent = &flying;
        m._pool = &pool;
        m._instanceDelay = 0;
        for (Master::LootType type : {Master::LootType::Coins, Master::LootType::Diamonds, Master::LootType::Stars}) {
            Master::LootAnimator record;
            record._type = type;
            record._duration = 0;
            record._positionRandomness = 0;
            record._curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
            m._lootsAnimators.push_back(record);
        }
    });
}

// Joins the rows into level-file text and sends it through the level parser, so fixture boards
// obey the same format. The template is only needed for the copy; the returned area belongs to the
// node under _levels.
BubbleArea& SceneFixture::AddLayout(const ::Rows& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    Vantorel::LevelMap::LayoutRules rules;
    rules.Columns = _options.Geometry.LineSize;
    rules.MaxRows = 64;
    // Boards without any lowercase anchor are allowed here, so a test can draw only the bubbles it
    // cares about.
    rules.RequireAnchor = false;
    auto parsed = Vantorel::LevelMap::ParseLayout(text, "fixture layout", rules);
    // ADD_FAILURE does not stop the test, so a bad drawing carries on with an empty layout instead
    // of reading a missing value.
    if (!parsed) ADD_FAILURE() << parsed.Error().Message();
    const Vantorel::LevelMap::LevelLayout layout = parsed ? parsed.Value() : Vantorel::LevelMap::LevelLayout{};
    const std::shared_ptr<Engine::Node> layoutTemplate = CreateLayoutTemplate(layout, _templates, _options.Geometry);
    Engine::Node& copy = Engine::Instantiate(*layoutTemplate, _levels);
    return *copy.GetComponent<BubbleArea>();
}

BubbleArea& SceneFixture::SetupLayout(const ::Rows& rows) {
    BubbleArea& area = AddLayout(rows);
    Board().SetupArea(&area);
    return area;
}

Engine::Vector3 SceneFixture::CellCenter(int column, int row) const {
    return _options.Geometry.CellCenter({column, row});
}

// Matches by position, less than 0.25 from the cell's centre on both axes, so a bubble still
// travelling between cells is not found. BoardRows instead assigns each bubble to a cell through
// CellOf.
Bubble* SceneFixture::At(int column, int row) const {
    const Engine::Vector3 centre = CellCenter(column, row);
    for (Bubble* bubble : Board().GetAllBubbles()) {
        const Engine::Vector3 p = bubble->GetNode().Position();
        if (std::fabs(p.x - centre.x) < 0.25f && std::fabs(p.y - centre.y) < 0.25f) return bubble;
    }
    return nullptr;
}

::Rows SceneFixture::BoardRows(int count) const {
    ::Rows rows(static_cast<size_t>(count), std::string(static_cast<size_t>(_options.Geometry.LineSize), '.'));
    for (Bubble* bubble : Board().GetAllBubbles()) {
        const auto [column, row] = _options.Geometry.CellOf(bubble->GetNode().Position());
        // Bubbles outside the requested rows or the board's width are left out; without this check
        // the indexing below would run out of range.
        if (column < 0 || column >= _options.Geometry.LineSize || row < 0 || row >= count) continue;
        char c = Vantorel::LevelMap::LayoutCharacter(bubble->Color(), bubble->isSticky);
        // Colourless bubbles get their own letter, N or n when sticky, so they stand out from
        // empty cells.
        if (bubble->Color() == BubbleColor::None) c = bubble->isSticky ? 'n' : 'N';
        rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = c;
    }
    return rows;
}

int SceneFixture::BubbleCount() const { return static_cast<int>(Board().GetAllBubbles().size()); }

int SceneFixture::DroppedCount() const {
    return static_cast<int>(BubbleManager::GetAllBubbles(_parts.DropArea).size());
}

// Each bubble is made sticky or plain and settled before the board is told about any of them, so
// OnNewBubbles receives the whole landing at once. Whether a cell is already occupied is not
// checked.
std::vector<Bubble*> SceneFixture::Land(const std::vector<LandingCell>& cells) {
    std::vector<Bubble*> bubbles;
    for (const LandingCell& cell : cells) {
        Bubble* bubble =
            Board().InstantiateNewBubble(&_scene->Root(), CellCenter(cell.Column, cell.Row), ToIndex(cell.Color));
        bubble->isSticky = cell.Sticky;
        bubble->Settle();
        bubbles.push_back(bubble);
    }
    Board().OnNewBubbles(bubbles);
    return bubbles;
}

BlockShape* SceneFixture::MakeLoadedShape(int index, const Engine::Vector3& position,
                                          const std::vector<BubbleColor>& colors, Engine::Node* parent) {
    BlockShape* shape = Board().InstantiateNewShape(parent ? parent : &_scene->Root(), position, index);
    // Stops at the shorter list: surplus colours are ignored, and blocks without a colour keep the
    // one they were created with.
    for (size_t i = 0; i < shape->_blocks.size() && i < colors.size(); ++i) shape->_blocks[i]->SetColor(colors[i]);
    shape->SetGravityScale(0);
    shape->SetCollisionEnabled(true);
    shape->SetRigidbodyActive(true);
    shape->SetActive(true);
    return shape;
}

void SceneFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::Input::BeginFrame();
        _scene->Tick(FrameSeconds);
    }
}

void SceneFixture::Seconds(float seconds) {
    // At normal speed, 0.04 s takes three frames: two reach only 0.033, the third reaches 0.05.
    // The cap for that call is ceil(2.4) + 1 = 4 frames.
    const double end = Engine::Time::Now() + seconds;
    // Time stands still at a time scale of 0; stop after the frames the seconds would take.
    const int most = static_cast<int>(std::ceil(seconds / FrameSeconds)) + 1;
    // The small slack keeps rounding from adding a frame when the time is a whole number of
    // frames. Zero seconds runs none.
    for (int i = 0; i < most && Engine::Time::Now() + 1e-6 < end; ++i) Frames(1);
}

void SceneFixture::FixedSteps(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::Input::BeginFrame();
        _scene->Tick(Engine::Time::FixedDelta());
    }
}

Engine::Vector2 SceneFixture::ToScreen(const Engine::Vector3& world) const {
    const Engine::Vector3 screen = _camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Input is injected between BeginFrame and Tick, so the scene sees it in this very frame. Without
// move, world is ignored and only the button changes, leaving the pointer where it was.
void SceneFixture::PointerFrame(const Engine::Vector3& world, bool down, bool move) {
    Engine::Input::BeginFrame();
    if (move) {
        const Engine::Vector2 pixels = ToScreen(world);
        Engine::Input::SetPointer(pixels.x, pixels.y, down);
    } else {
        Engine::Input::SetButton(0, down);
    }
    _pointerDown = down;
    _scene->Tick(FrameSeconds);
}

void SceneFixture::PointerDown(const Engine::Vector3& world) { PointerFrame(world, true, true); }

// Repeats the last button state, so a move before any PointerDown, or after PointerUp, is a hover
// with the button up.
void SceneFixture::PointerMove(const Engine::Vector3& world) { PointerFrame(world, _pointerDown, true); }

void SceneFixture::PointerUp() { PointerFrame({}, false, false); }
