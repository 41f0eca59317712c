#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEpoch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace Engine {

/// What an emitter does once it has stopped and its last particle has died.
enum class ParticleStopAction : std::uint8_t {
    None,    ///< nothing: it stays, ready to play again
    Disable, ///< its node is switched off
    Destroy, ///< its node is destroyed (at the end of the frame): emitters that remove themselves
};

/// The authored settings of an emitter, for `AddComponent<ParticleSystem>(ParticleSystemDef{...})`.
/// Ranges are (min, max), both included.
struct ParticleSystemDef {
    /// Seconds of one emission cycle.
    float Duration = 1;
    /// Starts a new cycle (and burst) at the end of each one, until stopped.
    bool Loop = false;
    /// Starts playing when the component wakes (a copied template plays at once).
    bool PlayOnAwake = true;
    /// Particles emitted at the start of each cycle.
    int BurstCount = 12;
    /// Further particles per second while emitting.
    float RateOverTime = 0;
    /// The most particles alive at once.
    int MaxParticles = 256;
    /// Colour of a new particle, or a random blend between StartColor and StartColorMax when set.
    Color StartColor = Color::White();
    std::optional<Color> StartColorMax;
    /// Diameter in world units, speed in world units per second, life in seconds.
    Vector2 StartSize{0.15f, 0.35f};
    Vector2 StartSpeed{2, 5};
    Vector2 StartLifetime{0.35f, 0.7f};
    /// Downward acceleration, world units per second squared.
    float Gravity = 0;
    /// Share of the speed lost per second.
    float Drag = 0;
    /// Particles start inside a disc of this radius around the node (world units).
    float ShapeRadius = 0;
    /// Width in degrees of the fan of directions around the node's up (360: every way).
    float SpreadAngle = 360;
    /// Size and alpha factors reached at the end of a particle's life (1: unchanged).
    float EndSize = 0.2f;
    float EndAlpha = 0;
    /// How each particle is drawn.
    Shade Shading = Shade::Glow;
    /// Multiplies the start colour; the board gives a pop the removed bubble's colour material.
    MaterialPtr SharedMaterial;
    ParticleStopAction StopAction = ParticleStopAction::None;
    /// Seed of the emitter's own random sequence; 0 takes a new one at each Play. The emitter never
    /// draws from the game's `Random`, so effects do not disturb the game's draws.
    std::uint32_t Seed = 0;
};

/// One live particle, in world units and seconds.
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float z = 0;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color = Color::White();
    /// Share of its life already lived, in [0, 1].
    float Progress() const { return lifetime > 0 ? Mathf::Clamp01(age / lifetime) : 1.0f; }
};

/// A burst-and-stream emitter whose particles the engine moves every frame (`Update` with the
/// frame time), so every backend draws the same thing. Particles live in world space: moving the
/// emitter does not move particles already out. Emission happens in the frame's update, so a copy
/// changed right after it is made (burst count, start colour, material) emits with the changes.
class ParticleSystem final : public Behaviour<ParticleSystem> {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSystemDef def) : _def(std::move(def)) {}
    /// A copy has the original's settings but no particles, and plays anew.
    ParticleSystem(const ParticleSystem& other) : Behaviour<ParticleSystem>(other), _def(other._def) {}

    /// Starts a cycle from its beginning (the burst comes in the next update).
    void Play();
    /// Stops emitting; living particles go on to the end of their life unless clear is set.
    void Stop(bool clear = false);
    /// Removes every living particle.
    void Clear() {
        _particles.clear();
        DrawEpoch::Mark();
    }
    /// Emits count particles now at the node's position.
    void Emit(int count);
    /// Advances by seconds: emission, motion, ageing and the stop action. `Update` calls it with
    /// `Time::Delta()`; tests and tools may call it directly.
    void Simulate(float seconds);

    /// Emitting (inside a cycle, or looping).
    bool IsPlaying() const { return _playing; }
    /// Emitting, or with particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return _time; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// The colour a particle is drawn in now: its start colour times the material's colour, with
    /// its alpha faded towards `EndAlpha` over its life.
    Color DrawColor(const Particle& p) const;
    /// The diameter a particle is drawn at now, world units.
    float DrawSize(const Particle& p) const;

    /// The settings; changes apply to particles emitted afterwards.
    const ParticleSystemDef& Definition() const { return _def; }
    ParticleSystemDef& MutableDefinition() { return _def; }
    float Duration() const { return _def.Duration; }
    void SetDuration(float seconds) {
        _def.Duration = seconds;
        DrawEpoch::Mark();
    }
    int BurstCount() const { return _def.BurstCount; }
    void SetBurstCount(int count) {
        _def.BurstCount = count < 0 ? 0 : count;
        DrawEpoch::Mark();
    }
    Color StartColor() const { return _def.StartColor; }
    /// One start colour (no random blend).
    void SetStartColor(Color color) {
        _def.StartColor = color;
        _def.StartColorMax.reset();
        DrawEpoch::Mark();
    }
    /// A random blend between two start colours.
    void SetStartColors(Color a, Color b) {
        _def.StartColor = a;
        _def.StartColorMax = b;
        DrawEpoch::Mark();
    }
    const MaterialPtr& SharedMaterial() const { return _def.SharedMaterial; }
    void SetSharedMaterial(MaterialPtr material) {
        _def.SharedMaterial = std::move(material);
        DrawEpoch::Mark();
    }
    ParticleStopAction StopAction() const { return _def.StopAction; }
    void SetStopAction(ParticleStopAction action) {
        _def.StopAction = action;
        DrawEpoch::Mark();
    }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float NextUnit();
    float NextRange(Vector2 range) { return range.x + (range.y - range.x) * NextUnit(); }
    void FinishIfDone();

    ParticleSystemDef _def;
    std::vector<Particle> _particles;
    float _time = 0;
    float _rateCarry = 0; // part of a particle owed by the rate over time
    bool _playing = false;
    bool _burstDue = false;
    bool _played = false; // played since the last stop action, so the action runs once
    std::uint32_t _rng = 1;
    static inline std::uint32_t _seedCounter = 0x2545F491u;
};

} // namespace Engine
