#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// A rectangle in pixels of the frame being drawn, origin at the top left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const PixelRect&) const = default;
};

/// How a filled shape is shaded: flat, or glossy (a light highlight and a darker rim, the look of
/// bubbles and buttons), or a soft radial glow (particles).
enum class Shade : std::uint8_t { Flat, Glossy, Glow };

/// Horizontal and vertical text alignment inside its rectangle.
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };

/// One drawing command, in frame pixels. The backend draws commands in list order.
struct DrawCommand {
    enum class Kind : std::uint8_t { Circle, RoundedRect, Line, Text, Image, ClipPush, ClipPop, Gradient };
    Kind kind = Kind::RoundedRect;
    /// Circle: centre in rect.x/y and radius in rect.w. Others: the bounding rectangle.
    PixelRect rect;
    Color color = Color::White();
    /// Corner radius in pixels for rounded rectangles (0: sharp).
    float radius = 0;
    /// Line: end point (the start is rect.x, rect.y) and width in rect.w.
    float x2 = 0, y2 = 0;
    /// Outline width in pixels (0: none) and its colour. Gradient: the bottom colour (color is the top).
    float outline = 0;
    Color outlineColor = Color::Black();
    Shade shade = Shade::Flat;
    /// Rotation in degrees about the rectangle's centre, clockwise on screen (rounded rects and images).
    float rotation = 0;
    /// Text: the string (UTF-8), font size in pixels, alignment, bold; Image: picture name.
    std::string text;
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;
    /// Same command, field by field: the same pixels.
    bool operator==(const DrawCommand&) const = default;
};

/// An ordered list of drawing commands for one frame: the world first, then particles and lines,
/// then the UI. Built by the engine, drawn by a backend.
class DrawList {
public:
    void Clear() { _commands.clear(); }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    void Add(DrawCommand command) { _commands.push_back(std::move(command)); }
    /// The same commands in the same order: lists that draw the same frame.
    bool operator==(const DrawList&) const = default;
    void Swap(DrawList& other) noexcept { _commands.swap(other._commands); }

    void Circle(float cx, float cy, float r, Color c, Shade shade = Shade::Flat, float outline = 0,
                Color outlineColor = Color::Black()) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Circle;
        d.rect = {cx, cy, r, r};
        d.color = c;
        d.shade = shade;
        d.outline = outline;
        d.outlineColor = outlineColor;
        _commands.push_back(std::move(d));
    }
    void RoundedRect(PixelRect r, float radius, Color c, Shade shade = Shade::Flat, float outline = 0,
                     Color outlineColor = Color::Black(), float rotation = 0) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::RoundedRect;
        d.rect = r;
        d.radius = radius;
        d.color = c;
        d.shade = shade;
        d.outline = outline;
        d.outlineColor = outlineColor;
        d.rotation = rotation;
        _commands.push_back(std::move(d));
    }
    void Line(float x1, float y1, float x2, float y2, float width, Color c) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Line;
        d.rect = {x1, y1, width, 0};
        d.x2 = x2;
        d.y2 = y2;
        d.color = c;
        _commands.push_back(std::move(d));
    }
    void Text(PixelRect r, std::string text, float fontSize, Color c, TextAlign align = TextAlign::Center,
              TextVAlign valign = TextVAlign::Middle, bool bold = false, float outline = 0,
              Color outlineColor = Color::Black()) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.rect = r;
        d.text = std::move(text);
        d.fontSize = fontSize;
        d.color = c;
        d.align = align;
        d.valign = valign;
        d.bold = bold;
        d.outline = outline;
        d.outlineColor = outlineColor;
        _commands.push_back(std::move(d));
    }
    /// A named picture (made by the backend or registered at start) stretched over r, tinted.
    void Image(PixelRect r, std::string picture, Color tint = Color::White(), float rotation = 0) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Image;
        d.rect = r;
        d.text = std::move(picture);
        d.color = tint;
        d.rotation = rotation;
        _commands.push_back(std::move(d));
    }
    /// Fills r with a vertical blend from top (at its upper edge) to bottom (the sky behind the world).
    void Gradient(PixelRect r, Color top, Color bottom) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Gradient;
        d.rect = r;
        d.color = top;
        d.outlineColor = bottom;
        _commands.push_back(std::move(d));
    }
    /// Restricts the following commands to r until the matching ClipPop (nested clips intersect).
    void PushClip(PixelRect r) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::ClipPush;
        d.rect = r;
        _commands.push_back(std::move(d));
    }
    void PopClip() {
        DrawCommand d;
        d.kind = DrawCommand::Kind::ClipPop;
        _commands.push_back(std::move(d));
    }

private:
    std::vector<DrawCommand> _commands;
};

} // namespace Engine
