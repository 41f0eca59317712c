#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Graphic;
class Node;

/// The kind of an animator parameter.
enum class AnimatorParameterType : std::uint8_t { Bool, Float, Trigger };

/// A small state machine driven by named parameters (booleans, floats and triggers). What each
/// parameter does to the look is registered by the scene assembly: a callback, or one of the simple
/// effects below (a shown child, a tint, a scale, a pulse).
///
/// Booleans and floats take effect at once: their effects run when the value changes. A trigger
/// stays set until the animator's next evaluation (its LateUpdate), where it fires its effects and
/// is consumed; `ResetTrigger` before then cancels it. Like any animator, it forgets its parameters
/// while disabled: when the component or its node is switched off, every parameter returns to its
/// default and pending triggers are dropped; when it is switched on again the effects show the
/// current values. Values set while it is off are kept and shown when it comes on.
///
/// Parameters need not be declared: setting or binding an unknown name creates it (with the type
/// the call implies and a default of false or 0).
class Animator : public Behaviour<Animator> {
public:
    /// The id of a parameter name, stable across runs (for ids computed once into statics).
    static int StringToHash(std::string_view name);

    // Parameters.
    void AddBool(std::string_view name, bool defaultValue = false);
    void AddFloat(std::string_view name, float defaultValue = 0);
    void AddTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return Find(StringToHash(name)) != nullptr; }
    int ParameterCount() const { return static_cast<int>(_parameters.size()); }

    void SetBool(std::string_view name, bool value) {
        SetBool(Declare(name, AnimatorParameterType::Bool, 0, true), value);
    }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    /// The value of a boolean, or whether a trigger is set; false for an unknown id.
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) {
        SetFloat(Declare(name, AnimatorParameterType::Float, 0, true), value);
    }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(Declare(name, AnimatorParameterType::Trigger, 0, true)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);

    // What the parameters do.

    /// Raised with the new value (booleans as 0 or 1, triggers 1) whenever the parameter changes
    /// (a trigger: whenever it fires). Listeners added with a target follow copies of the animator.
    Event<float>& OnParameter(std::string_view name);
    /// target is shown exactly while the parameter equals whenValue (non-zero counts as true).
    void ShowWhen(std::string_view name, Node* target, bool whenValue = true);
    /// target takes onColor while the parameter is true (non-zero), offColor otherwise.
    void TintWhen(std::string_view name, Graphic* target, Color onColor, Color offColor);
    /// target's local scale moves to onScale while the parameter is true and to offScale otherwise,
    /// over seconds of game time (0: at once).
    void ScaleWhen(std::string_view name, Node* target, Vector3 onScale, Vector3 offScale, float seconds = 0);
    /// target swells to peakScale times its scale and back over seconds when the trigger fires (or
    /// the boolean turns true).
    void PulseOn(std::string_view name, Node* target, float peakScale = 1.2f, float seconds = 0.25f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Parameter {
        int id = 0;
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float value = 0;
        float defaultValue = 0;
        // Made by binding an effect to an unused name: the first Set decides its type.
        bool implicit = false;
    };
    enum class EffectKind : std::uint8_t { Callback, Show, Tint, Scale, Pulse };
    struct Effect {
        int id = 0;
        EffectKind kind = EffectKind::Callback;
        Weak<Node> node;
        Weak<Graphic> graphic;
        bool whenValue = true;
        Color onColor, offColor;
        Vector3 onScale, offScale;
        float seconds = 0;
        float peak = 1;
        Event<float> event;
        // Run-time: a scale on its way, or a pulse in progress.
        bool running = false;
        float elapsed = 0;
        Vector3 from, to, baseScale;
    };

    int Declare(std::string_view name, AnimatorParameterType type, float defaultValue = 0, bool implicit = false);
    // The parameter id for a Set of type, made or typed on first use.
    Parameter& Use(int id, AnimatorParameterType type);
    Parameter* Find(int id);
    const Parameter* Find(int id) const;
    void Changed(const Parameter& p, bool instant);
    void Run(Effect& e, float value, bool instant);
    void Fire(Parameter& p);
    void StopEffects();

    std::vector<Parameter> _parameters;
    // A deque keeps the events' addresses fixed as effects are added.
    std::deque<Effect> _effects;
    std::vector<int> _pendingTriggers;
};

} // namespace Engine
