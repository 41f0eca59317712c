/*
 * Switches the scene to one world's look, or records the present look into the world. Activate
 * handles visibility first, then fog, sky and materials, and runs each time the component is
 * enabled.
 */
#include "game/presentation/WorldDefinition.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Helper {

void WorldDefinition::OnEnable() { Activate(); }

void WorldDefinition::Activate() {
    Engine::Node& node = GetNode();
    node.SetActive(true);
    // A world at the scene root has no parent, so nothing else is hidden.
    if (Engine::Node* parent = node.Parent()) {
        const int own = node.SiblingIndex();
        for (int i = 0; i < parent->ChildCount(); ++i) parent->Child(i)->SetActive(i == own);
    }
    Engine::RenderSettings::SetFogColor(_skyFog);
    Engine::Camera* camera = Engine::Camera::Main();
    // Without a sky material the scene's sky setting is left as it was; only the camera stops
    // clearing to it.
    if (!_skyMaterial) {
        if (camera) {
            camera->SetClearFlags(Engine::CameraClear::SolidColor);
            camera->SetBackgroundColor(_skyFog);
        }
    } else {
        Engine::RenderSettings::SetSky(_skyMaterial);
        if (camera) camera->SetClearFlags(Engine::CameraClear::Sky);
    }
    // If two records name the same material, the later one wins.
    for (const SceneMaterial& material : _sceneMaterials) material.Apply();
}

void WorldDefinition::Current() {
    _skyFog = Engine::RenderSettings::FogColor();
    _skyMaterial = Engine::RenderSettings::Sky();
    for (SceneMaterial& material : _sceneMaterials) material.Current();
}

} // namespace Helper
