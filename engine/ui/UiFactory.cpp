/*
 * Builds UI elements in code from plain definition structs: each function adds its components,
 * copies the definition through their setters and returns a reference for further changes. Images
 * and labels get no rectangle of their own here, so their node needs one from CreateUiNode or
 * AddRect. Canvases instead leave their rectangle at its defaults and are placed by the canvas
 * itself.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// The canvas walk uses the first rectangle it finds on a node, so a second one would have no
// effect there.
RectTransform& AddRect(Node& node, const RectDef& def) {
    auto* rect = node.AddComponent<RectTransform>();
    rect->SetAnchors(def.AnchorMin, def.AnchorMax);
    rect->SetPivot(def.Pivot);
    rect->SetSizeDelta(def.SizeDelta);
    rect->SetAnchoredPosition(def.AnchoredPosition);
    return *rect;
}

Node& CreateUiNode(Node& parent, std::string name, const RectDef& def) {
    Node& node = parent.AddChild(std::move(name));
    AddRect(node, def);
    return node;
}

Image& AddImage(Node& node, const ImageDef& def) {
    auto* image = node.AddComponent<Image>();
    image->SetPicture(def.Picture);
    image->SetColor(def.Color);
    image->SetShape(def.Shape);
    image->SetCornerRadius(def.CornerRadius);
    image->SetShade(def.Shade);
    image->SetRaycastTarget(def.RaycastTarget);
    return *image;
}

Text& AddText(Node& node, const TextDef& def) {
    auto* text = node.AddComponent<Text>();
    text->SetText(def.Text);
    text->SetFontSize(def.FontSize);
    text->SetColor(def.Color);
    text->SetAlign(def.Align);
    text->SetVAlign(def.VAlign);
    text->SetBold(def.Bold);
    text->SetRaycastTarget(def.RaycastTarget);
    return *text;
}

Canvas& CreateCanvas(Scene& scene, std::string name, const CanvasDef& def) {
    Node& node = scene.CreateNode(std::move(name));
    node.AddComponent<RectTransform>();
    auto* scaler = node.AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(def.ReferenceResolution);
    scaler->SetMatchMode(def.MatchMode);
    scaler->SetMatchWidthOrHeight(def.MatchWidthOrHeight);
    auto* canvas = node.AddComponent<Canvas>();
    canvas->SetRenderMode(def.RenderMode);
    canvas->SetSortingOrder(def.SortingOrder);
    // Called once the scaler and render mode are set, so the canvas is placed at once instead of
    // at the next layout update.
    canvas->ApplyPlacement();
    return *canvas;
}

} // namespace Engine
