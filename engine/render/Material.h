#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"

namespace Engine {

/// A named look shared by every renderer that shows it: a main colour and a main texture (the
/// name of a picture in the `PictureLibrary`, empty for none). Changing a shared material
/// changes every object that uses it. A sky material also has a second colour: the sky is drawn
/// as a vertical blend from the main colour at the top to the second colour at the bottom.
/// Materials are assets: they outlive scene reloads, so hold them in `std::shared_ptr`.
class Material {
public:
    explicit Material(std::string name = "Material", Color mainColor = Color::White(), std::string mainTexture = {})
        : _name(std::move(name)),
          _mainColor(mainColor),
          _secondColor(mainColor),
          _mainTexture(std::move(mainTexture)) {}

    /// A new shared material.
    static std::shared_ptr<Material> Create(std::string name, Color mainColor = Color::White(),
                                            std::string mainTexture = {}) {
        return std::make_shared<Material>(std::move(name), mainColor, std::move(mainTexture));
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// The colour objects showing this material are drawn in (multiplied by their own tint).
    Color MainColor() const { return _mainColor; }
    void SetMainColor(Color color) { DrawEpoch::Set(_mainColor, color); }

    /// The bottom colour of a sky; for other uses it is ignored. Equal to the main colour until set.
    Color SecondColor() const { return _secondColor; }
    void SetSecondColor(Color color) { DrawEpoch::Set(_secondColor, color); }

    /// Picture name of the main texture, empty for none (plain colour).
    const std::string& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::string picture) { DrawEpoch::Set(_mainTexture, std::move(picture)); }
    /// A picture (a `PictureLibrary` name) drawn over the circle or rounded box of every renderer
    /// showing this material, centred and `OverlayScale` times its smaller side, untinted: a mark
    /// that tells looks apart without their colour. Empty for none.
    const std::string& Overlay() const { return _overlay; }
    void SetOverlay(std::string picture) { DrawEpoch::Set(_overlay, std::move(picture)); }
    float OverlayScale() const { return _overlayScale; }
    void SetOverlayScale(float scale) { DrawEpoch::Set(_overlayScale, scale); }

private:
    std::string _name;
    Color _mainColor;
    Color _secondColor;
    std::string _mainTexture;
    std::string _overlay;
    float _overlayScale = 0.6f;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine
