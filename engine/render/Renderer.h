#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/WorldRect.h"

namespace Engine {

class RenderWorld;

/// What a renderer draws at its node.
enum class RenderLook : std::uint8_t {
    Circle,     ///< a disc filling the smaller side of the size (bubbles)
    RoundedBox, ///< a box with rounded corners (cells of a flying piece, panels in the world)
    Sprite,     ///< a picture of the `PictureLibrary` stretched over the size
    TextMesh,   ///< a line of text centred in the size
};

/// The authored settings of a renderer, for `AddComponent<Renderer>(RendererDef{...})`.
struct RendererDef {
    RenderLook Look = RenderLook::Circle;
    /// Full width and height in world units, before the node's scale.
    Vector2 Size{1, 1};
    /// The shared material of slot 0 (colour and texture); none draws white.
    MaterialPtr SharedMaterial;
    /// A colour of this renderer alone that replaces the material's colour.
    std::optional<Color> ColorOverride;
    /// How circles and boxes are shaded (glossy: highlight and rim, the look of bubbles).
    Shade Shading = Shade::Glossy;
    /// Corner radius of rounded boxes, world units.
    float CornerRadius = 0.18f;
    /// Outline width in world units (0: none) and its colour.
    float Outline = 0;
    Color OutlineColor = Color::Black();
    /// Higher orders draw later (on top); equal orders draw in tree order.
    int SortingOrder = 0;
    /// Sprite: picture name; empty takes the material's main texture.
    std::string Sprite;
    /// TextMesh: the text (UTF-8), its height in world units and weight.
    std::string Text;
    float FontSize = 0.5f;
    bool Bold = false;
};

/// Draws a look (circle, rounded box, sprite or text) at its node's world placement: centred on
/// the node's position, sized by `Size` times the node's scale, turned by its rotation about z.
/// Its colour is its own override when it has one, else the colour of its shared material.
/// The scene's `RenderWorld` draws it while it is enabled and its node active, and tells the
/// components of its node when it leaves the main camera's view (`OnBecameInvisible`).
class Renderer final : public Behaviour<Renderer> {
public:
    Renderer() : Renderer(RendererDef{}) {}
    explicit Renderer(RendererDef def);

    RenderLook Look() const { return _look; }
    void SetLook(RenderLook look) { DrawEpoch::Set(_look, look); }
    /// Full size in world units before the node's scale.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { DrawEpoch::Set(_size, size); }

    /// The material of slot 0, or an empty pointer.
    const MaterialPtr& SharedMaterial() const;
    /// Replaces the material of slot 0 (the list grows to one slot when empty).
    void SetSharedMaterial(MaterialPtr material);
    /// Every material slot; slot 0 is the one drawn, the others are kept for skins and decor.
    const std::vector<MaterialPtr>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials) { DrawEpoch::Set(_materials, std::move(materials)); }

    /// The colour drawn: the override, else slot 0's main colour, else white.
    Color GetColor() const;
    /// Sets this renderer's own colour, replacing the material's (the material is untouched).
    void SetColor(Color color) { DrawEpoch::Set(_colorOverride, color); }
    bool HasColorOverride() const { return _colorOverride.has_value(); }
    /// Goes back to the material's colour.
    void ClearColorOverride() {
        _colorOverride.reset();
        DrawEpoch::Mark();
    }

    Shade Shading() const { return _shading; }
    void SetShading(Shade shading) { DrawEpoch::Set(_shading, shading); }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { DrawEpoch::Set(_cornerRadius, radius); }
    float Outline() const { return _outline; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutline(float width, Color color) {
        DrawEpoch::Set(_outline, width);
        DrawEpoch::Set(_outlineColor, color);
    }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { DrawEpoch::Set(_sortingOrder, order); }

    /// The picture drawn by a sprite: its own, else slot 0's main texture (may be empty).
    std::string_view PictureName() const;
    void SetSprite(std::string picture) { DrawEpoch::Set(_sprite, std::move(picture)); }
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { DrawEpoch::Set(_text, std::move(text)); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float worldHeight) { DrawEpoch::Set(_fontSize, worldHeight); }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { DrawEpoch::Set(_bold, bold); }

    /// The world rectangle the look covers now (turned looks: the rectangle around them).
    WorldRect Bounds() const;
    /// Full size in world units with the node's scale applied (absolute values).
    Vector2 WorldSize() const;
    /// The node's turn about z in degrees, counter-clockwise.
    float WorldAngle() const;
    /// Whether the last visibility pass found it inside the main camera's view. Judged only where
    /// a component of its node hears the leaving notice (else false).
    bool IsVisible() const { return _visible; }

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;
    Renderer(const Renderer&) = default;

private:
    friend class RenderWorld;
    /// Bounds for a placement already read from the node (the world reads it once per frame).
    WorldRect BoundsAt(Vector2 center, Vector2 worldSize, Vector2 right) const;
    /// Whether the look at its node's world placement now overlaps view (what `Bounds` gives,
    /// from the placement in the plane: a circle needs no turn).
    bool Overlaps(const WorldRect& view) const;

    // Every value comes from a RendererDef, whose defaults are the only ones.
    RenderLook _look;
    Vector2 _size;
    std::vector<MaterialPtr> _materials;
    std::optional<Color> _colorOverride;
    Shade _shading;
    float _cornerRadius;
    float _outline;
    Color _outlineColor;
    int _sortingOrder;
    std::string _sprite;
    std::string _text;
    float _fontSize;
    bool _bold;
    bool _visible = false; // seen by the last visibility pass

    // What the visibility pass last judged the renderer from: while its node's world placement
    // (counted by its version), its look and size and the view stay the same, so does the answer.
    // A copy has not been judged.
    struct Judged {
        std::uint32_t worldVersion = 0;
        RenderLook look = RenderLook::Circle;
        Vector2 size;
        bool valid = false;
        Judged() = default;
        Judged(std::uint32_t version, RenderLook l, Vector2 s) : worldVersion(version), look(l), size(s), valid(true) {}
        Judged(const Judged&) {}
        Judged& operator=(const Judged&) = default;
    };
    Judged _judged;

    // Where the renderer sits in its world's index while switched on. A copy is not listed.
    struct Listing {
        RenderWorld* world = nullptr;
        size_t index = 0;
        Listing() = default;
        Listing(const Listing&) {}
        Listing& operator=(const Listing&) { return *this; }
    };
    Listing _listing;
};

} // namespace Engine
