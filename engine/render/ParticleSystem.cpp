/*
 * Simulates particles on the CPU. Play only arms the burst; the next Simulate, normally from
 * Update, spawns it, then ages, moves and removes particles. Random values come from one generator
 * state, so the order of NextUnit calls shapes the result. Once a played system is no longer
 * alive, FinishIfDone applies its stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

void ParticleSystem::Awake() {
    if (_def.PlayOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::Delta()); }

void ParticleSystem::OnEnable() { DrawEpoch::Mark(); }

void ParticleSystem::OnDisable() { DrawEpoch::Mark(); }

void ParticleSystem::Play() {
    std::uint32_t seed = _def.Seed;
    if (seed == 0) {
        // Each play takes the next value of a fixed sequence: runs repeat exactly.
        _seedCounter = _seedCounter * 1664525u + 1013904223u;
        seed = _seedCounter;
    }
    // Xorshift never leaves a zero state, so zero is replaced.
    _rng = seed ? seed : 1;
    _time = 0;
    _rateCarry = 0;
    _playing = true;
    _burstDue = true;
    _played = true;
}

// Without clear, particles already out live on. _played stays set, so the stop action still
// follows in a later Simulate.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _burstDue = false;
    if (clear) _particles.clear();
    DrawEpoch::Mark();
}

float ParticleSystem::NextUnit() {
    // xorshift32: small, fast and the same on every platform.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The upper 24 bits fit a float exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(_rng >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::Emit(int count) {
    const Node& node = GetNode();
    Vector3 origin = node.Position();
    Vector3 up = node.Up();
    float baseAngle = std::atan2(up.y, up.x);
    float spread = Mathf::Clamp(_def.SpreadAngle, 0.0f, 360.0f) * Mathf::Deg2Rad;
    int room = std::max(0, _def.MaxParticles - static_cast<int>(_particles.size()));
    // With a maximum of 100 and 95 in flight, a burst of 30 yields 5.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Half the spread falls on either side of the node's up: 90 degrees gives -45 to +45.
        float angle = baseAngle + (NextUnit() - 0.5f) * spread;
        Vector2 direction{std::cos(angle), std::sin(angle)};
        // sqrt spreads start points evenly over the disc rather than bunching them at its centre.
        float r = _def.ShapeRadius * std::sqrt(NextUnit());
        float around = NextUnit() * 2 * Mathf::PI;
        p.position = Vector2{origin.x + r * std::cos(around), origin.y + r * std::sin(around)};
        p.z = origin.z;
        p.velocity = direction * NextRange(_def.StartSpeed);
        p.lifetime = std::max(0.01f, NextRange(_def.StartLifetime));
        p.size = std::max(0.0f, NextRange(_def.StartSize));
        // The extra random draw happens only with a second colour, so setting one shifts all later
        // values.
        p.color = _def.StartColorMax ? Color::Lerp(_def.StartColor, *_def.StartColorMax, NextUnit()) : _def.StartColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) seconds = 0;
    // Particles that live move (and one that dies goes): every step of a live system is news.
    if (_burstDue || _playing || !_particles.empty()) DrawEpoch::Mark();
    if (_burstDue) {
        _burstDue = false;
        Emit(_def.BurstCount);
    }
    if (_playing) {
        _time += seconds;
        if (_def.RateOverTime > 0) {
            // Fractions carry over: rate 10 and steps of 0.25 s emit 2, then 3.
            _rateCarry += _def.RateOverTime * seconds;
            int n = static_cast<int>(_rateCarry);
            _rateCarry -= static_cast<float>(n);
            Emit(n);
        }
        if (_time >= _def.Duration) {
            if (_def.Loop && _def.Duration > 0) {
                // Keeps the overshoot: duration 2 reached at 2.1 restarts at 0.1. A step spanning
                // several loops still gives one burst.
                _time = std::fmod(_time, _def.Duration);
                Emit(_def.BurstCount);
            } else {
                _playing = false;
            }
        }
    }
    // Clamped at zero so that a long step stops particles instead of reversing them.
    float keep = std::max(0.0f, 1.0f - _def.Drag * seconds);
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity.y -= _def.Gravity * seconds;
        p.velocity *= keep;
        p.position += p.velocity * seconds;
    }
    _particles.erase(
        std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        _particles.end());
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!_played || IsAlive()) return;
    // Cleared before the action, which thus runs once per Play.
    _played = false;
    Node& node = GetNode();
    switch (_def.StopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: node.SetActive(false); break;
    case ParticleStopAction::Destroy:
        if (Scene* scene = node.GetScene(); scene && !node.IsDestroying()) scene->Destroy(&node);
        break;
    }
}

Color ParticleSystem::DrawColor(const Particle& p) const {
    Color c = p.color;
    if (_def.SharedMaterial) c = c * _def.SharedMaterial->MainColor();
    // With EndAlpha 0, a quarter of the way through leaves 0.75 of the alpha.
    c.a *= Mathf::LerpUnclamped(1.0f, _def.EndAlpha, p.Progress());
    return c;
}

float ParticleSystem::DrawSize(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1.0f, _def.EndSize, p.Progress());
}

} // namespace Engine
