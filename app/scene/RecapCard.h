#pragma once
// What the two recap forms are built from alike (internal to app/scene): the dimmed card over
// the overlays, the XP bar and the row of next and retry buttons.
#include <string>

#include "engine/ui/UiFactory.h"

namespace Engine {
class Button;
class Node;
class Slider;
} // namespace Engine
namespace Vantorel::Recaps {
class RecapPanel;
}

namespace GameSceneBuild {

/// A recap form's frame: the holder (the node the game manager opens), the panel over the whole
/// screen (where the recap component goes), and the card on it.
struct RecapCard {
    Engine::Node* Holder = nullptr;
    Engine::Node* Panel = nullptr;
    Engine::Node* Card = nullptr;
};
/// Builds a recap form's frame under overlays: a holder named holderName, its panel with a dim
/// that catches every press under the card, and the outlined card at rect.
RecapCard BuildRecapCard(Engine::Node& overlays, std::string holderName, const Engine::RectDef& rect);

/// An XP bar at rect under parent: a gold fill clipped to the XP reached, and the "xp/max"
/// label (the first text under the bar, where the rank animator writes) in labelSize.
Engine::Slider& BuildXpBar(Engine::Node& parent, const Engine::RectDef& rect, float labelSize);

/// The recap's buttons: next after a win, retry after a loss, in one row (hidden until the XP
/// is in).
struct RecapButtons {
    Engine::Node* Row = nullptr;
    Engine::Button* Next = nullptr;
    Engine::Button* Retry = nullptr;
};
/// Builds the row of buttons on card, hidden.
RecapButtons BuildRecapButtons(Engine::Node& card);
/// Binds the buttons to recap: next moves on, retry replays.
void BindRecapButtons(const RecapButtons& buttons, Vantorel::Recaps::RecapPanel& recap);

} // namespace GameSceneBuild
