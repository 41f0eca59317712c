#pragma once
// A scene with one portrait canvas and an event system, and small helpers to add UI elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace UiTest {

inline constexpr float Eps = 1e-3f;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Input::Reset();
        Engine::Canvas::SetScreenSize(1080, 1920);
        scene.Build();
        canvas = &Engine::CreateCanvas(scene, "Canvas");
        scene.CreateNode("EventSystem").AddComponent<Engine::EventSystem>();
    }
    void TearDown() override { Engine::Canvas::SetScreenSize(1080, 1920); }

    Engine::Node& Root() { return canvas->GetNode(); }
    /// A child element of parent (the canvas by default) with an image that catches the pointer.
    Engine::Node& Box(const std::string& name, const Engine::RectDef& def, Engine::Node* parent = nullptr) {
        Engine::Node& n = Engine::CreateUiNode(parent ? *parent : Root(), name, def);
        Engine::AddImage(n);
        return n;
    }
    /// The topmost element under a screen point (pixels, origin bottom left), by name.
    std::string HitAt(float x, float y) {
        auto* ui = Engine::UiSystem::Of(&scene);
        Engine::UiHit hit = ui ? ui->Raycast({x, y}) : Engine::UiHit{};
        return hit ? hit.node->Name() : std::string("-");
    }
    /// One frame: the pointer at (x, y), the primary button as given, then a tick.
    void Frame(float x, float y, bool down) {
        Engine::Input::BeginFrame();
        Engine::Input::SetPointer(x, y, down);
        scene.Tick(1.0f / 60.0f);
    }
    void Tap(float x, float y) {
        Frame(x, y, true);
        Frame(x, y, false);
    }

    Engine::Scene scene{"UiTest"};
    Engine::Canvas* canvas = nullptr;
};

/// Notes every pointer event its node receives, as "<node>.<event>".
class PointerRecorder : public Engine::Behaviour<PointerRecorder>,
                        public Engine::PointerDownHandler,
                        public Engine::PointerUpHandler,
                        public Engine::PointerClickHandler {
public:
    std::vector<std::string>* Journal = nullptr;
    void OnPointerDown(const Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) {
        if (Journal) Journal->push_back(GetNode().Name() + "." + what);
    }
};

/// Takes only presses: a press on it is all it wants.
class PressOnly : public Engine::Behaviour<PressOnly>, public Engine::PointerDownHandler {
public:
    std::vector<std::string>* Journal = nullptr;
    void OnPointerDown(const Engine::PointerEventData& data) override {
        if (Journal) Journal->push_back(GetNode().Name() + ".press");
        LastPress = data.PressPosition;
    }
    Engine::Vector2 LastPress;
};

} // namespace UiTest
