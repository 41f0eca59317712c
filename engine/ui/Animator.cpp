/*
 * Keeps parameters by hashed id and drives the effects bound to them. A changed bool or float goes
 * through Changed to Run at once while the animator is active, whereas a trigger is queued and
 * reaches Run through Fire in LateUpdate. Run carries out callbacks, visibility and tints itself
 * but only arms timed scales and pulses, which Update then advances frame by frame. Disabling
 * settles running effects and resets the values silently; enabling replays whatever values are
 * held by then.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so ids can be computed once into statics.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast matters because plain char is signed on some platforms; without it, non-ASCII
        // names would hash differently there.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Parameter* Animator::Find(int id) {
    for (auto& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    for (auto& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns the id whether or not the parameter existed. An explicit parameter is left untouched, so
// declaring it again changes neither its type nor its value. A Set also makes a parameter
// explicit: after SetFloat("x", 3), AddFloat("x", 1) leaves the value 3 and the default 0.
int Animator::Declare(std::string_view name, AnimatorParameterType type, float defaultValue, bool implicit) {
    int id = StringToHash(name);
    if (Parameter* p = Find(id)) {
        // An explicit declaration fixes the type of a parameter that a binding made up.
        if (p->implicit && !implicit) {
            p->type = type;
            p->value = p->defaultValue = defaultValue;
            p->implicit = false;
        }
    } else {
        _parameters.push_back({id, std::string(name), type, defaultValue, defaultValue, implicit});
    }
    return id;
}

// The first Set settles the type of an implicit parameter; later calls of another type keep the
// settled one. The reference points into a vector, so it holds only until another parameter is
// added.
Animator::Parameter& Animator::Use(int id, AnimatorParameterType type) {
    Parameter* p = Find(id);
    if (!p) {
        _parameters.push_back({id, {}, type, 0, 0, false});
        return _parameters.back();
    }
    if (p->implicit) {
        p->type = type;
        p->implicit = false;
    }
    return *p;
}

void Animator::AddBool(std::string_view name, bool defaultValue) {
    Declare(name, AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

void Animator::AddFloat(std::string_view name, float defaultValue) {
    Declare(name, AnimatorParameterType::Float, defaultValue);
}

void Animator::AddTrigger(std::string_view name) { Declare(name, AnimatorParameterType::Trigger); }

void Animator::SetBool(int id, bool value) {
    Parameter* p = &Use(id, AnimatorParameterType::Bool);
    // A trigger set through the bool call must go through the queue, or its effects would run now
    // and again when it fires.
    if (p->type == AnimatorParameterType::Trigger) {
        value ? SetTrigger(id) : ResetTrigger(id);
        return;
    }
    float v = value ? 1.0f : 0.0f;
    // Setting the same value again is no change, so callbacks stay silent and running scales are
    // not restarted.
    if (p->value == v) return;
    p->value = v;
    if (IsActiveAndEnabled()) Changed(*p, false);
}

bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p && p->value != 0;
}

void Animator::SetFloat(int id, float value) {
    Parameter* p = &Use(id, AnimatorParameterType::Float);
    if (p->value == value) return;
    p->value = value;
    if (IsActiveAndEnabled()) Changed(*p, false);
}

float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    return p ? p->value : 0.0f;
}

void Animator::SetTrigger(int id) {
    Parameter* p = &Use(id, AnimatorParameterType::Trigger);
    p->value = 1;
    // An id is queued once, so setting a trigger twice before LateUpdate fires it once.
    if (std::find(_pendingTriggers.begin(), _pendingTriggers.end(), id) == _pendingTriggers.end())
        _pendingTriggers.push_back(id);
}

// Clears both the value and the queue entry. The value also matters during LateUpdate, which works
// from its own list and skips triggers whose value has become 0.
void Animator::ResetTrigger(int id) {
    if (Parameter* p = Find(id); p && p->type == AnimatorParameterType::Trigger) p->value = 0;
    _pendingTriggers.erase(std::remove(_pendingTriggers.begin(), _pendingTriggers.end(), id), _pendingTriggers.end());
}

Event<float>& Animator::OnParameter(std::string_view name) {
    int id = Declare(name, AnimatorParameterType::Bool, 0, true);
    // One callback effect serves all listeners of a parameter, so repeated calls return the same
    // event.
    for (auto& e : _effects)
        if (e.id == id && e.kind == EffectKind::Callback) return e.event;
    _effects.push_back({.id = id, .kind = EffectKind::Callback});
    return _effects.back().event;
}

void Animator::ShowWhen(std::string_view name, Node* target, bool whenValue) {
    int id = Declare(name, AnimatorParameterType::Bool, 0, true);
    _effects.push_back({.id = id, .kind = EffectKind::Show, .node = target, .whenValue = whenValue});
    // Shows the current value straight away; on an inactive animator OnEnable does this later.
    // Find cannot return null here because Declare has just ensured the parameter exists.
    if (IsActiveAndEnabled()) Run(_effects.back(), Find(id)->value, true);
}

void Animator::TintWhen(std::string_view name, Graphic* target, Color onColor, Color offColor) {
    int id = Declare(name, AnimatorParameterType::Bool, 0, true);
    _effects.push_back(
        {.id = id, .kind = EffectKind::Tint, .graphic = target, .onColor = onColor, .offColor = offColor});
    if (IsActiveAndEnabled()) Run(_effects.back(), Find(id)->value, true);
}

void Animator::ScaleWhen(std::string_view name, Node* target, Vector3 onScale, Vector3 offScale, float seconds) {
    int id = Declare(name, AnimatorParameterType::Bool, 0, true);
    _effects.push_back({.id = id,
                        .kind = EffectKind::Scale,
                        .node = target,
                        .onScale = onScale,
                        .offScale = offScale,
                        .seconds = seconds});
    if (IsActiveAndEnabled()) Run(_effects.back(), Find(id)->value, true);
}

void Animator::PulseOn(std::string_view name, Node* target, float peakScale, float seconds) {
    int id = Declare(name, AnimatorParameterType::Trigger, 0, true);
    _effects.push_back({.id = id, .kind = EffectKind::Pulse, .node = target, .seconds = seconds, .peak = peakScale});
}

void Animator::Changed(const Parameter& p, bool instant) {
    for (auto& e : _effects)
        if (e.id == p.id) Run(e, p.value, instant);
}

// With instant set, the look is restored without animation: scales jump to their target, and
// callbacks and pulses do nothing.
void Animator::Run(Effect& e, float value, bool instant) {
    bool on = value != 0;
    switch (e.kind) {
    case EffectKind::Callback:
        // Switching on only restores the look; callbacks hear of real changes.
        if (!instant) e.event.Invoke(value);
        break;
    case EffectKind::Show:
        if (Node* n = e.node.Get()) n->SetActive(on == e.whenValue);
        break;
    case EffectKind::Tint:
        if (Graphic* g = e.graphic.Get()) g->SetColor(on ? e.onColor : e.offColor);
        break;
    case EffectKind::Scale:
        if (Node* n = e.node.Get()) {
            Vector3 target = on ? e.onScale : e.offScale;
            if (instant || e.seconds <= 0) {
                n->SetLocalScale(target);
                e.running = false;
            } else {
                // Starting from the present scale lets a change of direction halfway continue
                // without a jump.
                e.from = n->LocalScale();
                e.to = target;
                e.elapsed = 0;
                e.running = true;
            }
        }
        break;
    case EffectKind::Pulse:
        if (Node* n = e.node.Get(); n && on && !instant) {
            // A pulse that restarts keeps the scale it started from, so pulses never creep.
            if (!e.running) e.baseScale = n->LocalScale();
            e.running = true;
            e.elapsed = 0;
        }
        break;
    }
}

void Animator::Fire(Parameter& p) {
    // Cleared before the effects run, so a callback can set the same trigger again for the next
    // evaluation. Run is therefore given a literal 1 rather than the stored value.
    p.value = 0;
    for (auto& e : _effects)
        if (e.id == p.id) Run(e, 1, false);
}

void Animator::Update() {
    float dt = Time::Delta();
    for (auto& e : _effects) {
        if (!e.running) continue;
        Node* n = e.node.Get();
        if (!n) {
            e.running = false;
            continue;
        }
        e.elapsed += dt;
        float t = e.seconds > 0 ? e.elapsed / e.seconds : 1;
        if (e.kind == EffectKind::Scale) {
            n->SetLocalScale(Vector3::Lerp(e.from, e.to, t));
        } else if (e.kind == EffectKind::Pulse) {
            // Half a sine wave: with peak 1.2 and 0.25 seconds, 0.125 seconds gives t = 0.5 and a
            // swell of 1.2. From t = 1 on the swell is exactly 1, so the node ends on its base
            // scale.
            float swell = t >= 1 ? 1 : 1 + (e.peak - 1) * std::sin(Mathf::PI * t);
            n->SetLocalScale(e.baseScale * swell);
        }
        if (t >= 1) e.running = false;
    }
}

void Animator::LateUpdate() {
    // Triggers set by the frame's updates are evaluated once here; those set by the effects
    // themselves wait for the next evaluation.
    std::vector<int> due;
    // Swapping empties the queue first, so effects can queue triggers without altering the list
    // being walked.
    due.swap(_pendingTriggers);
    for (int id : due)
        if (Parameter* p = Find(id); p && p->value != 0) Fire(*p);
}

// Update no longer advances effects on a disabled animator, so each is brought to its resting
// scale: a pulse to its base, a scale to its target.
void Animator::StopEffects() {
    for (auto& e : _effects) {
        if (!e.running) continue;
        e.running = false;
        if (Node* n = e.node.Get()) n->SetLocalScale(e.kind == EffectKind::Pulse ? e.baseScale : e.to);
    }
}

void Animator::OnEnable() {
    // Triggers are left out because they have no lasting look to restore; one set while disabled
    // is still queued and fires in LateUpdate.
    for (auto& p : _parameters)
        if (p.type != AnimatorParameterType::Trigger) Changed(p, true);
}

void Animator::OnDisable() {
    StopEffects();
    // No effects run here, so the targets keep their last look until OnEnable applies the values
    // again.
    for (auto& p : _parameters) p.value = p.defaultValue;
    _pendingTriggers.clear();
}

void Animator::RemapReferences(const CloneMap& map) {
    for (auto& e : _effects) {
        if (Node* n = e.node.Get()) e.node = static_cast<Node*>(map.Find(n));
        if (Graphic* g = e.graphic.Get()) e.graphic = static_cast<Graphic*>(map.Find(g));
        map.Remap(e.event);
    }
}

} // namespace Engine
