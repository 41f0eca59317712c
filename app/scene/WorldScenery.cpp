#include "app/scene/WorldScenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/scene/GameConfig.h"
#include "app/scene/GameTuning.h"
#include "app/scene/SceneLook.h"
#include "app/scene/SkyRise.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/presentation/MaterialRandomizer.h"
#include "game/presentation/ObjectLiner.h"
#include "game/presentation/WallManager.h"
#include "game/presentation/WorldDefinition.h"
#include "game/presentation/WorldRandomizer.h"

namespace WorldScenery {

namespace {

using Engine::Color;
using Engine::MaterialPtr;
using Engine::Node;
using Engine::Vector2;
using Engine::Vector3;

// Depths in front of the camera (z - camera z) pick how much of the fog a layer takes: walls
// none, near silhouettes a little, far ones half.
constexpr float WallZ = 8;
constexpr float NearZ = 20;
constexpr float FarZ = 40;

// A side wall: a column of parts, three units apiece, from above the tallest frame's top to
// below its bottom, centred just outside the board's rails.
constexpr float WallX = 5.65f;
constexpr float WallWidth = 2.6f;
constexpr float PartHeight = 3;
constexpr int WallParts = 11;
constexpr float WallTop = 17;
// The last part goes back to the spares once it is wholly below the view; its stand-in comes
// in above the view.
constexpr float WallRange = -15.5f;
constexpr float WallSpeed = 0.25f;
// Hills, dunes and mounds are tall boxes mostly below the view with small rounded corners: the
// painter fills big boxes and blends only their corners, so a large one costs little.
constexpr float LargeHeight = 6.5f;

// A screen taller than the reference frame opens a band of sky between the counters along the
// top and the goals panel on the board. Each world fills it as one picture: a horizon behind
// the board whose tops rise with a small share of the band (on the reference frame they hide
// behind the goals panel, which reaches up to HorizonY), and its sky's ornaments (moon, sun,
// stars, lanterns) rising with a larger share, so they stay in the open sky above the horizon.
constexpr float HorizonY = SceneLayout::WorldY(220);
constexpr float HorizonShare = 0.4f;
constexpr float SkyShare = 0.6f;
// The horizon keeps to the board panel's width: it runs down behind the board, and beside the
// board's rails the sky would show it on the reference frame.
constexpr float HorizonHalfWidth = 4.15f;

/// The materials every world recolours: shared by all the scenery, made once per program.
struct SceneryMaterials {
    MaterialPtr Wall = Engine::Material::Create("SceneryWall");
    MaterialPtr Trim = Engine::Material::Create("SceneryTrim");
    MaterialPtr Far = Engine::Material::Create("SceneryFar");
    MaterialPtr Near = Engine::Material::Create("SceneryNear");
    MaterialPtr Glow = Engine::Material::Create("SceneryGlow");
};

const SceneryMaterials& Materials() {
    static const SceneryMaterials materials;
    return materials;
}

// The sky of a world, or none for a world that clears to its fog; made once per program.
MaterialPtr SkyOf(int world) {
    static const std::vector<MaterialPtr> skies = [] {
        std::vector<MaterialPtr> list;
        for (const SceneLook::WorldLook& look : SceneLook::Worlds) {
            if (look.SolidSky) {
                list.push_back(nullptr);
                continue;
            }
            MaterialPtr sky = Engine::Material::Create(std::string("Sky") + look.Name, look.SkyTop);
            sky->SetSecondColor(look.SkyBottom);
            list.push_back(sky);
        }
        return list;
    }();
    return skies[static_cast<size_t>(world)];
}

/// Builds looks under one node.
struct Painter {
    Engine::Scene& Scene;
    /// The camera whose view the sky's looks follow up a taller screen.
    Engine::Camera& Camera;

    Node& Box(Node& parent, Vector3 at, Vector2 size, const MaterialPtr& material, int order, float radius = 0) const {
        Node& node = Scene.CreateNode("Box", &parent);
        node.SetLocalPosition(at);
        node.AddComponent<Engine::Renderer>(Engine::RendererDef{.Look = Engine::RenderLook::RoundedBox,
                                                                .Size = size,
                                                                .SharedMaterial = material,
                                                                .Shading = Engine::Shade::Flat,
                                                                .CornerRadius = radius,
                                                                .SortingOrder = order});
        return node;
    }
    Node& Disc(Node& parent, Vector3 at, float diameter, const MaterialPtr& material, int order) const {
        Node& node = Scene.CreateNode("Disc", &parent);
        node.SetLocalPosition(at);
        node.AddComponent<Engine::Renderer>(Engine::RendererDef{.Look = Engine::RenderLook::Circle,
                                                                .Size = {diameter, diameter},
                                                                .SharedMaterial = material,
                                                                .Shading = Engine::Shade::Flat,
                                                                .SortingOrder = order});
        return node;
    }
    /// Makes node rise with share of the height a taller screen gains at the top (see SkyRise).
    Node& Rise(Node& node, float share) const {
        node.AddComponentWith<SkyRise>([&](SkyRise& rise) {
            rise._camera = &Camera;
            rise._referenceTop = SceneLayout::CameraY + SceneLayout::HalfHeight;
            rise._share = share;
        });
        return node;
    }
    /// The node of a world's horizon at depth z: its looks hang from local y 0 (their tops at or
    /// under it).
    Node& Horizon(Node& world, float z = FarZ) const {
        Node& horizon = Scene.CreateNode("Horizon", &world);
        horizon.SetLocalPosition({0, HorizonY, z});
        return Rise(horizon, HorizonShare);
    }
    /// Gives the look on node a material drawn from choices when it wakes.
    static void Vary(Node& node, std::vector<MaterialPtr> choices) {
        node.AddComponentWith<MaterialRandomizer>(
            [&](MaterialRandomizer& r) { r._materials = {MaterialPack{._materials = std::move(choices)}}; });
    }
    /// A row of count things made by make under a liner at at, spaced by offset with jitter, laid out.
    Node& Row(Node& parent, const char* name, Vector3 at, int count, Vector3 offset, Vector3 jitter,
              const std::function<void(Node& row, int index)>& make) const {
        Node& row = Scene.CreateNode(name, &parent);
        row.SetLocalPosition(at);
        for (int i = 0; i < count; ++i) make(row, i);
        auto* liner = row.AddComponentWith<Helper::ObjectLiner>([&](Helper::ObjectLiner& l) {
            l._offset = offset;
            l._randomness = jitter;
        });
        liner->Arrange();
        return row;
    }
};

/// One wall part: side is -1 on the left, +1 on the right; variant picks its details.
using PartMaker = std::function<void(const Painter&, Node& part, float side, int variant)>;

// A wall beside the board: parts in place (variants in turn) and a spare of every variant.
void AddWall(const Painter& p, Node& world, float side, int variants, const PartMaker& make) {
    Node& holder = p.Scene.CreateNode(side < 0 ? "LeftWall" : "RightWall", &world);
    Node& spares = p.Scene.CreateNode("Spares", &holder);
    spares.SetActive(false);
    Node& wall = p.Scene.CreateNode("Column", &holder);
    wall.SetPosition({side * WallX, WallTop, WallZ});
    auto part = [&](Node& parent, int variant) {
        Node& node = p.Scene.CreateNode("Part", &parent);
        // The slab itself, a hair taller than the spacing so no seam shows between parts.
        p.Box(node, {}, {WallWidth, PartHeight + 0.04f}, Materials().Wall, WallOrder);
        make(p, node, side, variant);
    };
    for (int i = 0; i < WallParts; ++i) part(wall, (i * 2 + (side < 0 ? 0 : 1)) % variants);
    for (int v = 0; v < variants; ++v) part(spares, v);
    holder.AddComponentWith<Helper::WallManager>([&](Helper::WallManager& m) {
        m._parts = &spares;
        m._wall = &wall;
        m._offset = {0, -PartHeight, 0};
        m._speed = {0, -WallSpeed, 0};
        m._maxRange = WallRange;
    });
}

// Inside a part, toward the board: local x of a detail at distance d from the slab's middle.
float Inward(float side, float d) { return -side * d; }

void NightCity(const Painter& p, Node& world) {
    const SceneryMaterials& m = Materials();
    for (float side : {-1.0f, 1.0f})
        AddWall(p, world, side, 3, [](const Painter& p, Node& part, float side, int variant) {
            const SceneryMaterials& m = Materials();
            // Lit window strips of a tower's face, and a ledge on some floors.
            const int strips = variant == 1 ? 3 : 2;
            for (int s = 0; s < strips; ++s)
                p.Box(part, {Inward(side, 0.95f - 0.45f * static_cast<float>(s)), 0.1f, 0}, {0.2f, 2.2f}, m.Trim,
                      TrimOrder);
            if (variant == 2) p.Box(part, {0, 1.35f, 0}, {WallWidth, 0.16f}, m.Trim, TrimOrder);
        });
    // A skyline along the bottom, peeking out between the board and the booster bar.
    p.Row(world, "Skyline", {-11.5f, -10.2f, FarZ}, 13, {1.9f, 0, 0}, {0.25f, 0.8f, 0}, [&](Node& row, int i) {
        const float height = 4.6f + static_cast<float>((i * 5) % 4) * 0.7f;
        Node& tower = p.Box(row, {}, {1.5f, height}, m.Far, FarOrder);
        Painter::Vary(tower, {m.Far, m.Near});
    });
    // Far towers rising behind the board, a few windows still lit near their tops.
    Node& horizon = p.Horizon(world);
    for (int i = 0; i < 7; ++i) {
        const float x = -3.6f + 1.2f * static_cast<float>(i);
        const float width =
            std::min(0.8f + 0.25f * static_cast<float>((i * 3) % 4), 2 * (HorizonHalfWidth - std::fabs(x)));
        const float top = -0.15f - 0.4f * static_cast<float>((i * 5) % 4);
        // The materials in a fixed pattern: the horizon draws nothing from the game's random numbers.
        p.Box(horizon, {x, top - LargeHeight * 0.5f, 0}, {width, LargeHeight}, i % 3 == 1 ? m.Near : m.Far, FarOrder);
        if (i % 3 != 1) p.Box(horizon, {x - width * 0.2f, top - 0.45f, 0}, {0.14f, 0.2f}, m.Glow, FarOrder + 1);
        if (i % 2 == 0) p.Box(horizon, {x + width * 0.2f, top - 0.95f, 0}, {0.14f, 0.2f}, m.Glow, FarOrder + 1);
    }
    p.Rise(p.Row(world, "Stars", {-4.8f, 9.3f, FarZ}, 5, {2.4f, 0, 0}, {0.7f, 0.9f, 0},
                 [&](Node& row, int) { p.Disc(row, {}, 0.12f, m.Glow, FarOrder); }),
           SkyShare);
    p.Rise(p.Disc(world, {3.4f, 9.55f, NearZ}, 1.0f, m.Glow, NearOrder), SkyShare);
}

void Reef(const Painter& p, Node& world) {
    const SceneryMaterials& m = Materials();
    for (float side : {-1.0f, 1.0f})
        AddWall(p, world, side, 3, [](const Painter& p, Node& part, float side, int variant) {
            const SceneryMaterials& m = Materials();
            // Branching coral on the rock: a stem with two arms, and a ledge.
            const float y = variant == 0 ? 0.4f : -0.5f;
            p.Box(part, {Inward(side, 0.8f), y, 0}, {0.22f, 1.5f}, m.Trim, TrimOrder);
            p.Box(part, {Inward(side, 0.8f), y + 0.15f, 0}, {0.8f, 0.18f}, m.Trim, TrimOrder);
            p.Box(part, {Inward(side, 0.8f + (variant == 1 ? 0.3f : -0.3f)), y + 0.45f, 0}, {0.18f, 0.6f}, m.Trim,
                  TrimOrder);
            if (variant != 1) p.Box(part, {0, variant == 0 ? -1.05f : 1.0f, 0}, {WallWidth, 0.3f}, m.Near, TrimOrder);
        });
    for (int i = 0; i < 4; ++i)
        p.Box(world, {-9.0f + 6.0f * static_cast<float>(i), -11.2f, FarZ}, {5.8f, LargeHeight}, m.Far, FarOrder, 0.5f);
    // Kelp swaying up from the sea floor.
    p.Row(world, "Kelp", {-8.2f, -10.0f, NearZ}, 16, {1.1f, 0, 0}, {0.3f, 0.7f, 0}, [&](Node& row, int i) {
        Node& blade = p.Box(row, {}, {0.3f, 3.6f + static_cast<float>(i % 3) * 0.45f}, m.Near, NearOrder);
        Painter::Vary(blade, {m.Near, m.Trim});
    });
    // A reef of rounded rocks with coral spires rising behind the board, near enough to show
    // through the water.
    Node& horizon = p.Horizon(world, NearZ);
    for (int i = 0; i < 4; ++i) {
        const float x = -3.1f + 2.07f * static_cast<float>(i);
        const float top = -0.3f - 0.35f * static_cast<float>((i * 3) % 3);
        p.Box(horizon, {x, top - LargeHeight * 0.5f, 0}, {2.0f, LargeHeight}, i % 2 ? m.Near : m.Far, FarOrder, 0.7f);
        p.Box(horizon, {x + (i % 2 ? 0.5f : -0.4f), top + 0.2f, 0}, {0.22f, 1.2f}, m.Near, FarOrder + 1, 0.1f);
    }
    p.Rise(
        p.Row(world, "Bubbles", {-4.6f, 8.0f, FarZ}, 6, {1.8f, 0.25f, 0}, {0.5f, 0.6f, 0},
              [&](Node& row, int i) { p.Disc(row, {}, 0.16f + 0.05f * static_cast<float>(i % 3), m.Glow, FarOrder); }),
        SkyShare);
}

void Grove(const Painter& p, Node& world) {
    const SceneryMaterials& m = Materials();
    for (float side : {-1.0f, 1.0f})
        AddWall(p, world, side, 3, [](const Painter& p, Node& part, float side, int variant) {
            const SceneryMaterials& m = Materials();
            // A trunk against the dark wood behind, with a branch and a clump of leaves (plain
            // boxes: the painter fills them without blending).
            p.Box(part, {Inward(side, 0.55f), 0, 0}, {0.4f, PartHeight + 0.04f}, m.Trim, TrimOrder);
            p.Box(part, {Inward(side, 0.85f), variant == 2 ? -0.6f : 0.7f, 0}, {1.0f, 0.8f}, m.Near, TrimOrder);
            if (variant == 1) p.Box(part, {Inward(side, 0.9f), -0.8f, 0}, {0.8f, 0.16f}, m.Trim, TrimOrder);
        });
    for (int i = 0; i < 4; ++i)
        p.Box(world, {-9.5f + 6.2f * static_cast<float>(i), -10.8f, FarZ}, {6.0f, LargeHeight}, m.Far, FarOrder, 0.5f);
    for (int i = 0; i < 3; ++i)
        p.Box(world, {-6.3f + 6.3f * static_cast<float>(i), -11.7f, NearZ}, {6.0f, LargeHeight}, m.Near, NearOrder,
              0.5f);
    // The crowns of a far wood behind the board: a dark band topped with round treetops.
    Node& horizon = p.Horizon(world);
    p.Box(horizon, {0, -0.9f - LargeHeight * 0.5f, 0}, {HorizonHalfWidth * 2, LargeHeight}, m.Far, FarOrder);
    for (int i = 0; i < 7; ++i) {
        const float x = -3.5f + 1.167f * static_cast<float>(i);
        const float size = 1.1f + 0.1f * static_cast<float>((i * 2) % 3);
        p.Disc(horizon, {x, -0.9f - 0.2f * static_cast<float>(i % 2), 0}, size, i % 3 == 2 ? m.Near : m.Far, FarOrder);
    }
    // Lanterns strung across the sky between the counters, hung a little unevenly.
    p.Rise(p.Row(world, "Lanterns", {-5.6f, 9.42f, NearZ}, 10, {1.25f, 0, 0}, {0.2f, 0.06f, 0},
                 [&](Node& row, int) {
                     Node& lantern = p.Disc(row, {}, 0.34f, m.Glow, NearOrder);
                     Painter::Vary(lantern, {m.Glow, m.Glow, m.Trim});
                 }),
           SkyShare);
}

void Dunes(const Painter& p, Node& world) {
    const SceneryMaterials& m = Materials();
    for (float side : {-1.0f, 1.0f})
        AddWall(p, world, side, 3, [](const Painter& p, Node& part, float, int variant) {
            const SceneryMaterials& m = Materials();
            // Bands of sandstone.
            p.Box(part, {0, variant == 0 ? 0.9f : 0.3f, 0}, {WallWidth, 0.14f}, m.Trim, TrimOrder);
            if (variant != 1) p.Box(part, {0, variant == 0 ? -0.6f : -1.1f, 0}, {WallWidth, 0.26f}, m.Trim, TrimOrder);
        });
    p.Rise(p.Disc(world, {3.2f, 9.4f, NearZ}, 1.5f, m.Glow, FarOrder), SkyShare);
    // Far dune crests behind the board, one range over another.
    Node& horizon = p.Horizon(world);
    for (int i = 0; i < 3; ++i)
        p.Box(horizon,
              {-2.1f + 2.1f * static_cast<float>(i), -0.2f - 0.3f * static_cast<float>(i % 2) - LargeHeight * 0.5f, 0},
              {i == 1 ? 3.6f : 4.1f, LargeHeight}, m.Far, FarOrder, 1.2f);
    for (int i = 0; i < 2; ++i)
        p.Box(horizon, {-1.8f + 3.6f * static_cast<float>(i), -1.0f - LargeHeight * 0.5f, 0}, {4.2f, LargeHeight},
              m.Near, FarOrder + 1, 1.2f);
    for (int i = 0; i < 4; ++i)
        p.Box(world, {-10.0f + 6.5f * static_cast<float>(i), -10.6f, FarZ}, {7.0f, LargeHeight}, m.Far, FarOrder, 0.5f);
    for (int i = 0; i < 3; ++i)
        p.Box(world, {-7.0f + 7.0f * static_cast<float>(i), -11.6f, NearZ}, {6.6f, LargeHeight}, m.Near, NearOrder,
              0.5f);
    p.Row(world, "Rocks", {-4.6f, -8.9f, NearZ}, 6, {1.85f, 0, 0}, {0.4f, 0.15f, 0}, [&](Node& row, int i) {
        Node& rock = p.Box(row, {}, {0.5f + 0.15f * static_cast<float>(i % 3), 0.36f}, m.Trim, NearOrder, 0.1f);
        Painter::Vary(rock, {m.Trim, m.Far});
    });
}

} // namespace

Helper::WorldRandomizer& BuildWorlds(Engine::Scene& scene, const GameTuning& tuning, Engine::Camera& camera) {
    // Far scenery fades into the world's fog; the board (nearer than the fog's start) stays clear.
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogDistances(20, 80);

    const Painter painter{scene, camera};
    Node& worlds = scene.CreateNode("Worlds");
    using Builder = void (*)(const Painter&, Node&);
    const Builder builders[] = {NightCity, Reef, Grove, Dunes};
    const SceneryMaterials& m = Materials();
    for (int i = 0; i < static_cast<int>(std::size(SceneLook::Worlds)); ++i) {
        const SceneLook::WorldLook& look = SceneLook::Worlds[i];
        Node& world = scene.CreateNode(look.Name, &worlds);
        // The randomizer shows the chosen world when it wakes; the others never wake until shown.
        world.SetActive(i == 0);
        builders[i](painter, world);
        world.AddComponentWith<Helper::WorldDefinition>([&](Helper::WorldDefinition& w) {
            w._skyFog = look.Fog;
            w._skyMaterial = SkyOf(i);
            w._sceneMaterials = {{._material = m.Wall, ._color = look.Wall},
                                 {._material = m.Trim, ._color = look.Trim},
                                 {._material = m.Far, ._color = look.Far},
                                 {._material = m.Near, ._color = look.Near},
                                 {._material = m.Glow, ._color = look.Glow}};
        });
    }
    return *worlds.AddComponentWith<Helper::WorldRandomizer>([&](Helper::WorldRandomizer& r) {
        r._changeMinLevel = tuning.WorldChangeMinLevel;
        r._changeRatio = tuning.WorldChangeRatio;
    });
}

} // namespace WorldScenery
