#include "game/board/BubbleArea.h"

#include "engine/core/Node.h"
#include "game/board/Bubble.h"

const std::vector<int>& BubbleArea::GetTypes() {
    if (!_typesCounted) {
        _typesCounted = true;
        _types.assign(BubbleColorCount, 0);
        const Engine::Node& root = GetNode();
        for (int i = 0; i < root.ChildCount(); ++i) {
            // A None bubble lands on entry 0 too, so it counts twice there, as the goal
            // generation expects of the layout counts. A child without a bubble (an authoring
            // slip) is not a bubble of the layout and is not counted.
            const Bubble* bubble = root.Child(i)->GetComponent<Bubble>();
            if (!bubble) continue;
            _types[static_cast<size_t>(ToIndex(bubble->Color()))] += 1;
            _types[0] += 1;
        }
    }
    return _types;
}

const std::vector<BubbleColor>& BubbleArea::GetColors() {
    if (!_colorsListed) {
        _colorsListed = true;
        const std::vector<int>& types = GetTypes();
        for (int c = 1; c < BubbleColorCount; ++c)
            if (types[static_cast<size_t>(c)] > 0) _colors.push_back(static_cast<BubbleColor>(c));
    }
    return _colors;
}
