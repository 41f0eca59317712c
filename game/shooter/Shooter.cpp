#include "game/shooter/Shooter.h"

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
        return dot > 0 ? Engine::Quaternion::Identity() : Engine::Quaternion::AngleAxis(180, Engine::Vector3::Forward());
    return Engine::Quaternion::AngleAxis(std::acos(dot) * Engine::Mathf::Rad2Deg, axis.Normalized());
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
    map.Remap(_currentShape);
    map.Remap(_nextShape);
    map.Remap(_shadowShape);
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
        if (!_currentShape) return;
        const Engine::Vector3 landing = _currentShape->Raycast(direction, _shapeBoxSize, 100, _shapeLayer);
        // Back by half a step so the shadow rests against what it hit instead of inside it.
        const Engine::Vector3 rest{x, landing.y - 0.5f * direction.y, landing.z - 0.5f * direction.z};
        if (_previewLine) _previewLine->SetPosition(1, rest);
        if (_shadowShape) _shadowShape->GetNode().SetPosition(rest);
        return;
    }

    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(
        {x + direction.x, launcherPosition.y + direction.y}, {direction.x, direction.y}, 100, _previewLayer);
    const Engine::Vector3 end = hit ? Engine::Vector3{hit.point.x - 0.5f * direction.x,
                                                      hit.point.y - 0.5f * direction.y, -0.5f * direction.z}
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

    if (isAiming && _currentShape) {
        // Aims start with the launcher at home, so the world x of the cells is their extent
        // about the launcher.
        _shapeBounds = _currentShape->GetBounds();
        if (_shadowShape) Engine::Destroy(&_shadowShape->GetNode());
        _shadowShape = Engine::Instantiate(_currentShape, &GetNode());
        _shadowShape->SetShadow(_resetShadowColors);
        // The copy of a loaded shape would be a live, dynamic piece; the shadow only shows.
        _shadowShape->SetActive(false);
        _shadowShape->SetRigidbodyActive(false);
        Engine::Node& shadow = _shadowShape->GetNode();
        shadow.SetLocalScale(_shadowScale);
        shadow.SetEulerAngles(_currentShape->GetNode().EulerAngles());
    }
    // Ending an aim only hides the shadow; the next aim replaces it.
    if (_shadowShape) _shadowShape->GetNode().SetActive(isAiming);
}

void Shooter::Shoot() {
    if (!_currentShape) return;
    Master::Audio::PlaySound(_shootSound);
    CanShoot = false;
    ShowPreviewLine(false);
    const Engine::Vector3 direction = _gun ? _gun->Up() : Engine::Vector3::Up();
    GetNode().SetRotation(RotationWithUp(direction));
    _currentShape->AddForce(direction * _speed, Engine::ForceMode2D::Impulse);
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
    Engine::Node& current = _currentShape->GetNode();
    Engine::Node& next = _nextShape->GetNode();
    current.SetParent(&launcher, true);
    next.SetLocalScale(Engine::Vector3::Zero());

    float elapsed = 0;
    while (elapsed < _spawnDuration) {
        elapsed += Engine::Time::Delta();
        const float progress = elapsed / _spawnDuration;
        const float t = Engine::Mathf::Clamp01(progress);
        const Engine::Vector3 slot = _nextShapePosition->Position();
        const Engine::Vector3 home = launcher.Position();
        current.SetPosition(slot + (home - slot) * t);
        // Not clamped: the last frame may grow a little past full size, then it is set exactly.
        current.SetLocalScale({progress, progress, progress});
        next.SetLocalScale({progress, progress, progress});
        co_await Engine::NextFrame{};
    }
    current.SetLocalScale(Engine::Vector3::One());
    next.SetLocalScale(Engine::Vector3::One());
    current.SetPosition(launcher.Position());

    _currentShape->SetCollisionEnabled(true);
    _currentShape->SetRigidbodyActive(true);
    _currentShape->SetActive(true);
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
    return shape;
}
