/*
 * Builds the node trees that a recap form is assembled from and hands back plain pointers into
 * them, which the scene's nodes own. A caller makes the card first, puts the XP bar and the button
 * row on it, and binds the buttons last, once its recap component exists.
 */
#include "app/scene/RecapCard.h"

#include "app/scene/Breathe.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/progress/RecapPanel.h"

namespace GameSceneBuild {

using UiKit::Centered;

// The panel is left active here; BuildRecap deactivates it after filling it.
RecapCard BuildRecapCard(Engine::Node& overlays, std::string holderName, const Engine::RectDef& rect) {
    Engine::Node& holder = UiKit::Group(overlays, std::move(holderName), UiKit::Fill());
    Engine::Node& panel = UiKit::Group(holder, "RecapPanel", UiKit::Fill());
    Engine::Image& dim = UiKit::Panel(panel, "Dim", UiKit::Fill(), SceneLook::Dim, 0, Engine::Shade::Flat);
    dim.SetRaycastTarget(true);
    Engine::Image& card = UiKit::Panel(panel, "Card", rect, SceneLook::Panel, 60, Engine::Shade::Flat);
    UiKit::AddOutline(card.GetNode(), SceneLook::PanelEdge, 5);
    return {.Holder = &holder, .Panel = &panel, .Card = &card.GetNode()};
}

Engine::Slider& BuildXpBar(Engine::Node& parent, const Engine::RectDef& rect, float labelSize) {
    Engine::Image& track = UiKit::Panel(parent, "XpBar", rect, SceneLook::Pill, 29, Engine::Shade::Flat);
    Engine::Node& bar = track.GetNode();
    UiKit::AddOutline(bar, {1, 1, 1, 0.2f}, 3);
    // The slider stretches a clipping area over the filled part; the gold bar inside keeps the
    // whole bar's size, so it is drawn once and only its clip changes as the XP fills in.
    Engine::Node& area = UiKit::Group(bar, "FillArea", UiKit::Fill());
    area.AddComponent<Engine::RectMask>();
    // Anchored to the area's left edge with a fixed size, so narrowing the area cuts the gold
    // instead of squeezing it: for a 660 wide bar at half, the area is 330 and the fill still 660.
    // This needs rect to carry its full size in SizeDelta, not in stretched anchors.
    UiKit::Panel(area, "Fill",
                 {.AnchorMin = {0, 0.5f}, .AnchorMax = {0, 0.5f}, .Pivot = {0, 0.5f}, .SizeDelta = rect.SizeDelta},
                 SceneLook::Gold, 29);
    UiKit::Label(bar, "Xp", UiKit::Fill(), "0/0", {.Size = labelSize, .Outline = 3});
    auto* slider = bar.AddComponent<Engine::Slider>();
    // The slider drives the clipping area, not the gold panel inside it.
    slider->SetFillRect(area.GetComponent<Engine::RectTransform>());
    return *slider;
}

RecapButtons BuildRecapButtons(Engine::Node& card) {
    Engine::Node& row = UiKit::Group(card, "Buttons", Centered(0, -500, 860, 150));
    // Next and retry share one spot, so only one may show at a time. BuildRecap lists the row
    // among its recap items, where child 0 is for a win and child 1 for a loss, so next must be
    // made before retry.
    UiKit::ButtonParts next =
        UiKit::MakeButton(row, "Next", Centered(0, 0, 520, 140), SceneLook::Green, "NEXT  \u25B6", 64, 56);
    UiKit::ButtonParts retry =
        UiKit::MakeButton(row, "Retry", Centered(0, 0, 520, 140), SceneLook::Orange, "RETRY  \u21BB", 64, 56);
    next.Face->GetNode().AddComponent<Breathe>();
    retry.Face->GetNode().AddComponent<Breathe>();
    row.SetActive(false);
    return {.Row = &row, .Next = next.Button, .Retry = retry.Button};
}

// Both buttons and recap must exist by now, as the pointers are used unchecked.
void BindRecapButtons(const RecapButtons& buttons, Vantorel::Recaps::RecapPanel& recap) {
    buttons.Next->OnClick().AddListener(&recap, &Vantorel::Recaps::RecapPanel::NextLevel);
    buttons.Retry->OnClick().AddListener(&recap, &Vantorel::Recaps::RecapPanel::RestartLevel);
}

} // namespace GameSceneBuild
