#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "game/presentation/EnumTraits.h"

namespace Engine {
class ParticleSystem;
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Helper {

/// Static helper routines shared by the presentation code: enumeration values, child
/// visibility, shuffling and destroying children, panels, self-removing particle emitters,
/// timed interpolations, the time scale and the pointer-over-UI test. No state; no argument
/// checks. Main thread only.
class Utils {
public:
    Utils() = delete;

    // Enumerations.
    /// Every value of T in ascending numeric order (T needs an `EnumTraits` specialisation).
    template <class T>
    static std::vector<T> GetEnums() {
        std::vector<T> values;
        for (int v = EnumTraits<T>::First; v <= EnumTraits<T>::Last; ++v) values.push_back(static_cast<T>(v));
        return values;
    }
    /// One value of T, uniformly: an index drawn in [0, count) into `GetEnums`.
    template <class T>
    static T GetRandomEnum() {
        const std::vector<T> values = GetEnums<T>();
        return values[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(values.size())))];
    }

    // Visibility of children.
    /// Child i of parent becomes active = isVisible when i >= start, = !isVisible when i < start.
    /// With isVisible false this shows exactly the first start children.
    static void SetChildrenVisible(Engine::Node& parent, bool isVisible, int start);
    /// child becomes active = isVisible and each of its siblings active = !isVisible. With
    /// isVisible true child is the only visible one among its siblings.
    static void SetChildVisible(Engine::Node& child, bool isVisible);

    // Children and panels.
    /// Shuffles parent's children into a uniformly random order: one key in [0, 1] per child,
    /// a stable sort by key, then each child in sorted order moved first (descending keys).
    static void RandomizeChildren(Engine::Node& parent);
    /// Destroys the children with index start and above, last first; the destruction takes
    /// effect at the end of the frame.
    static void DestroyChildren(Engine::Node& parent, int start);
    /// Destroys the child at index at the end of the frame (it still counts among the
    /// children until then).
    static void DestroyChild(Engine::Node& parent, int index);
    /// Moves panel under parent keeping its world placement, gives it a local scale of
    /// (1, 1, 1), then `FillPanel` on its UI rectangle (when it has one).
    static void SetPanelParent(Engine::Node& panel, Engine::Node& parent);
    /// Size offset (0, 0) and anchored position (0, 0); anchors untouched, so a panel whose
    /// anchors span its parent fills it.
    static void FillPanel(Engine::RectTransform& rect);

    // Particle emitters (templates: emitters on template nodes).
    /// Copies the emitter's node into the scene root at position (world units) with no
    /// rotation; it is destroyed after the emitter's duration (seconds of game time).
    /// Returns the copy's emitter.
    static Engine::ParticleSystem* SpawnParticles(const Engine::ParticleSystem& particlesTemplate,
                                                  const Engine::Vector3& position);
    /// Copies the emitter's node under parent, keeping its local placement; destroyed after
    /// the emitter's duration. Returns the copy's emitter.
    static Engine::ParticleSystem* SpawnParticles(const Engine::ParticleSystem& particlesTemplate,
                                                  Engine::Node& parent);
    /// As the first form, with the copy's start colour set to color before it plays.
    static void SpawnParticles(const Engine::ParticleSystem& particlesTemplate, const Engine::Vector3& position,
                               const Engine::Color& color);
    /// A sequence: copies the emitter at position with no rotation, then `DestroyParticles`
    /// on the copy. Start it on a component that lives at least that long.
    static Engine::Sequence AddParticles(const Engine::ParticleSystem& particlesTemplate, Engine::Vector3 position);
    /// A sequence: waits twice the emitter's duration (game time), then destroys its node.
    static Engine::Sequence DestroyParticles(Engine::ParticleSystem* particles);

    // Timed interpolations. Each one, started on a component, writes its property every frame:
    // elapsed += frame time, value = from + (to - from) * clamp01(curve(elapsed / duration)),
    // then waits a frame; once elapsed >= duration it writes curve(1) (clamped), waits a frame
    // and ends. A duration of 0 or less writes the end value in the first frame. When the
    // target is destroyed the sequence stops where it is.
    /// The y of node's local position (x and z kept from the start).
    static Engine::Sequence TranslateY(Engine::Node* node, float duration, Engine::AnimationCurve curve, float from,
                                       float to);
    /// node's world position.
    static Engine::Sequence Translate(Engine::Node* node, float duration, Engine::AnimationCurve curve,
                                      Engine::Vector3 from, Engine::Vector3 to);
    /// node's local scale.
    static Engine::Sequence Scale(Engine::Node* node, float duration, Engine::AnimationCurve curve,
                                  Engine::Vector3 from, Engine::Vector3 to);
    /// node's world rotation: normalised component-wise blend of from and to.
    static Engine::Sequence Rotate(Engine::Node* node, float duration, Engine::AnimationCurve curve,
                                   Engine::Quaternion from, Engine::Quaternion to);
    /// group's alpha from 0 to 1 (isActive) or 1 to 0; not interactable while it runs, and
    /// interactable = isActive at the end.
    static Engine::Sequence Fade(Engine::CanvasGroup* group, float duration, Engine::AnimationCurve curve,
                                 bool isActive);

    // Time and input.
    /// Sets the game's time scale, then the fixed physics step to (time scale as read back)
    /// x 0.02 s, so physics keeps 50 steps per second of scaled time. A scale of 0 leaves the
    /// step as it was (no step is due while time stands still).
    static void SetTimeScale(float timeScale);
    /// Whether the pointer is over a UI element that catches it (pointer 0 when a finger is
    /// down, else the mouse); false when the scene has no UI event system.
    static bool IsMouseOverUI();
};

} // namespace Helper
