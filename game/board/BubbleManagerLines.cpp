// Board lines: the row cast and row test, the end of the level, and the two booster actions
// on rows and columns (clear the lowest row, pack the columns).
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/board/BoardGeometry.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/flow/GameManager.h"
#include "game/shooter/Shooter.h"

const std::vector<Engine::RaycastHit2D>& BubbleManager::CheckBubbleLine(float position, int& count) {
    const float left = BoardGeometry::LeftEdge(_lineSize);
    count = Engine::Physics2D::LinecastNonAlloc({left, position}, {left + static_cast<float>(_lineSize), position},
                                                _lineHits.data(), static_cast<int>(_lineHits.size()), _lineLayer);
    return _lineHits;
}

void BubbleManager::CheckBubbleLine(std::vector<Bubble*>& list, int minLineSize, Bubble* current) {
    int count = 0;
    const std::vector<Engine::RaycastHit2D>& hits = CheckBubbleLine(current->GetNode().Position().y, count);
    if (count < minLineSize) return;
    for (int i = 0; i < count; ++i) {
        Bubble* bubble = hits[static_cast<size_t>(i)].node->GetComponent<Bubble>();
        // Only bubbles belong on the line layer; anything else there is passed over.
        if (!bubble) continue;
        bubble->isLined = true;
        if (std::find(list.begin(), list.end(), bubble) == list.end()) list.push_back(bubble);
    }
}

void BubbleManager::GameOver(bool isWin) {
    if (_isGameOver) return;
    _isGameOver = true;
    if (_shooter) {
        _shooter->SetEnabled(false);
        // Hiding the launcher's assembly, not just the launcher, takes the next shape away too.
        if (Engine::Node* assembly = _shooter->GetNode().Parent()) assembly->SetActive(false);
    }
    if (Master::GameManager::Instance) Master::GameManager::Instance->Finish(isWin);
    Engine::Log::Info("Game Over!");
}

Engine::Sequence BubbleManager::DestroyLastLine() {
    Engine::Log::Info("DestroyLastLine!");
    const std::vector<Bubble*> all = GetAllBubbles();
    if (all.empty()) co_return;
    Bubble* lowest = all.front();
    for (Bubble* bubble : all)
        if (bubble->GetNode().Position().y < lowest->GetNode().Position().y) lowest = bubble;
    _bubbleSequence.clear();
    // A minimum of one: whatever the lowest row holds goes, full or not.
    CheckBubbleLine(_bubbleSequence, 1, lowest);
    DestroyBubblesInSequence(_bubbleSequence, true);
    co_await Engine::NextFrame{};
}

Engine::Sequence BubbleManager::CompressArea() {
    Engine::Log::Info("CompressArea!");
    std::vector<Engine::RaycastHit2D> hits(static_cast<size_t>(std::max(_lineDepth, 0)));
    const float top = _lastLine->Position().y;
    for (int i = 0; i < _lineSize; ++i) {
        const float x = BoardGeometry::ColumnCenter(_lineSize, i);
        const int count = Engine::Physics2D::LinecastNonAlloc({x, top}, {x, top - static_cast<float>(_lineDepth)},
                                                              hits.data(), static_cast<int>(hits.size()), _lineLayer);
        Engine::Log::Info(Engine::Format("{0} > (x{1})", i, count));
        // Nearest the top first: the j-th bubble of the column closes up to depth j.
        for (int j = 0; j < count; ++j) {
            Engine::Node& node = *hits[static_cast<size_t>(j)].node;
            Engine::Vector3 position = node.Position();
            position.y = top - static_cast<float>(j);
            node.SetPosition(position);
        }
    }
    co_await Engine::NextFrame{};
}
