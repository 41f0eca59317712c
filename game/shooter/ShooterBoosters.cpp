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
    return Enabled() && CanShoot && CurrentShape() && NextShape() && !_isAiming;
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
    if (CanUseShapeBooster()) StartSequence(SwapBubbles(CurrentShape(), NextShape()));
}

Engine::Sequence Shooter::RotateShape(Engine::Vector3 rotationStep) {
    SetEnabled(false);
    Master::Audio::PressButton();
    const Engine::Weak<BlockShape> shape = _currentShape;
    if (!shape) {
        SetEnabled(true);
        co_return;
    }
    // Interpolated on the Euler angles, so a step past 180 degrees turns the long way and
    // several rotations add up. At every angle the shape is scaled to stay in the launcher's room.
    const auto turn = [this](BlockShape& turned, const Engine::Vector3& angles) {
        Engine::Node& node = turned.GetNode();
        node.SetEulerAngles(angles);
        if (node.Parent()) node.SetLocalScale(Engine::Vector3::One() * FitScale(turned, *node.Parent()));
    };
    const Engine::Vector3 start = shape->GetNode().EulerAngles();
    float elapsed = 0;
    while (elapsed < _rotationDuration) {
        elapsed += Engine::Time::Delta();
        const float t = Engine::Mathf::Clamp01(elapsed / _rotationDuration);
        if (BlockShape* turned = shape.Get()) turn(*turned, start + rotationStep * t);
        co_await Engine::NextFrame{};
    }
    if (BlockShape* turned = shape.Get()) turn(*turned, start + rotationStep);
    SetEnabled(true);
}

Engine::Sequence Shooter::RandomizeAll() {
    SetEnabled(false);
    if (BubbleManager* board = BubbleManager::Instance) {
        if (BlockShape* current = CurrentShape()) board->Randomize(current);
        if (BlockShape* next = NextShape()) board->Randomize(next);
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
    // Both stay without contacts: the one going to the slot waits, the one coming to the
    // launcher is loaded and lands only once fired.
    for (BlockShape* shape : {current, next}) {
        shape->SetCollisionEnabled(false);
        shape->SetRigidbodyActive(false);
        shape->SetActive(false);
    }
    const Engine::Weak<BlockShape> toSlot(current);
    const Engine::Weak<BlockShape> toLauncher(next);
    current->GetNode().SetParent(_nextShapePosition, true);
    next->GetNode().SetParent(&GetNode(), true);
    struct Move {
        const Engine::Weak<BlockShape>& shape;
        Engine::Node& holder;
    };
    const Move moves[] = {{toSlot, *_nextShapePosition}, {toLauncher, GetNode()}};

    float elapsed = 0;
    while (elapsed < _swapDuration) {
        elapsed += Engine::Time::Delta();
        const float t = Engine::Mathf::Clamp01(elapsed / _swapDuration);
        // Each frame closes the share t of what is left, so the motion eases out; each shape
        // grows or shrinks towards the size that fits its new place.
        for (const Move& move : moves) {
            BlockShape* shape = move.shape.Get();
            if (!shape) continue;
            Engine::Node& node = shape->GetNode();
            node.SetLocalPosition(node.LocalPosition() * (1 - t));
            const Engine::Vector3 scale = node.LocalScale();
            const Engine::Vector3 target = Engine::Vector3::One() * FitScale(*shape, move.holder);
            node.SetLocalScale(scale + (target - scale) * t);
        }
        co_await Engine::NextFrame{};
    }
    for (const Move& move : moves) {
        BlockShape* shape = move.shape.Get();
        if (!shape) continue;
        shape->GetNode().SetLocalPosition(Engine::Vector3::Zero());
        shape->GetNode().SetLocalScale(Engine::Vector3::One() * FitScale(*shape, move.holder));
    }

    _currentShape = toLauncher;
    _nextShape = toSlot;
    SetEnabled(true);
}
