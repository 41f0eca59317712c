#pragma once
#include <cstdint>
#include <string>

#include "engine/render/DrawEpoch.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// The outline of an image without a picture.
enum class ImageShape : std::uint8_t { Rect, Rounded, Circle };

/// How much of an image is shown: all of it, or a part along one axis (`FillAmount`), as bars do.
enum class ImageFill : std::uint8_t { None, Horizontal, Vertical };

/// A picture or a shape filling its rectangle, tinted by its colour. With a picture name the
/// backend stretches that picture over the rectangle; without one the image is a plain, rounded
/// or circular shape (flat, glossy or glowing) in its colour.
class Image : public Behaviour<Image, Graphic> {
public:
    Engine::GraphicType GraphicType() const override { return Engine::GraphicType::Image; }

    /// The picture's name as the backend knows it; empty: draw the shape.
    const std::string& Picture() const { return _picture; }
    void SetPicture(std::string picture) { DrawEpoch::Set(_picture, std::move(picture)); }
    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { DrawEpoch::Set(_shape, shape); }
    /// Corner radius of `Rounded`, canvas units (limited to half the shorter side when drawn).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { DrawEpoch::Set(_cornerRadius, radius); }
    Engine::Shade Shade() const { return _shade; }
    void SetShade(Engine::Shade shade) { DrawEpoch::Set(_shade, shade); }
    /// Partial filling: the axis, the shown fraction in [0, 1], and whether it grows from the right
    /// (or top) instead of the left (or bottom).
    ImageFill Fill() const { return _fill; }
    void SetFill(ImageFill fill) { DrawEpoch::Set(_fill, fill); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) {
        _fillAmount = Mathf::Clamp01(amount);
        DrawEpoch::Mark();
    }
    bool FillFromEnd() const { return _fillFromEnd; }
    void SetFillFromEnd(bool fromEnd) { DrawEpoch::Set(_fillFromEnd, fromEnd); }

private:
    std::string _picture;
    ImageShape _shape = ImageShape::Rect;
    float _cornerRadius = 0;
    Engine::Shade _shade = Engine::Shade::Flat;
    ImageFill _fill = ImageFill::None;
    float _fillAmount = 1;
    bool _fillFromEnd = false;
};

} // namespace Engine
