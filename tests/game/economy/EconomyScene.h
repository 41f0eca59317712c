/*
 * Sets up the global services, assembles the scene and offers probes for tests of loot flights and
 * counters. SetUp fills lootRecords and textStyles with plain defaults, a test changes them, and
 * Build hands Assemble to the scene as its builder. Assemble copies the lists and adds pointers
 * into the new scene to the copies, so the fixture's own lists stay free of scene objects. After
 * Build a test moves time with Tick or Run and looks at results through the static helpers, which
 * need a built scene. TearDown drops the scene before it restores the services.
 */
#pragma once
// A small headless scene for the reward presentation: a camera, an overlay canvas, the canvas
// helper, the player data with its coin, diamond and star counters, the floating-text manager
// and the loot manager with one record per loot kind. Each test tunes the records before Build
// and reaches the live pieces through the managers' `Instance`s (they survive a reload that way).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/AnimatedText.h"
#include "game/economy/GameData.h"
#include "game/economy/LootManager.h"
#include "game/economy/TextManager.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"

namespace EconomyTest {

/// A flight's arrival sound carries this haptic, so arrivals can be counted on the recorder.
inline constexpr Engine::HapticPreset ArrivalHaptic = Engine::HapticPreset::LightImpact;

// Derived fixtures work in a fixed order: change the protected fields, call Build, then tick.
// Fields changed after Build reach the managers only when the scene is assembled again.
class EconomyScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Time, random numbers, settings and sound are process-wide, so each test starts them from
        // the same point. Otherwise results would depend on which tests ran earlier.
        Engine::Time::Reset();
        Engine::Random::InitState(11);
        // SetStore hands back the store that was in place. The fixture owns it until TearDown puts
        // it back.
        previousStore = Engine::Settings::SetStore(nullptr);
        sounds = &Engine::RecordingSoundBackend::Install();

        for (Master::LootType type : {Master::LootType::Coins, Master::LootType::Diamonds, Master::LootType::Stars}) {
            Master::LootAnimator record;
            record._type = type;
            record._textType = Master::TextType::Coins;
            record._sprite = "loot" + std::to_string(static_cast<int>(type));
            // Half a second is four ticks of Frame, so a flight ends on a tick boundary and not
            // between two.
            record._duration = 0.5f;
            // No scatter, so that positions can be compared with exact values.
            record._positionRandomness = 0;
            record._curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
            record._sound.Haptic = ArrivalHaptic;
            lootRecords.push_back(record);
        }
        Master::TextAnimator style;
        style._type = Master::TextType::Coins;
        style._duration = 0.5f;
        style._curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        style._positionOffset = {0, 100, 0};
        style._scaleOffset = {1, 1, 0};
        textStyles.push_back(style);
        // Copied from the coin style, so curve and offsets are the same. Only the type and the
        // zero duration differ.
        Master::TextAnimator normal = style;
        normal._type = Master::TextType::Normal;
        normal._duration = 0;
        textStyles.push_back(normal);
    }

    // The scene goes first, while the sound backend and the settings store its components may use
    // are still installed. Swapping the order would leave live components without the services
    // they were built with.
    void TearDown() override {
        scene.reset();
        Engine::Random::ClearScript();
        Engine::Sound::SetBackend(nullptr);
        Engine::Settings::SetStore(std::move(previousStore));
    }

    /// Builds the scene from the records as they stand.
    void Build() {
        // The lambda captures the fixture and not the lists, so each assembly, including one
        // caused by a reload, reads the records as they are at that time.
        scene = std::make_unique<Engine::Scene>("Economy", [this](Engine::Scene& s) { Assemble(s); });
        scene->Build();
    }

    void Tick(float seconds = Frame) { scene->Tick(seconds); }
    /// Ticks until seconds of game time have passed.
    void Run(float seconds) {
        // Rounds up to whole frames: Run(0.5) makes 4 ticks, while Run(0.3) makes 3 and so passes
        // 0.375 seconds. Zero or less makes none.
        for (float t = 0; t < seconds; t += Frame) Tick();
    }

    // These dereference the managers' Instance pointers, so they may be called only after Build.
    static Master::LootManager& Loot() { return *Master::LootManager::Instance; }
    static Master::TextManager& Texts() { return *Master::TextManager::Instance; }
    static Vantorel::Scripts::GameData& Data() { return *Vantorel::Scripts::GameData::Instance; }
    /// The canvas position the canvas helper gives a world position.
    static Engine::Vector3 CanvasOf(const Engine::Vector3& world) {
        return Helper::GameUtils::Instance->WorldToCanvasPosition(world);
    }
    /// The canvas position a flight of type aims at.
    static Engine::Vector3 TargetOf(Master::LootType type) {
        // The result of FindAnimator is used unchecked: type must have a record in lootRecords at
        // the time of Build. The target is one of the counters, taken from world to canvas
        // position in the same way as any other point.
        return CanvasOf(Loot().FindAnimator(type)->_target->GetNode().Position());
    }
    /// The images now flying (under the flight parent), in launch order.
    static std::vector<Engine::Image*> Flying() {
        std::vector<Engine::Image*> images;
        // Children without an Image are skipped, so other nodes under the flight parent do not
        // disturb the count.
        for (Engine::Node* child : Loot()._parent->Children())
            if (auto* image = child->GetComponent<Engine::Image>()) images.push_back(image);
        return images;
    }
    static int Pooled() { return Loot()._pool->ChildCount(); }
    int Arrivals() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The recorder is not emptied along the
        // way, so the number covers the whole test, and any other sound given ArrivalHaptic would
        // be counted as well.
        for (Engine::HapticPreset h : sounds->Haptics) n += h == ArrivalHaptic;
        return n;
    }

    static constexpr float Frame = 0.125f; // exact in binary, so elapsed times add up exactly

    std::vector<Master::LootAnimator> lootRecords;
    std::vector<Master::TextAnimator> textStyles;
    // Handed to the loot manager in Assemble together with instanceDelay. The delay is one Frame
    // by default, so successive launches fall on successive ticks.
    int maxInstances = 5;
    float instanceDelay = 0.125f;
    // Not owned: it points at the backend installed in SetUp, which TearDown replaces.
    Engine::RecordingSoundBackend* sounds = nullptr;
    std::unique_ptr<Engine::Scene> scene;
    /// Adds a test's own pieces to every build, after the managers.
    std::function<void(Engine::Scene&)> assembleMore;

private:
    Engine::Node& UiNode(Engine::Node& parent, const std::string& name, Engine::Vector2 at = {}) {
        Engine::Node& node = parent.AddChild(name);
        node.AddComponent<Engine::RectTransform>()->SetAnchoredPosition(at);
        return node;
    }
    // The label is created before the AnimatedText, whose setup callback then points at it. Both
    // sit on the same node, whose RectTransform later serves as a flight's target.
    Vantorel::Scripts::AnimatedText* Counter(Engine::Node& canvas, const std::string& name, Engine::Vector2 at) {
        Engine::Node& node = UiNode(canvas, name, at);
        auto* label = node.AddComponent<Engine::Text>();
        return node.AddComponentWith<Vantorel::Scripts::AnimatedText>(
            [label](Vantorel::Scripts::AnimatedText& c) { c._text = label; });
    }

    // The order follows the pointers: counters come before the GameData that shows on them,
    // templates before the managers that use them, and the flight parent and pool before the loot
    // manager. Moving a manager ahead of its parts would leave it nothing to point at.
    void Assemble(Engine::Scene& s) {
        Engine::Node& cameraNode = s.CreateNode("Main Camera");
        cameraNode.SetTag("MainCamera");
        cameraNode.SetPosition({0, 0, -10});
        cameraNode.AddComponent<Engine::Camera>(Engine::CameraDef{});
        s.CreateNode("Audio").AddComponent<Master::Audio>();

        Engine::Node& canvas = s.CreateNode("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        s.CreateNode("GameUtils").AddComponent<Helper::GameUtils>();

        Vantorel::Scripts::AnimatedText* coins = Counter(canvas, "Coins", {-300, 800});
        Vantorel::Scripts::AnimatedText* diamonds = Counter(canvas, "Diamonds", {0, 800});
        Vantorel::Scripts::AnimatedText* stars = Counter(canvas, "Stars", {300, 800});
        s.CreateNode("GameData").AddComponentWith<Vantorel::Scripts::GameData>([&](Vantorel::Scripts::GameData& d) {
            d._coinsText = coins;
            d._diamondsText = diamonds;
            d._starsText = stars;
        });

        Engine::Node& labelTemplate = s.CreateTemplate("Floating");
        labelTemplate.AddComponent<Engine::RectTransform>();
        auto* label = labelTemplate.AddComponent<Engine::Text>();
        // The template label belongs to the scene under construction, so it goes into a copy.
        // Stored in textStyles, it would dangle once that scene is gone.
        std::vector<Master::TextAnimator> styles = textStyles;
        for (Master::TextAnimator& style : styles) style._template = label;
        UiNode(canvas, "Texts").AddComponentWith<Master::TextManager>([&](Master::TextManager& m) {
            m._textAnimators = styles;
        });

        Engine::Node& imageTemplate = s.CreateTemplate("LootImage");
        imageTemplate.AddComponent<Engine::RectTransform>();
        auto* image = imageTemplate.AddComponent<Engine::Image>();
        Engine::Node& burst = s.CreateTemplate("Burst");
        auto* particles = burst.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{.Duration = 1});

        // An image's parent tells its state: Flying() lists the images under this node, Pooled()
        // counts the children of the inactive one below.
        Engine::Node& flying = UiNode(canvas, "Flying");
        Engine::Node& pool = UiNode(canvas, "Pool");
        pool.SetActive(false);
        std::vector<Master::LootAnimator> records = lootRecords;
        // Indexed by loot type modulo 3, so this order must match the enum's numbering of coins,
        // diamonds and stars. The modulo keeps a record of a further loot type inside the array by
        // sharing one of the three counters.
        Vantorel::Scripts::AnimatedText* targets[] = {coins, diamonds, stars};
        for (Master::LootAnimator& record : records) {
            record._target =
                targets[static_cast<int>(record._type) % 3]->GetNode().GetComponent<Engine::RectTransform>();
            record._particles = particles;
        }
        // The pointers and limits are filled in through the setup callback, and the records passed
        // here are the copies that already hold their target and particles.
        UiNode(canvas, "Loot").AddComponentWith<Master::LootManager>([&](Master::LootManager& m) {
            m._template = image;
            m._parent = &flying;
            m._pool = &pool;
            m._maxInstances = maxInstances;
            m._instanceDelay = instanceDelay;
            m._lootsAnimators = records;
        });
        if (assembleMore) assembleMore(s);
    }

    std::unique_ptr<Engine::ISettingsStore> previousStore;
};

} // namespace EconomyTest
