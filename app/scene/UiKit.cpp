/*
 * Computes UI rectangles and builds nodes from them. The rectangle functions only transform
 * values, so their results can be nested before being handed to a builder. Each builder of a
 * graphic creates its node through Group, puts the image or text on that node and returns the
 * component (a button returns a set of pointers), so callers add children through GetNode(). Of
 * the images made here, only a button's face is a pointer target. Nothing is remembered between
 * calls.
 */
#include "app/scene/UiKit.h"

#include "app/scene/GameConfig.h"
#include "app/scene/SceneLook.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

namespace UiKit {

Engine::RectDef Centered(float x, float y, float w, float h) {
    return {.AnchoredPosition = {x, y}, .SizeDelta = {w, h}};
}

// Converts the centre, not the corner, and flips y. On a 1080 x 1920 frame, Frame(0, 0, 100, 50)
// gives x = 50 - 540 = -490 and y = 960 - 25 = 935.
Engine::RectDef Frame(float left, float top, float w, float h) {
    return Centered(left + w * 0.5f - SceneLayout::ReferenceWidth * 0.5f,
                    SceneLayout::ReferenceHeight * 0.5f - (top + h * 0.5f), w, h);
}

Engine::RectDef Fill() { return {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}}; }

// The incoming offset must be measured from the parent's centre: the old anchors are overwritten
// unread, so pinning a rectangle twice would shift it twice.
Engine::RectDef Pinned(Engine::RectDef rect, Engine::Vector2 anchor) {
    // From the parent's centre to the anchor in the reference frame: the rectangle lies where it
    // did there, and follows the anchor in any other frame.
    rect.AnchoredPosition.x -= (anchor.x - 0.5f) * SceneLayout::ReferenceWidth;
    // With Pin::Top, a y of 900 becomes 900 - 0.5 * 1920 = -60, which is 60 below the top edge at
    // any screen height.
    rect.AnchoredPosition.y -= (anchor.y - 0.5f) * SceneLayout::ReferenceHeight;
    rect.AnchorMin = rect.AnchorMax = anchor;
    return rect;
}

// Leaves the vertical anchors and offset alone, so it can follow Pinned. In the other order Pinned
// would collapse the x anchors to one point, leaving a width of only 2 * overhang.
Engine::RectDef FullWidth(Engine::RectDef rect, float overhang) {
    rect.AnchorMin.x = 0;
    rect.AnchorMax.x = 1;
    rect.AnchoredPosition.x = 0;
    rect.SizeDelta.x = 2 * overhang;
    return rect;
}

Engine::Node& Group(Engine::Node& parent, std::string name, const Engine::RectDef& rect) {
    return Engine::CreateUiNode(parent, std::move(name), rect);
}

Engine::Image& Panel(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                     float radius, Engine::Shade shade) {
    Engine::Node& node = Group(parent, std::move(name), rect);
    return Engine::AddImage(node, {.Color = color,
                                   .Shape = radius > 0 ? Engine::ImageShape::Rounded : Engine::ImageShape::Rect,
                                   .CornerRadius = radius,
                                   .Shade = shade,
                                   .RaycastTarget = false});
}

Engine::Image& Disc(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                    Engine::Shade shade) {
    Engine::Node& node = Group(parent, std::move(name), rect);
    return Engine::AddImage(
        node, {.Color = color, .Shape = Engine::ImageShape::Circle, .Shade = shade, .RaycastTarget = false});
}

Engine::Image& Picture(Engine::Node& parent, std::string name, const Engine::RectDef& rect, std::string_view picture) {
    Engine::Node& node = Group(parent, std::move(name), rect);
    return Engine::AddImage(node, {.Picture = std::string(picture), .RaycastTarget = false});
}

Engine::Text& Label(Engine::Node& parent, std::string name, const Engine::RectDef& rect, std::string text,
                    const LabelStyle& style) {
    Engine::Node& node = Group(parent, std::move(name), rect);
    Engine::Text& label = Engine::AddText(node, {.Text = std::move(text),
                                                 .FontSize = style.Size,
                                                 .Color = style.Color,
                                                 .Align = style.Align,
                                                 .Bold = style.Bold});
    if (style.Outline > 0) AddOutline(node, SceneLook::Shadow, style.Outline);
    return label;
}

void AddOutline(Engine::Node& node, Engine::Color color, float width) {
    auto* outline = node.AddComponent<Engine::Outline>();
    outline->SetEffectColor(color);
    outline->SetEffectDistance(width);
}

ButtonParts MakeButton(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                       std::string caption, float captionSize, float radius) {
    ButtonParts parts;
    Engine::Node& node = Group(parent, std::move(name), rect);
    parts.Face = &Engine::AddImage(node, {.Color = color,
                                          .Shape = Engine::ImageShape::Rounded,
                                          .CornerRadius = radius,
                                          .Shade = Engine::Shade::Glossy,
                                          .RaycastTarget = true});
    AddOutline(node, SceneLook::Shadow, 4);
    parts.Button = node.AddComponent<Engine::Button>();
    parts.Button->SetTargetGraphic(parts.Face);
    // An empty caption creates no label and leaves parts.Caption null, so a caller can put its own
    // content on the face but must not use Caption then.
    if (!caption.empty())
        parts.Caption = &Label(node, "Caption", Fill(), std::move(caption), {.Size = captionSize, .Outline = 3});
    return parts;
}

} // namespace UiKit
