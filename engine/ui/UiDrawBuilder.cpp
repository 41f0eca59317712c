// The UI's drawing commands: images, text labels and clips in frame pixels.
#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

namespace Engine {

namespace {

// Alpha under this counts as nothing to see. Draw tests it after the group's alpha is multiplied
// in, so a group faded to 0 adds no commands.
constexpr float Invisible = 1.0f / 512.0f;

// One visitor serves one root canvas. A node is drawn on entering it, before its children, which
// puts children over their parents; a mask's clip opens in Enter and closes in Leave.
struct DrawVisitor {
    DrawList* out = nullptr;
    float scale = 1; // pixels per canvas unit
    float width = 0, height = 0;

    // Canvas space (origin at the centre, y up) to frame pixels (origin top left, y down).
    Vector2 ToPixels(Vector2 p) const { return {width * 0.5f + p.x * scale, height * 0.5f - p.y * scale}; }

    // The upright pixel box around the four transformed corners. All four are tested because
    // rotation changes which one is outermost: a 100 x 100 square turned by 45 degrees at scale 1
    // gives a box about 141 pixels wide and high.
    PixelRect Bounds(const UiWalk::NodeView& view) const {
        const Rect& r = view.localRect;
        Vector2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vector2 c : corners) {
            Vector2 p = ToPixels(view.toCanvas.Apply(c));
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Must return true once a clip is pushed: on false the walk skips Leave, and the clip would
    // stay open for the nodes that follow.
    bool Enter(UiWalk::NodeView& view) {
        const Rect& r = view.localRect;
        // An empty rectangle skips only the node's own graphics; its mask and children are still
        // handled.
        if (view.graphicCount > 0 && r.width > 0 && r.height > 0) {
            float sx = view.toCanvas.ScaleX() * scale;
            float sy = view.toCanvas.ScaleY() * scale;
            Vector2 c = ToPixels(view.toCanvas.Apply(r.Center()));
            float w = r.width * sx, h = r.height * sy;
            // The rectangle stays unrotated around its centre and the angle travels separately. A
            // 100 x 50 rectangle at scale 2 centred on pixel (300, 400) becomes x 200, y 350, 200
            // wide, 100 high.
            Placed placed{{c.x - w * 0.5f, c.y - h * 0.5f, w, h},
                          c,
                          sx,
                          sy,
                          // Counter-clockwise in the UI's y-up space is clockwise in y-down pixels.
                          -view.toCanvas.AngleDegrees()};
            for (int i = 0; i < view.graphicCount; ++i) Draw(*view.graphics[i], view, placed);
        }
        // Pushed after the node's own graphics, so its clip applies only to what lies under the
        // node.
        if (view.mask) out->PushClip(Bounds(view));
        return true;
    }
    void Leave(const UiWalk::NodeView& view) {
        if (view.mask) out->PopClip();
    }

    struct Placed {
        PixelRect rect;
        Vector2 center;
        float sx, sy, rotation;
    };

    void Draw(const Graphic& g, const UiWalk::NodeView& view, const Placed& p) {
        Color color = g.DrawColor();
        color.a *= view.group.alpha;
        float outline = 0;
        Color outlineColor = Color::Black();
        if (view.outline) {
            outline = view.outline->EffectDistance() * std::min(p.sx, p.sy);
            outlineColor = view.outline->EffectColor();
            outlineColor.a *= view.group.alpha;
            // Zeroed so that the test below drops a graphic whose fill and outline are both
            // invisible; a clear fill with a visible outline is still drawn.
            if (outlineColor.a < Invisible) outline = 0;
        }
        if (color.a < Invisible && outline <= 0) return;
        switch (g.GraphicType()) {
        case GraphicType::Image: DrawImage(static_cast<const Image&>(g), p, color, outline, outlineColor); break;
        case GraphicType::Text: DrawText(static_cast<const Text&>(g), p, color, outline, outlineColor); break;
        case GraphicType::Other: break;
        }
    }

    void DrawImage(const Image& image, const Placed& p, Color color, float outline, Color outlineColor) {
        bool filled = image.Fill() != ImageFill::None && image.FillAmount() < 1;
        if (filled) {
            float amount = image.FillAmount();
            // Leaves before PushClip, so there is no clip to pop.
            if (amount <= 0) return;
            // The shown part as a clip, so a rounded bar keeps its rounded start.
            PixelRect clip = p.rect;
            // For a rectangle at x 100, 200 wide, an amount of 0.25 gives a clip 50 wide, at x 100
            // or, filling from the end, at x 250.
            if (image.Fill() == ImageFill::Horizontal) {
                clip.w = p.rect.w * amount;
                if (image.FillFromEnd()) clip.x = p.rect.x + p.rect.w - clip.w;
            } else {
                clip.h = p.rect.h * amount;
                // Pixels grow downwards: a fill from the bottom keeps the lower part.
                if (!image.FillFromEnd()) clip.y = p.rect.y + p.rect.h - clip.h;
            }
            out->PushClip(clip);
        }
        // A picture takes precedence over the shape; corner radius and shade are not used for it.
        if (!image.Picture().empty()) {
            DrawCommand d;
            d.kind = DrawCommand::Kind::Image;
            d.rect = p.rect;
            d.text = image.Picture();
            d.color = color;
            d.rotation = p.rotation;
            d.outline = outline;
            d.outlineColor = outlineColor;
            out->Add(std::move(d));
        } else if (image.Shape() == ImageShape::Circle) {
            out->Circle(p.center.x, p.center.y, std::min(p.rect.w, p.rect.h) * 0.5f, color, image.Shade(), outline,
                        outlineColor);
        } else {
            // Capped at half the shorter side: corner radius 30 at scale 2 on a 200 x 80 pixel
            // rectangle is 60, cut to 40.
            float radius = 0;
            if (image.Shape() == ImageShape::Rounded)
                radius = std::min(image.CornerRadius() * std::min(p.sx, p.sy), std::min(p.rect.w, p.rect.h) * 0.5f);
            out->RoundedRect(p.rect, radius, color, image.Shade(), outline, outlineColor, p.rotation);
        }
        if (filled) out->PopClip();
    }

    void DrawText(const Text& text, const Placed& p, Color color, float outline, Color outlineColor) {
        if (text.GetText().empty()) return;
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.rect = p.rect;
        d.text = text.GetText();
        d.fontSize = text.FontSize() * p.sy;
        d.color = color;
        d.align = text.Align();
        d.valign = text.VAlign();
        d.bold = text.Bold();
        d.outline = outline;
        d.outlineColor = outlineColor;
        d.rotation = p.rotation;
        out->Add(std::move(d));
    }
};

} // namespace

// The layout is brought up to date first, so changes made since the last pass are drawn in place.
// Nested canvases are skipped because the walk of their root already visits their nodes.
void UiSystem::BuildDrawList(DrawList& out) {
    UpdateLayout(false);
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRootCanvas()) continue;
        DrawVisitor visitor{&out, canvas->ScaleFactor(), static_cast<float>(Canvas::ScreenWidth()),
                            static_cast<float>(Canvas::ScreenHeight())};
        UiWalk::WalkCanvas(*canvas, visitor);
    }
}

} // namespace Engine
