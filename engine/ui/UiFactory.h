#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace Engine {

class Node;
class RectTransform;
class Scene;
class Text;

/// A UI rectangle as the scene assembly writes it (see `RectTransform`); the defaults are a
/// 100 x 100 element centred in its parent.
struct RectDef {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{0, 0};
    Vector2 SizeDelta{100, 100};
};

/// An image: a picture, or a shape in its colour.
struct ImageDef {
    std::string Picture;
    Engine::Color Color = Engine::Color::White();
    ImageShape Shape = ImageShape::Rect;
    float CornerRadius = 0;
    Engine::Shade Shade = Engine::Shade::Flat;
    bool RaycastTarget = true;
};

/// A text label.
struct TextDef {
    std::string Text;
    float FontSize = 36;
    Engine::Color Color = Engine::Color::White();
    TextAlign Align = TextAlign::Center;
    TextVAlign VAlign = TextVAlign::Middle;
    bool Bold = false;
    bool RaycastTarget = false;
};

/// A root canvas with its scaler.
struct CanvasDef {
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    Vector2 ReferenceResolution{1080, 1920};
    ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float MatchWidthOrHeight = 0;
};

/// Adds a rectangle to node (which must not have one yet) and places it.
RectTransform& AddRect(Node& node, const RectDef& def = {});
/// A new child of parent with a rectangle.
Node& CreateUiNode(Node& parent, std::string name, const RectDef& def = {});
Image& AddImage(Node& node, const ImageDef& def = {});
Text& AddText(Node& node, const TextDef& def = {});
/// A new top-level node with a rectangle, a canvas and a scaler.
Canvas& CreateCanvas(Scene& scene, std::string name, const CanvasDef& def = {});

} // namespace Engine
