#pragma once
#include <string>

#include "engine/render/DrawEpoch.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A text label drawn inside its rectangle: the backend lays the text out (wrapping, alignment)
/// from the rectangle, the font size and the alignment. Turning the component's enabled flag off
/// hides it. Labels are not raycast targets unless asked, so text over a button never steals its
/// presses.
class Text : public Behaviour<Text, Graphic> {
public:
    Text() { _raycastTarget = false; }
    Engine::GraphicType GraphicType() const override { return Engine::GraphicType::Text; }

    /// The text, UTF-8.
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { DrawEpoch::Set(_text, std::move(text)); }
    /// Font size in canvas units (pixels at the reference resolution).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { DrawEpoch::Set(_fontSize, size); }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) { DrawEpoch::Set(_align, align); }
    TextVAlign VAlign() const { return _valign; }
    void SetVAlign(TextVAlign valign) { DrawEpoch::Set(_valign, valign); }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { DrawEpoch::Set(_bold, bold); }

private:
    std::string _text;
    float _fontSize = 36;
    TextAlign _align = TextAlign::Center;
    TextVAlign _valign = TextVAlign::Middle;
    bool _bold = false;
};

} // namespace Engine
