#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiFactory.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
} // namespace Engine

/// Small builders for the game's UI, in canvas units (reference pixels: the canvas is laid out
/// for 1080 x 1920). Decorative images never catch the pointer, so a press anywhere but on a
/// control starts an aim.
namespace UiKit {

/// A rectangle of size w x h centred at (x, y) from its parent's centre, y up.
Engine::RectDef Centered(float x, float y, float w, float h);
/// A rectangle of the reference frame given as left, top, width and height in pixels from the
/// frame's top left (y down), placed from the canvas centre so it lines up with the world.
Engine::RectDef Frame(float left, float top, float w, float h);
/// A rectangle stretched over its whole parent.
Engine::RectDef Fill();

/// Points of a parent that a rectangle can keep to (anchors: 0 to 1 from its bottom left).
namespace Pin {
inline constexpr Engine::Vector2 Top{0.5f, 1};
inline constexpr Engine::Vector2 Bottom{0.5f, 0};
inline constexpr Engine::Vector2 TopLeft{0, 1};
inline constexpr Engine::Vector2 TopRight{1, 1};
} // namespace Pin
/// rect, as `Frame` or `Centered` place it on a parent covering the screen, kept at the same
/// distance from the parent's point at anchor (see `Pin`): where the screen is taller or wider
/// than the reference frame, a bar along an edge stays on that edge instead of on the frame's.
Engine::RectDef Pinned(Engine::RectDef rect, Engine::Vector2 anchor);
/// rect stretched over its parent's width, reaching overhang canvas units past either side.
Engine::RectDef FullWidth(Engine::RectDef rect, float overhang = 0);

/// A plain UI node.
Engine::Node& Group(Engine::Node& parent, std::string name, const Engine::RectDef& rect);

/// A rounded panel in color (radius in canvas units; 0: square corners).
Engine::Image& Panel(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                     float radius, Engine::Shade shade = Engine::Shade::Glossy);

/// A disc in color.
Engine::Image& Disc(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                    Engine::Shade shade = Engine::Shade::Glossy);

/// A picture from the picture library.
Engine::Image& Picture(Engine::Node& parent, std::string name, const Engine::RectDef& rect, std::string_view picture);

/// How a label looks.
struct LabelStyle {
    float Size = 40;
    Engine::Color Color = Engine::Color::White();
    bool Bold = true;
    Engine::TextAlign Align = Engine::TextAlign::Center;
    /// A dark outline of this width (canvas units) keeps text readable on any colour; 0: none.
    float Outline = 3;
};

/// A text label.
Engine::Text& Label(Engine::Node& parent, std::string name, const Engine::RectDef& rect, std::string text,
                    const LabelStyle& style = {});

/// Adds an outline to the image or label on node.
void AddOutline(Engine::Node& node, Engine::Color color, float width);

/// A pressable control: a glossy rounded face (the pointer's target, tinted when pressed or
/// disabled) with a caption over it.
struct ButtonParts {
    Engine::Button* Button = nullptr;
    Engine::Image* Face = nullptr;
    Engine::Text* Caption = nullptr;
};
ButtonParts MakeButton(Engine::Node& parent, std::string name, const Engine::RectDef& rect, Engine::Color color,
                       std::string caption, float captionSize = 48, float radius = 36);

} // namespace UiKit
