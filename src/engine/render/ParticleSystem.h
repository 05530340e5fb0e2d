#pragma once
// A particle effect: emits at a rate while playing, each particle with a start lifetime,
// size, colour and speed, moved by its start velocity, gravity and a velocity over lifetime
// whose x, y and z are each a constant or random between two constants (drawn once per
// particle). Simulated on game time in local or world space; particles are drawn as
// camera-facing soft dots (or the material's texture). Random draws come from a source seeded
// once from the runtime's random source, so a seeded run repeats exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/Drawer.h"
#include "engine/render/Material.h"

namespace engine {

// A constant, or a value drawn between two constants.
struct ValueRange {
    float min = 0.0f, max = 0.0f;
    bool random = false;
    static ValueRange Constant(float v) { return {v, v, false}; }
    static ValueRange Between(float a, float b) { return {a, b, true}; }
    // The value for a draw `t` in 0..1 (ignored for a constant).
    float At(float t) const { return random ? min + (max - min) * t : min; }
};

enum class SimulationSpace { Local, World };

struct ParticleShape {
    enum class Kind { Point, Sphere, Circle, Box, Cone };
    Kind kind = Kind::Point;
    float radius = 1.0f;   // sphere, circle (xy plane) and cone base, world units
    vec3 box{1.0f};        // box size, world units
    float angle = 25.0f;   // cone half angle, degrees, around local +y
    // Point and box emit along local +y; sphere and circle outwards; cone within its angle.
};

class ParticleSystem : public Drawer {
public:
    bool playOnEnable = true;
    bool looping = true;
    float duration = 5.0f;          // seconds of emission when not looping
    float emissionRate = 10.0f;     // particles per second while playing
    int maxParticles = 1000;
    ValueRange startLifetime = ValueRange::Constant(5.0f);  // seconds
    ValueRange startSize = ValueRange::Constant(1.0f);      // world units across
    ValueRange startSpeed = ValueRange::Constant(5.0f);     // world units per second
    Color startColor = Color::White();
    ParticleShape shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float gravityModifier = 0.0f;   // × 9.81 world units per second², downwards in world space
    // Velocity over lifetime, world units per second, in the simulation space.
    bool velocityOverLifetime = false;
    ValueRange velocityX, velocityY, velocityZ;
    // Reached at the end of a particle's life: colour multiplier and size factor.
    Color endTint = Color::White();
    float endSize = 1.0f;
    // Texture and tint; null: soft white dots.
    std::shared_ptr<Material> material;
    // Non-zero: seeds this system's draws instead of the runtime's random source.
    std::uint64_t randomSeed = 0;

    // Starts or resumes; restarts the duration when the system was stopped.
    void Play();
    // Freezes particles and emission; Play resumes.
    void Pause();
    // Stops emitting; live particles finish their lives, or vanish with `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once (also while stopped), within maxParticles.
    void Emit(int count);
    // Advances the simulation by `seconds` as if that much game time had passed.
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && (looping || elapsed_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        vec3 position{0.0f};  // in the simulation space
        vec3 velocity{0.0f};  // start velocity plus gravity so far
        float age = 0.0f, lifetime = 1.0f, size = 1.0f;
        vec3 draw{0.0f};      // the particle's draws for the velocity over lifetime
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
    void Collect(FrameBuilder& out) override;

private:
    void Step(float dt);
    void Spawn();

    Random rng_;
    bool seeded_ = false;
    std::vector<Particle> particles_;
    bool playing_ = false, paused_ = false, awoken_ = false;
    double emitCarry_ = 0.0;
    float elapsed_ = 0.0f;
};

}  // namespace engine
