// The shooter's boosters: rotate, recolour, compress, clear a line and swap. Each sequence holds
// the enabled flag off from its first step to its last, which keeps aims and other boosters out.

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/board/BlockShape.h"
#include "game/board/BubbleManager.h"
#include "game/presentation/Audio.h"
#include "game/shooter/Shooter.h"

bool Shooter::CanUseShapeBooster() const {
    // A shape booster needs both shapes at rest in their places: not while one flies or loads
    // (no current shape, or `CanShoot` still false), and not in the middle of an aim.
    return Enabled() && CanShoot && _currentShape && _nextShape && !_isAiming;
}

void Shooter::RotateRight() {
    if (CanUseShapeBooster()) StartSequence(RotateShape(_rotationStep));
}

void Shooter::RotateLeft() {
    if (CanUseShapeBooster()) StartSequence(RotateShape(-_rotationStep));
}

void Shooter::Randomize() {
    if (CanUseShapeBooster()) StartSequence(RandomizeAll());
}

void Shooter::CompressBlock() {
    if (CanUseBoardBooster()) StartSequence(CompressArea());
}

void Shooter::DestroyLine() {
    if (CanUseBoardBooster()) StartSequence(DestroyLastLine());
}

void Shooter::SwapBubbles() {
    if (CanUseShapeBooster()) StartSequence(SwapBubbles(_currentShape, _nextShape));
}

Engine::Sequence Shooter::RotateShape(Engine::Vector3 rotationStep) {
    SetEnabled(false);
    Master::Audio::PressButton();
    if (!_currentShape) {
        SetEnabled(true);
        co_return;
    }
    Engine::Node& node = _currentShape->GetNode();
    // Interpolated on the Euler angles, so a step past 180 degrees turns the long way and
    // several rotations add up.
    const Engine::Vector3 start = node.EulerAngles();
    float elapsed = 0;
    while (elapsed < _rotationDuration) {
        elapsed += Engine::Time::Delta();
        const float t = Engine::Mathf::Clamp01(elapsed / _rotationDuration);
        node.SetEulerAngles(start + rotationStep * t);
        co_await Engine::NextFrame{};
    }
    node.SetEulerAngles(start + rotationStep);
    SetEnabled(true);
}

Engine::Sequence Shooter::RandomizeAll() {
    SetEnabled(false);
    if (BubbleManager* board = BubbleManager::Instance) {
        if (_currentShape) board->Randomize(_currentShape);
        if (_nextShape) board->Randomize(_nextShape);
    }
    Engine::Node* assembly = GetNode().Parent();
    if (assembly) {
        const Engine::Vector3 start = assembly->LocalScale();
        float elapsed = 0;
        while (elapsed < _randomizeDuration) {
            elapsed += Engine::Time::Delta();
            const float v = Engine::Mathf::Clamp01(_randomizeCurve.Evaluate(elapsed / _randomizeDuration));
            assembly->SetLocalScale(start * (1 - v));
            co_await Engine::NextFrame{};
        }
        assembly->SetLocalScale(start);
    }
    SetEnabled(true);
}

Engine::Sequence Shooter::CompressArea() {
    SetEnabled(false);
    if (BubbleManager* board = BubbleManager::Instance) co_await board->CompressArea();
    SetEnabled(true);
}

Engine::Sequence Shooter::DestroyLastLine() {
    SetEnabled(false);
    if (BubbleManager* board = BubbleManager::Instance) co_await board->DestroyLastLine();
    SetEnabled(true);
}

Engine::Sequence Shooter::SwapBubbles(BlockShape* current, BlockShape* next) {
    SetEnabled(false);
    if (!current || !next || !_nextShapePosition) {
        SetEnabled(true);
        co_return;
    }
    for (BlockShape* shape : {current, next}) {
        shape->SetCollisionEnabled(false);
        shape->SetRigidbodyActive(false);
        shape->SetActive(false);
    }
    Engine::Node& toSlot = current->GetNode();
    Engine::Node& toLauncher = next->GetNode();
    toSlot.SetParent(_nextShapePosition, true);
    toLauncher.SetParent(&GetNode(), true);

    float elapsed = 0;
    while (elapsed < _swapDuration) {
        elapsed += Engine::Time::Delta();
        const float t = Engine::Mathf::Clamp01(elapsed / _swapDuration);
        // Each frame closes the share t of what is left, so the motion eases out.
        for (Engine::Node* node : {&toSlot, &toLauncher}) {
            node->SetLocalPosition(node->LocalPosition() * (1 - t));
            const Engine::Vector3 scale = node->LocalScale();
            node->SetLocalScale(scale + (Engine::Vector3::One() - scale) * t);
        }
        co_await Engine::NextFrame{};
    }
    for (Engine::Node* node : {&toSlot, &toLauncher}) {
        node->SetLocalPosition(Engine::Vector3::Zero());
        node->SetLocalScale(Engine::Vector3::One());
    }

    _currentShape = next;
    _nextShape = current;
    // The new current shape is loaded; the new next one waits like any waiting shape.
    _currentShape->SetCollisionEnabled(true);
    _currentShape->SetRigidbodyActive(true);
    _currentShape->SetActive(true);
    SetEnabled(true);
}
