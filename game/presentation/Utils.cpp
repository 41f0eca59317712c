#include "game/presentation/Utils.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Helper {

using Engine::Node;
using Engine::ParticleSystem;

namespace {

/// The emitter of a copied node that matches the template's emitter (same place on the root).
ParticleSystem* MatchingEmitter(const ParticleSystem& original, Node& copy) {
    const Node& source = original.GetNode();
    for (int i = 0; i < source.ComponentCount(); ++i)
        if (source.ComponentAt(i) == &original) return static_cast<ParticleSystem*>(copy.ComponentAt(i));
    return copy.GetComponent<ParticleSystem>();
}

/// A copy of the emitter's node at the scene root, at position with no rotation.
ParticleSystem* CopyAt(const ParticleSystem& particlesTemplate, const Engine::Vector3& position) {
    Node& copy = Engine::Instantiate(particlesTemplate.GetNode(), nullptr, position);
    copy.SetRotation(Engine::Quaternion::Identity());
    return MatchingEmitter(particlesTemplate, copy);
}

/// The shared loop of the timed interpolations. begin runs when the sequence first runs;
/// write gets the clamped curve value and returns false once its target is gone, which ends
/// the sequence where it is; end runs after the last write.
Engine::Sequence Interpolate(float duration, Engine::AnimationCurve curve, std::function<bool()> begin,
                             std::function<bool(float)> write, std::function<void()> end) {
    if (!begin()) co_return;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::Delta();
        // t may pass 1 in the last frame of the loop; the clamp keeps the value between the ends.
        if (!write(Engine::Mathf::Clamp01(curve.Evaluate(elapsed / duration)))) co_return;
        co_await Engine::NextFrame{};
    }
    if (!write(Engine::Mathf::Clamp01(curve.Evaluate(1)))) co_return;
    end();
    co_await Engine::NextFrame{};
}

Engine::Quaternion Nlerp(const Engine::Quaternion& a, const Engine::Quaternion& b, float t) {
    // The rotations are blended as given, with no turn to the shorter arc: a caller that wants
    // the short way passes a target whose dot product with the start is not negative.
    const Engine::Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                               a.w + (b.w - a.w) * t};
    return q.Normalized();
}

} // namespace

void Utils::SetChildrenVisible(Node& parent, bool isVisible, int start) {
    const std::vector<Node*> children = parent.Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->SetActive(static_cast<int>(i) >= start ? isVisible : !isVisible);
}

void Utils::SetChildVisible(Node& child, bool isVisible) {
    Node* parent = child.Parent();
    if (!parent) {
        child.SetActive(isVisible);
        return;
    }
    for (Node* sibling : parent->Children()) sibling->SetActive(sibling == &child ? isVisible : !isVisible);
}

void Utils::RandomizeChildren(Node& parent) {
    const std::vector<Node*> children = parent.Children();
    // Every key is drawn, in child order, before anything moves.
    std::vector<float> keys(children.size());
    for (float& key : keys) key = Engine::Random::Value();
    std::vector<size_t> order(children.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    // Each one moved to the front: the last moved (largest key) ends first.
    for (size_t i : order) children[i]->SetAsFirstSibling();
}

void Utils::DestroyChildren(Node& parent, int start) {
    for (int i = parent.ChildCount() - 1; i >= start && i >= 0; --i) Engine::Destroy(parent.Child(i));
}

void Utils::DestroyChild(Node& parent, int index) { Engine::Destroy(parent.Child(index)); }

void Utils::SetPanelParent(Node& panel, Node& parent) {
    panel.SetParent(&parent, true);
    panel.SetLocalScale({1, 1, 1});
    if (auto* rect = panel.GetComponent<Engine::RectTransform>()) FillPanel(*rect);
}

void Utils::FillPanel(Engine::RectTransform& rect) {
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

ParticleSystem* Utils::SpawnParticles(const ParticleSystem& particlesTemplate, const Engine::Vector3& position) {
    ParticleSystem* copy = CopyAt(particlesTemplate, position);
    Engine::Destroy(&copy->GetNode(), copy->Duration());
    return copy;
}

ParticleSystem* Utils::SpawnParticles(const ParticleSystem& particlesTemplate, Node& parent) {
    Node& node = Engine::Instantiate(particlesTemplate.GetNode(), &parent);
    ParticleSystem* copy = MatchingEmitter(particlesTemplate, node);
    Engine::Destroy(&node, copy->Duration());
    return copy;
}

void Utils::SpawnParticles(const ParticleSystem& particlesTemplate, const Engine::Vector3& position,
                           const Engine::Color& color) {
    ParticleSystem* copy = CopyAt(particlesTemplate, position);
    // Emission happens in the copy's first update, so the colour reaches every particle.
    copy->SetStartColor(color);
    Engine::Destroy(&copy->GetNode(), copy->Duration());
}

Engine::Sequence Utils::AddParticles(const ParticleSystem& particlesTemplate, Engine::Vector3 position) {
    ParticleSystem* copy = CopyAt(particlesTemplate, position);
    co_await DestroyParticles(copy);
}

Engine::Sequence Utils::DestroyParticles(ParticleSystem* particles) {
    Engine::Weak<ParticleSystem> emitter(particles);
    co_await Engine::WaitSeconds(2.0 * particles->Duration());
    if (emitter) Engine::Destroy(&emitter->GetNode());
}

Engine::Sequence Utils::TranslateY(Node* node, float duration, Engine::AnimationCurve curve, float from, float to) {
    Engine::Weak<Node> target(node);
    auto start = std::make_shared<Engine::Vector3>();
    return Interpolate(
        duration, std::move(curve),
        [=] {
            if (!target) return false;
            *start = target->LocalPosition();
            return true;
        },
        [=](float v) {
            if (!target) return false;
            target->SetLocalPosition({start->x, from + (to - from) * v, start->z});
            return true;
        },
        [] {});
}

Engine::Sequence Utils::Translate(Node* node, float duration, Engine::AnimationCurve curve, Engine::Vector3 from,
                                  Engine::Vector3 to) {
    Engine::Weak<Node> target(node);
    return Interpolate(
        duration, std::move(curve), [=] { return static_cast<bool>(target); },
        [=](float v) {
            if (!target) return false;
            target->SetPosition(from + (to - from) * v);
            return true;
        },
        [] {});
}

Engine::Sequence Utils::Scale(Node* node, float duration, Engine::AnimationCurve curve, Engine::Vector3 from,
                              Engine::Vector3 to) {
    Engine::Weak<Node> target(node);
    return Interpolate(
        duration, std::move(curve), [=] { return static_cast<bool>(target); },
        [=](float v) {
            if (!target) return false;
            target->SetLocalScale(from + (to - from) * v);
            return true;
        },
        [] {});
}

Engine::Sequence Utils::Rotate(Node* node, float duration, Engine::AnimationCurve curve, Engine::Quaternion from,
                               Engine::Quaternion to) {
    Engine::Weak<Node> target(node);
    return Interpolate(
        duration, std::move(curve), [=] { return static_cast<bool>(target); },
        [=](float v) {
            if (!target) return false;
            target->SetRotation(Nlerp(from, to, v));
            return true;
        },
        [] {});
}

Engine::Sequence Utils::Fade(Engine::CanvasGroup* group, float duration, Engine::AnimationCurve curve, bool isActive) {
    Engine::Weak<Engine::CanvasGroup> target(group);
    const float from = isActive ? 0.0f : 1.0f;
    const float to = isActive ? 1.0f : 0.0f;
    return Interpolate(
        duration, std::move(curve),
        [=] {
            if (!target) return false;
            target->SetInteractable(false);
            return true;
        },
        [=](float v) {
            if (!target) return false;
            target->SetAlpha(from + (to - from) * v);
            return true;
        },
        [=] {
            if (target) target->SetInteractable(isActive);
        });
}

void Utils::SetTimeScale(float timeScale) {
    Engine::Time::SetTimeScale(timeScale);
    // Read back: the engine refuses negative scales.
    const float scale = Engine::Time::TimeScale();
    // A stopped game keeps its step: a step of 0 would count as due every frame and run physics
    // steps of no time during a pause, while with the scale at 0 no step is due anyway.
    if (scale > 0) Engine::Time::SetFixedDelta(scale * 0.02f);
}

bool Utils::IsMouseOverUI() {
    if (!Engine::EventSystem::Current()) return false;
    // The first finger when one is down, else the mouse.
    return Engine::EventSystem::IsPointerOverUI(Engine::Input::TouchCount() > 0 ? 0 : -1);
}

} // namespace Helper
