/*
 * Polls the row every frame but touches its nodes only when the wanted symbol or reached state
 * differs from the last one applied, which _symbolShown and _shown remember.
 */
#include "app/scene/GoalRowLook.h"

#include "app/scene/BoardTemplates.h"
#include "app/scene/ColorSymbols.h"
#include "app/scene/StartScreenArt.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

void GoalRowLook::Update() {
    if (_icon && _symbol) {
        // The goals colour the bubble; its symbol is the colour's whose look it wears.
        std::string symbol;
        // An icon with a picture of its own, like the any-colour goal's, gets no symbol; otherwise
        // the colour must equal a display colour, and the search stops at the first symbol found.
        if (ColorSymbols::Shown() && _icon->Picture().empty())
            for (int c = 1; c < BubbleColorCount && symbol.empty(); ++c)
                if (_icon->GetColor() == BubbleDisplayColor(static_cast<BubbleColor>(c)))
                    symbol = StartScreenArt::SymbolPicture(static_cast<BubbleColor>(c));
        if (symbol != _symbolShown) {
            _symbolShown = symbol;
            _symbol->SetPicture(symbol);
            _symbol->GetNode().SetActive(!symbol.empty());
        }
    }
    if (!_group) return;
    const int reached = _group->Interactable() ? 0 : 1;
    // Since _shown starts at -1, the first pass applies either state, 0 or 1.
    if (reached == _shown) return;
    _shown = reached;
    if (_reached) _reached->SetActive(reached == 1);
    _group->SetAlpha(reached == 1 ? _reachedAlpha : 1.0f);
}

void GoalRowLook::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_group);
    map.Remap(_reached);
    map.Remap(_icon);
    map.Remap(_symbol);
}
