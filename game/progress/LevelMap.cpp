/*
 * Builds the row of level items around the current level and places it on screen. LoadLevels
 * copies the template once per item, fills each copy from its level record and ends with Scroll,
 * which derives the grid's bottom padding and the strip's position from the level. That position
 * is kept so OnEnable can put it back. Start announces a new or an old level from the static flag,
 * then clears the flag.
 */
#include "game/progress/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelList.h"
#include "game/presentation/Audio.h"
#include "game/progress/LevelItem.h"

namespace Vantorel::LevelMap {

namespace {

// Looks up an authored table by enum value and gives null outside it, so a table shorter than its
// enum leaves the template's own look in place.
template <class T>
const T* Entry(const std::vector<T>& values, int index) {
    if (index < 0 || index >= static_cast<int>(values.size())) return nullptr;
    return &values[static_cast<size_t>(index)];
}

} // namespace

void LevelMap::LoadLevels(const LevelList& levels, int level) {
    // With 5 previous levels, level 7 starts the strip at 2, while level 3 starts it at 0 and
    // shows only three completed items.
    const int first = std::max(0, level - _previousLevels);
    Engine::Log::Info(Engine::Format("Levels: {0} -> {1}", first, first + _maxLevels));
    for (int i = 0; i < _maxLevels; ++i) {
        const int a = first + i;
        // CorrectLevel only picks the record; the completed test and the printed number use the
        // uncorrected a.
        const LevelData& d = levels[levels.CorrectLevel(a)];
        // A copy goes in as the last child of the strip.
        Engine::Node& node = Engine::Instantiate(_levelItem->GetNode(), _levels);
        auto* item = node.GetComponent<Vantorel::Scripts::LevelItem>();
        if (const std::string* icon = Entry(_levelSprites, static_cast<int>(d.Type))) item->SetIcon(*icon);
        if (a < level) {
            item->SetCompleted(true);
        } else {
            item->SetText(std::to_string(a + 1));
            item->SetDifficulty(d.Difficulty);
            if (d.Popup != LevelPopup::None)
                if (const std::string* popup = Entry(_popupSprites, static_cast<int>(d.Popup))) item->SetPopup(*popup);
            if (a == level) {
                if (const LevelColors* colors = Entry(_levelColors, static_cast<int>(d.Type))) item->SetColor(*colors);
                item->SetSelected(true);
            }
        }
        // The last item has no next one to connect to.
        item->SetLinked(i < _maxLevels - 1);
    }
    Scroll(level);
}

void LevelMap::Scroll(int level) {
    Engine::Canvas::ForceUpdateCanvases();
    // Without a span of levels the first level keeps the first padding and every later one is
    // past the span.
    float t = level <= 0 ? 0.0f : 1.0f;
    if (_paddingLevels > 0)
        t = std::clamp(static_cast<float>(std::clamp(level, 0, _paddingLevels)) / static_cast<float>(_paddingLevels),
                       0.0f, 1.0f);
    const float padding = _paddingRange.x + (_paddingRange.y - _paddingRange.x) * t;
    auto* grid = _levels->GetComponent<Engine::GridLayoutGroup>();
    if (grid) {
        Engine::RectPadding p = grid->Padding();
        p.Bottom = Engine::Mathf::RoundToInt(padding);
        grid->SetPadding(p);
    }
    const int shown = std::min(level, _previousLevels);
    // The last term makes up for the change in padding. With a step of 50, a padding range of 100
    // to 20 over 4 levels and level 1, the padding is 80 and y is 50 + 20 = 70.
    const int y =
        static_cast<int>(std::ceil(_levelScrollStep * static_cast<float>(shown) + (_paddingRange.x - padding)));
    _anchoredPosition = {0, static_cast<float>(y)};
    if (auto* rect = _levels->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(_anchoredPosition);
    Engine::Log::Info(Engine::Format("Scroll {0} x{1}", level, shown));
}

void LevelMap::OnEnable() {
    if (!_levels) return;
    if (auto* rect = _levels->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(_anchoredPosition);
}

void LevelMap::Start() {
    if (NewLevel) {
        _onNewLevel.Invoke();
        Master::Audio::PlaySound(_newLevelSound);
    } else {
        _onOldLevel.Invoke();
    }
    // Cleared after the events, so their listeners can still read the flag as it was.
    NewLevel = false;
}

void LevelMap::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_levels);
    map.Remap(_levelItem);
    map.Remap(_onNewLevel);
    map.Remap(_onOldLevel);
}

} // namespace Vantorel::LevelMap
