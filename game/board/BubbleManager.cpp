// The board controller's set-up side: the published instance, taking a layout onto the grid,
// creating bubbles and shapes and colouring new shapes.
#include "game/board/BubbleManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/physics/Grid.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/Builder.h"
#include "game/board/Challenge.h"
#include "game/shooter/Shooter.h"

namespace {
// The removal list is reused by every search; one landing rarely lists more than this.
constexpr size_t RemovalListCapacity = 32;
} // namespace

void BubbleManager::Awake() {
    _lineHits.resize(static_cast<size_t>(std::max(_lineSize, 0)));
    _bubbleSequence.clear();
    _bubbleSequence.reserve(RemovalListCapacity);
    // A second board in the same scene keeps its buffers but is never the published one.
    if (Instance != nullptr) return;
    Instance = this;
    Directions = {Engine::Vector3{-1, 0, 0}, Engine::Vector3{1, 0, 0}, Engine::Vector3{0, 1, 0},
                  Engine::Vector3{0, -1, 0}};
}

void BubbleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BubbleManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_shooter);
    map.Remap(_lastLine);
    map.Remap(_grid);
    map.Remap(_builder);
    map.Remap(_bubblesArea);
    map.Remap(_challenge);
    map.Remap(_dropArea);
    map.Remap(_onNextShape);
}

void BubbleManager::SetupArea(BubbleArea* bubbleArea) {
    AddArea(bubbleArea);
    // A board without a launcher wired to it (a generated practice board, a test) simply waits.
    _onNextShape.Invoke();
}

void BubbleManager::AddArea(BubbleArea* area) {
    _lastLine->SetActive(false);
    Engine::Node& areaNode = area->GetNode();
    SnapAreaToGrid(areaNode);
    const std::vector<Bubble*> bubbles = GetAllBubbles(&areaNode);
    _startingColors = area->GetColors();
    // The marker stands at the top row's height. A layout without bubbles has no top row:
    // the marker then stays where it stood rather than going to an endless depth.
    if (!bubbles.empty()) {
        float top = bubbles.front()->GetNode().Position().y;
        for (const Bubble* bubble : bubbles) top = std::max(top, bubble->GetNode().Position().y);
        _lastLine->SetPosition({0, top, 0});
    }
    _lastLine->SetActive(true);
}

void BubbleManager::SnapAreaToGrid(Engine::Node& parent) {
    parent.SetParent(_bubblesArea, true);
    SnapChildrenToGrid(parent);
}

void BubbleManager::SnapChildrenToGrid(Engine::Node& parent) {
    for (Engine::Node* child : parent.Children()) SnapToNearestGridPosition(*child);
}

void BubbleManager::SnapToNearestGridPosition(Engine::Node& node) const {
    if (!_grid || !_grid->GetNode().ActiveInHierarchy()) return;
    node.SetPosition(_grid->GetCellCenterWorld(_grid->WorldToCell(node.Position())));
}

void BubbleManager::SetAsBubbleAreaChild(Bubble* bubble) {
    SnapToNearestGridPosition(bubble->GetNode());
    bubble->GetNode().SetParent(_bubblesArea, true);
}

Bubble* BubbleManager::InstantiateNewBubble(Engine::Node* parent, const Engine::Vector3& position, int index) {
    return _builder->CreateBubble(parent, position, index, false);
}

BlockShape* BubbleManager::InstantiateNewShape(Engine::Node* parent, const Engine::Vector3& position, int index) {
    BlockShape* shape = _builder->CreateShape(parent, position, index);
    Randomize(shape);
    return shape;
}

void BubbleManager::Randomize(BlockShape* blockShape) {
    const int count = blockShape->GetRandomColorsCount();
    // The starting colours in random order: one key per colour, drawn in colour order, then a
    // stable sort by key.
    std::vector<std::pair<float, BubbleColor>> keyed;
    keyed.reserve(_startingColors.size());
    for (BubbleColor color : _startingColors) keyed.emplace_back(Engine::Random::Value(), color);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BubbleColor> colors;
    const size_t take = std::min(keyed.size(), static_cast<size_t>(std::max(count, 0)));
    colors.reserve(take);
    for (size_t i = 0; i < take; ++i) colors.push_back(keyed[i].second);
    blockShape->Randomize(colors);
}

Engine::MaterialPtr BubbleManager::GetMaterial(BubbleColor color) const { return GetMaterial(ToIndex(color)); }

Engine::MaterialPtr BubbleManager::GetMaterial(int color) const {
    if (color < 0 || color >= static_cast<int>(_materials.size())) return nullptr;
    return _materials[static_cast<size_t>(color)];
}

std::vector<Bubble*> BubbleManager::GetAllBubbles() const { return GetAllBubbles(_bubblesArea); }

std::vector<Bubble*> BubbleManager::GetAllBubbles(Engine::Node* area) {
    if (!area) return {};
    return area->GetComponentsInChildren<Bubble>(false);
}
