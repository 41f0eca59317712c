#include "game/shooter/Shooter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Animator.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/BubbleManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Utils.h"

namespace {

/// The launcher's home: its local origin under the launcher assembly.
constexpr Engine::Vector3 Home{0, 0, 0};

/// The rotation that turns the world up axis onto up (a unit vector): the shortest arc, and a
/// half turn about z when up points straight down.
Engine::Quaternion RotationWithUp(const Engine::Vector3& up) {
    const Engine::Vector3 from = Engine::Vector3::Up();
    const float dot = Engine::Mathf::Clamp(Engine::Vector3::Dot(from, up), -1.0f, 1.0f);
    const Engine::Vector3 axis = Engine::Vector3::Cross(from, up);
    if (axis.SqrMagnitude() < 1e-12f)
        return dot > 0 ? Engine::Quaternion::Identity()
                       : Engine::Quaternion::AngleAxis(180, Engine::Vector3::Forward());
    return Engine::Quaternion::AngleAxis(std::acos(dot) * Engine::Mathf::Rad2Deg, axis.Normalized());
}

/// A uniform scale.
Engine::Vector3 Uniform(float scale) { return {scale, scale, scale}; }

/// Points ref at the copy of its shape when the shape lies in the copied tree.
void RemapShape(const Engine::CloneMap& map, Engine::Weak<BlockShape>& ref) {
    BlockShape* shape = ref.Get();
    map.Remap(shape);
    ref = shape;
}

/// A shape's reach about its root at local scale 1 under a holder of holderScale, world units:
/// the cells' drawn squares at the shape's present turn.
struct Reach {
    float Left = 0;
    float Right = 0;
    float Down = 0;
    float Up = 0;
};

Reach ReachOf(const BlockShape& shape, const Engine::Vector3& holderScale, float cellSize) {
    const Engine::Quaternion turn = shape.GetNode().Rotation();
    // A turned square reaches further than half its side: h (|cos| + |sin|) along each axis.
    const Engine::Vector3 side = turn * Engine::Vector3::Right();
    const float spread = std::fabs(side.x) + std::fabs(side.y);
    const float halfX = 0.5f * cellSize * spread * std::fabs(holderScale.x);
    const float halfY = 0.5f * cellSize * spread * std::fabs(holderScale.y);
    Reach reach;
    bool first = true;
    for (const BlockBubble* block : shape._blocks) {
        if (!block) continue;
        const Engine::Vector3 o = turn * block->GetNode().LocalPosition();
        const float x = o.x * holderScale.x;
        const float y = o.y * holderScale.y;
        if (first) {
            reach = {x - halfX, x + halfX, y - halfY, y + halfY};
            first = false;
            continue;
        }
        reach.Left = std::min(reach.Left, x - halfX);
        reach.Right = std::max(reach.Right, x + halfX);
        reach.Down = std::min(reach.Down, y - halfY);
        reach.Up = std::max(reach.Up, y + halfY);
    }
    return reach;
}

} // namespace

void Shooter::Awake() {
    _mainCamera = Engine::Camera::Main();
    // The line shows only while aiming, also before the first shape is loaded.
    ShowPreviewLine(false);
}

void Shooter::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_gun);
    map.Remap(_nextShapePosition);
    map.Remap(_shooterAnimator);
    map.Remap(_previewLine);
    RemapShape(map, _currentShape);
    RemapShape(map, _nextShape);
    RemapShape(map, _shadowShape);
}

float Shooter::FitScale(const BlockShape& shape, const Engine::Node& holder) const {
    const bool atSlot = &holder == _nextShapePosition;
    const Engine::Vector2 low = atSlot ? _slotSpaceMin : _launcherSpaceMin;
    const Engine::Vector2 high = atSlot ? _slotSpaceMax : _launcherSpaceMax;
    if (low == high) return 1;
    const Reach reach = ReachOf(shape, holder.LossyScale(), _cellSize);
    float scale = 1;
    // Each side on its own: the root stays at the holder, so the room on each side caps it.
    const auto cap = [&scale](float room, float extent) {
        if (extent > 1e-6f) scale = std::min(scale, std::max(room, 0.0f) / extent);
    };
    cap(high.x, reach.Right);
    cap(-low.x, -reach.Left);
    cap(high.y, reach.Up);
    cap(-low.y, -reach.Down);
    return scale;
}

Engine::Vector3 Shooter::FiredPosition(const BlockShape& shape) const {
    const Engine::Node& node = shape.GetNode();
    const Engine::Vector3 at = node.Position();
    const float scale = node.LocalScale().y;
    if (scale >= 1 || !node.Parent()) return at;
    const float top = ReachOf(shape, node.Parent()->LossyScale(), _cellSize).Up;
    // Grown about its top edge: the full-size shape reaches down, never up past the room.
    return {at.x, at.y - (1 - scale) * std::max(top, 0.0f), at.z};
}

template <class Query>
auto Shooter::AsFired(BlockShape& shape, Query query) const {
    Engine::Node& node = shape.GetNode();
    const Engine::Vector3 at = node.Position();
    const Engine::Vector3 scale = node.LocalScale();
    node.SetPosition(FiredPosition(shape));
    node.SetLocalScale(Engine::Vector3::One());
    auto result = query();
    node.SetLocalScale(scale);
    node.SetPosition(at);
    return result;
}

void Shooter::Update() {
    if (!CanShoot) return;
    if (!Helper::Utils::IsMouseOverUI() && Engine::Input::GetMouseButtonDown(0)) {
        SetAiming(true);
        return;
    }
    if (_isAiming && Engine::Input::GetMouseButtonUp(0)) {
        SetAiming(false);
        if (CanShoot) Shoot();
    }
}

void Shooter::FixedUpdate() {
    if (!CanShoot || !_isAiming) return;
    Aim();
}

void Shooter::Aim() {
    // The camera may come to life after the launcher; look again rather than never aim.
    if (!_mainCamera) _mainCamera = Engine::Camera::Main();
    if (!_mainCamera) return;

    Engine::Vector3 screen = Engine::Input::MousePosition();
    screen.z = -_mainCamera->GetNode().Position().z;
    const Engine::Vector3 pointer = _mainCamera->ScreenToWorldPoint(screen);
    Engine::Node& launcher = GetNode();
    const Engine::Vector3 launcherPosition = launcher.Position();

    if (pointer.y - launcherPosition.y < _cancelThreshold) {
        StartSequence(CancelShot());
        return;
    }

    const float low = _positionBounds.x - _shapeBounds.x;
    const float high = _positionBounds.y - _shapeBounds.y;
    float x = pointer.x;
    if (x < low)
        x = low;
    else if (x > high)
        x = high;

    const Engine::Vector3 origin{x, launcherPosition.y, launcherPosition.z};
    launcher.SetPosition(origin);
    if (_previewLine) _previewLine->SetPosition(0, origin);

    const Engine::Vector3 direction = _gun ? _gun->Up() : Engine::Vector3::Up();
    if (_shadowCast) {
        BlockShape* current = CurrentShape();
        if (!current) return;
        // The preview is of the shot: the shape as large and where it will fly.
        const Engine::Vector3 landing =
            AsFired(*current, [&] { return current->Raycast(direction, _shapeBoxSize, 100, _shapeLayer); });
        // Back by half a step so the shadow rests against what it hit instead of inside it.
        const Engine::Vector3 rest{x, landing.y - 0.5f * direction.y, landing.z - 0.5f * direction.z};
        if (_previewLine) _previewLine->SetPosition(1, rest);
        if (BlockShape* shadow = ShadowShape()) shadow->GetNode().SetPosition(rest);
        return;
    }

    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({x + direction.x, launcherPosition.y + direction.y},
                                                                {direction.x, direction.y}, 100, _previewLayer);
    const Engine::Vector3 end =
        hit ? Engine::Vector3{hit.point.x - 0.5f * direction.x, hit.point.y - 0.5f * direction.y, -0.5f * direction.z}
            : origin;
    if (_previewLine) _previewLine->SetPosition(1, end);
}

void Shooter::ShowPreviewLine(bool isVisible) {
    if (_previewLine) _previewLine->SetEnabled(isVisible);
}

void Shooter::SetAiming(bool isAiming) {
    _isAiming = isAiming;
    ShowPreviewLine(isAiming);
    if (_shooterAnimator) _shooterAnimator->SetBool("Aiming", isAiming);
    if (!_shadowCast) return;

    BlockShape* current = CurrentShape();
    if (isAiming && current) {
        // Aims start with the launcher at home, so the world x of the cells is their extent
        // about the launcher, read at the size the shape flies at.
        _shapeBounds = AsFired(*current, [current] { return current->GetBounds(); });
        if (BlockShape* old = ShadowShape()) Engine::Destroy(&old->GetNode());
        BlockShape* shadow = Engine::Instantiate(current, &GetNode());
        shadow->SetShadow(_resetShadowColors);
        // A copy of the loaded shape only shows: never a live piece.
        shadow->SetActive(false);
        shadow->SetRigidbodyActive(false);
        Engine::Node& node = shadow->GetNode();
        node.SetLocalScale(_shadowScale);
        node.SetEulerAngles(current->GetNode().EulerAngles());
        _shadowShape = shadow;
    }
    // Ending an aim only hides the shadow; the next aim replaces it.
    if (BlockShape* shadow = ShadowShape()) shadow->GetNode().SetActive(isAiming);
}

void Shooter::Shoot() {
    BlockShape* shape = CurrentShape();
    if (!shape) return;
    Master::Audio::PlaySound(_shootSound);
    CanShoot = false;
    ShowPreviewLine(false);
    const Engine::Vector3 direction = _gun ? _gun->Up() : Engine::Vector3::Up();
    GetNode().SetRotation(RotationWithUp(direction));
    Engine::Node& node = shape->GetNode();
    node.SetPosition(FiredPosition(*shape));
    node.SetLocalScale(Engine::Vector3::One());
    // Only now can it touch anything: the shot, and nothing before it, lands.
    shape->Fire(direction * _speed);
    // The shape flies on as a child of the launcher until it lands.
    _currentShape = nullptr;
}

void Shooter::OnShoot() {
    if (CanShoot) Shoot();
}

void Shooter::CreateNextShape() { StartSequence(SpawnNextShape()); }

Engine::Sequence Shooter::CancelShot() {
    SetEnabled(false);
    SetAiming(false);
    Master::Audio::PlaySound(_cancelSound);

    Engine::Node& launcher = GetNode();
    const Engine::Vector3 start = launcher.LocalPosition();
    float elapsed = 0;
    while (elapsed < _cancelDuration) {
        elapsed += Engine::Time::Delta();
        const float t = Engine::Mathf::Clamp01(elapsed / _cancelDuration);
        launcher.SetLocalPosition(start + (Home - start) * t);
        co_await Engine::NextFrame{};
    }
    launcher.SetLocalPosition(Home);
    SetEnabled(true);
}

Engine::Sequence Shooter::SpawnNextShape() {
    // Loading: nothing may be fired until the new shape is in the launcher.
    CanShoot = false;
    Engine::Node& launcher = GetNode();
    launcher.SetLocalPosition(Home);

    if (!_nextShape) _nextShape = InstantiateNewShape(_nextShapePosition->Position());
    _currentShape = _nextShape;
    co_await Engine::NextFrame{};

    _nextShape = InstantiateNewShape(_nextShapePosition->Position());
    // Without a board nothing can be made; stay empty rather than load a missing shape.
    if (!_currentShape || !_nextShape) co_return;
    _currentShape->GetNode().SetParent(&launcher, true);
    _nextShape->GetNode().SetLocalScale(Engine::Vector3::Zero());

    float elapsed = 0;
    while (elapsed < _spawnDuration) {
        elapsed += Engine::Time::Delta();
        BlockShape* current = CurrentShape();
        BlockShape* next = NextShape();
        if (!current || !next) co_return;
        const float progress = elapsed / _spawnDuration;
        const float t = Engine::Mathf::Clamp01(progress);
        const Engine::Vector3 slot = _nextShapePosition->Position();
        const Engine::Vector3 home = launcher.Position();
        current->GetNode().SetPosition(slot + (home - slot) * t);
        // Not clamped: the last frame may grow a little past its size, then it is set exactly.
        current->GetNode().SetLocalScale(Uniform(progress * FitScale(*current, launcher)));
        next->GetNode().SetLocalScale(Uniform(progress * FitScale(*next, *_nextShapePosition)));
        co_await Engine::NextFrame{};
    }
    BlockShape* current = CurrentShape();
    BlockShape* next = NextShape();
    if (!current || !next) co_return;
    current->GetNode().SetLocalScale(Uniform(FitScale(*current, launcher)));
    next->GetNode().SetLocalScale(Uniform(FitScale(*next, *_nextShapePosition)));
    current->GetNode().SetPosition(launcher.Position());

    // Loaded, and still without contacts, kinematic and inactive: it can land only once fired.
    SetAiming(false);
    CanShoot = true;
}

BlockShape* Shooter::InstantiateNewShape(const Engine::Vector3& position) {
    int index = -1;
    if (_usePreset && !_blockList.empty()) {
        index = _blockList[static_cast<size_t>(_bubbleIndex) % _blockList.size()];
        _bubbleIndex += 1;
    }
    BubbleManager* board = BubbleManager::Instance;
    if (!board) return nullptr;
    BlockShape* shape = board->InstantiateNewShape(_nextShapePosition, position, index);
    if (!shape) return nullptr;
    shape->SetCollisionEnabled(false);
    shape->SetRigidbodyActive(false);
    shape->SetGravityScale(0);
    shape->GetNode().SetLocalScale(Uniform(FitScale(*shape, *_nextShapePosition)));
    return shape;
}
