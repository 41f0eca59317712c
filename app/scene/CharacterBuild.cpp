// The character beside the launcher: a figure drawn from parts on an eleven-bone rig, dressed
// from the shop's stored selection (outfit, colour, hat), and the launcher's rocket look.
#include <array>
#include <string>
#include <vector>

#include "app/scene/GameSceneBuild.h"
#include "app/scene/RagdollStage.h"
#include "app/scene/ShopLook.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/RagdollBuilder.h"
#include "engine/render/Renderer.h"
#include "game/economy/SkinManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/CharacterMotion.h"
#include "game/presentation/Ragdoll.h"
#include "game/presentation/RagdollDefinition.h"
#include "game/presentation/SelectedItemLook.h"
#include "game/shooter/Shooter.h"

namespace GameSceneBuild {

namespace {

using Helper::CharacterMotion;

/// The rig's bone names; with the prefix they are the names a ragdoll definition looks for.
constexpr const char* BonePrefix = "mixamorig:";

const Engine::Color SkinTone = Engine::Color::Hex(0xFFD1A8);
const Engine::Color ShoeColor = Engine::Color::Hex(0x2A1F66);
const Engine::Color EyeColor = Engine::Color::Hex(0x1E1C48);

// The outfit materials, one per outfit: assets, made once and shared by every scene.
const std::vector<Engine::MaterialPtr>& OutfitMaterials() {
    static const std::vector<Engine::MaterialPtr> materials = [] {
        std::vector<Engine::MaterialPtr> list;
        for (int i = 0; i < ShopLook::ItemsPerKind; ++i)
            list.push_back(Engine::Material::Create("Outfit" + std::to_string(i), Engine::Color::White(),
                                                    ShopLook::PatternPicture(i)));
        return list;
    }();
    return materials;
}

Engine::Node& Bone(Engine::Scene& scene, Engine::Node& parent, const char* name, Engine::Vector2 at) {
    Engine::Node& bone = scene.CreateNode(std::string(BonePrefix) + name, &parent);
    bone.SetLocalPosition({at.x, at.y, 0});
    return bone;
}

// A drawn part hanging from a bone (a child of it, so it turns with it).
Engine::Renderer& Part(Engine::Scene& scene, Engine::Node& bone, const char* name, Engine::Vector2 at,
                       Engine::RendererDef def) {
    Engine::Node& node = scene.CreateNode(name, &bone);
    node.SetLocalPosition({at.x, at.y, 0});
    return *node.AddComponent<Engine::Renderer>(std::move(def));
}

Engine::RendererDef Skin(Engine::Vector2 size, int order) {
    return {.Look = Engine::RenderLook::RoundedBox,
            .Size = size,
            .ColorOverride = SkinTone,
            .Shading = Engine::Shade::Flat,
            .CornerRadius = size.x * 0.5f,
            .SortingOrder = order};
}

// Clothes wear the outfit's pattern (slot 0) tinted by the colour.
Engine::RendererDef Cloth(Engine::Vector2 size, int order) {
    return {.Look = Engine::RenderLook::Sprite,
            .Size = size,
            .SharedMaterial = OutfitMaterials().front(),
            .ColorOverride = Engine::Color::White(),
            .SortingOrder = order};
}

// The rig's bones and drawn parts under root, and what the dressing components change.
struct Rig {
    std::array<Engine::Node*, CharacterMotion::BoneCount> bones{};
    std::vector<Vantorel::Scripts::SkinnedPart> skinned;
    Engine::Renderer* hat = nullptr;
};

Rig BuildRig(Engine::Scene& scene, Engine::Node& root) {
    Rig rig;
    auto& bones = rig.bones;
    Engine::Node& hips = Bone(scene, root, "Hips", {0, 0});
    Engine::Node& spine = Bone(scene, hips, "Spine", {0, 0.04f});
    Engine::Node& head = Bone(scene, spine, "Head", {0, 0.7f});
    bones[CharacterMotion::Hips] = &hips;
    bones[CharacterMotion::Spine] = &spine;
    bones[CharacterMotion::Head] = &head;

    auto clothe = [&](Engine::Renderer& r) { rig.skinned.push_back({.Skin = &r, .Index = 0}); };
    // Arms on the shoulders (the character's left on the viewer's right), then the legs.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 1.0f : -1.0f;
        Engine::Node& arm = Bone(scene, spine, side == 0 ? "LeftArm" : "RightArm", {0.34f * x, 0.62f});
        Engine::Node& foreArm = Bone(scene, arm, side == 0 ? "LeftForeArm" : "RightForeArm", {0, -0.36f});
        clothe(Part(scene, arm, "Sleeve", {0, -0.17f}, Cloth({0.18f, 0.42f}, 6)));
        Part(scene, foreArm, "ForeArm", {0, -0.15f}, Skin({0.15f, 0.34f}, 6));
        Part(scene, foreArm, "Hand", {0, -0.33f}, Skin({0.19f, 0.19f}, 7));
        bones[side == 0 ? CharacterMotion::LeftArm : CharacterMotion::RightArm] = &arm;
        bones[side == 0 ? CharacterMotion::LeftForeArm : CharacterMotion::RightForeArm] = &foreArm;
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 1.0f : -1.0f;
        Engine::Node& upLeg = Bone(scene, hips, side == 0 ? "LeftUpLeg" : "RightUpLeg", {0.14f * x, -0.02f});
        Engine::Node& leg = Bone(scene, upLeg, side == 0 ? "LeftLeg" : "RightLeg", {0, -0.4f});
        clothe(Part(scene, upLeg, "Thigh", {0, -0.2f}, Cloth({0.21f, 0.46f}, 4)));
        clothe(Part(scene, leg, "Shin", {0, -0.19f}, Cloth({0.19f, 0.42f}, 4)));
        Part(scene, leg, "Shoe", {0.04f * x, -0.42f},
             {.Look = Engine::RenderLook::RoundedBox,
              .Size = {0.28f, 0.13f},
              .ColorOverride = ShoeColor,
              .Shading = Engine::Shade::Flat,
              .CornerRadius = 0.06f,
              .SortingOrder = 5});
        bones[side == 0 ? CharacterMotion::LeftUpLeg : CharacterMotion::RightUpLeg] = &upLeg;
        bones[side == 0 ? CharacterMotion::LeftLeg : CharacterMotion::RightLeg] = &leg;
    }
    // The torso over the hips, the round head on the neck, the hat on the head.
    clothe(Part(scene, spine, "Torso", {0, 0.34f}, Cloth({0.62f, 0.76f}, 5)));
    Part(scene, head, "Face", {0, 0.3f},
         {.Look = Engine::RenderLook::Circle, .Size = {0.64f, 0.64f}, .ColorOverride = SkinTone, .SortingOrder = 7});
    for (float x : {-0.11f, 0.11f})
        Part(scene, head, "Eye", {x, 0.33f},
             {.Look = Engine::RenderLook::Circle,
              .Size = {0.09f, 0.09f},
              .ColorOverride = EyeColor,
              .Shading = Engine::Shade::Flat,
              .SortingOrder = 8});
    Part(scene, head, "Smile", {0, 0.18f},
         {.Look = Engine::RenderLook::RoundedBox,
          .Size = {0.16f, 0.04f},
          .ColorOverride = EyeColor,
          .Shading = Engine::Shade::Flat,
          .CornerRadius = 0.02f,
          .SortingOrder = 8});
    rig.hat = &Part(scene, head, "Hat", {0, 0.78f},
                    {.Look = Engine::RenderLook::Sprite, .Size = {0.7f, 0.7f}, .SortingOrder = 9});

    return rig;
}

// The outfit, colour and hat of the shop's selection, on the rig's parts.
void Dress(Engine::Node& root, const Rig& rig) {
    root.AddComponentWith<Vantorel::Scripts::SkinManager>([&](Vantorel::Scripts::SkinManager& m) {
        m._skinParts = rig.skinned;
        m._outfitMaterials = OutfitMaterials();
        for (int i = 0; i < ShopLook::ItemsPerKind; ++i) m._skinColors.push_back(ShopLook::SkinColor(i));
    });
    root.AddComponentWith<Helper::HatLook>([&](Helper::HatLook& h) {
        h._renderer = rig.hat;
        for (int i = 0; i < ShopLook::ItemsPerKind; ++i) h._pictures.push_back(ShopLook::HatPicture(i));
    });
}

// A second copy of the rig in the character's place, hidden, with its physics parts: at a loss
// it takes the character's pose, replaces it and is thrown from below.
Game::Ragdoll& BuildRagdoll(SceneBuild& build, Engine::Node& character) {
    Engine::Scene& scene = build.Scene;
    Engine::Node& root = scene.CreateNode("Ragdoll");
    root.SetPosition(character.Position());
    root.SetActive(false);
    Dress(root, BuildRig(scene, root));
    root.AddComponent<Engine::RagdollBuilder>();
    auto* definition = root.AddComponent<Helper::RagdollDefinition>();
    definition->Read();
    definition->Build();
    root.AddComponent<RagdollDepth>();
    auto* ragdoll = root.AddComponentWith<Game::Ragdoll>([&](Game::Ragdoll& r) {
        r._original = &character;
        // Long enough for the slump to show, short enough to fly before the recap settles.
        r._delay = 0.3f;
        r._force = 1100;
    });
    // Quicker than the everyday 9.81: the throw rises and leaves the view in about a second and a half.
    scene.System<Engine::PhysicsWorld3D>().SetGravity({0, -16, 0});

    Engine::Node& thrower = scene.CreateNode("RagdollThrow");
    auto* launch = thrower.AddComponentWith<RagdollThrow>([&](RagdollThrow& t) { t._ragdoll = ragdoll; });
    if (Master::GameManager* manager = build.Parts.Manager)
        manager->_onLevelFail.AddListener(launch, &RagdollThrow::Launch);
    return *ragdoll;
}

} // namespace

void BuildCharacter(SceneBuild& build) {
    Engine::Scene& scene = build.Scene;
    ShopLook::RegisterPictures();

    // In the left margin beside the launcher, feet on the booster bar, about three cells tall.
    Engine::Node& root = scene.CreateNode("Character");
    root.SetPosition({-SceneLayout::HalfWidth + 0.95f, SceneLayout::WorldY(SceneLayout::BoosterTopPixel) + 0.933f, 0});
    const Rig rig = BuildRig(scene, root);
    const auto& bones = rig.bones;
    Dress(root, rig);
    auto* motion = root.AddComponentWith<CharacterMotion>([&](CharacterMotion& m) { m._bones = bones; });
    build.Parts.Character = motion;
    build.Parts.Ragdoll = &BuildRagdoll(build, root);

    // The rocket look dresses the launcher's glow and base.
    if (Shooter* launcher = build.Parts.Launcher) {
        Engine::Node& node = launcher->GetNode();
        node.AddComponentWith<Helper::RocketLook>([&](Helper::RocketLook& r) {
            if (Engine::Node* halo = node.Find("Halo")) r._glow = halo->GetComponent<Engine::Renderer>();
            if (Engine::Node* base = node.Find("Base")) r._base = base->GetComponent<Engine::Renderer>();
            for (int i = 0; i < ShopLook::ItemsPerKind; ++i)
                r._looks.push_back({ShopLook::RocketGlow(i), ShopLook::RocketBase(i)});
        });
    }

    // The character cheers a won level and slumps at a lost one.
    if (Master::GameManager* manager = build.Parts.Manager) {
        manager->_onLevelComplete.AddListener(motion, &CharacterMotion::Cheer);
        manager->_onLevelFail.AddListener(motion, &CharacterMotion::Slump);
    }
}

} // namespace GameSceneBuild
