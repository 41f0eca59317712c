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
    void SetText(std::string text) {
        if (_text == text) return;
        _text = std::move(text);
        DrawEpoch::Mark();
    }
    /// Font size in canvas units (pixels at the reference resolution).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) {
        if (_fontSize == size) return;
        _fontSize = size;
        DrawEpoch::Mark();
    }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) {
        if (_align == align) return;
        _align = align;
        DrawEpoch::Mark();
    }
    TextVAlign VAlign() const { return _valign; }
    void SetVAlign(TextVAlign valign) {
        if (_valign == valign) return;
        _valign = valign;
        DrawEpoch::Mark();
    }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) {
        if (_bold == bold) return;
        _bold = bold;
        DrawEpoch::Mark();
    }

private:
    std::string _text;
    float _fontSize = 36;
    TextAlign _align = TextAlign::Center;
    TextVAlign _valign = TextVAlign::Middle;
    bool _bold = false;
};

} // namespace Engine
