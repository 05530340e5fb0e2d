/*
 * Simulates particles and turns them into camera-facing quads. Each frame, unless paused, a step
 * ages and moves the live particles, drops the expired ones and then emits new ones from a
 * fractional carry; Emit and Simulate reach the same spawning and stepping code directly. Collect
 * only reads the result. Particles live in one unordered array, in local or world space, so the
 * simulation space decides both how they spawn and how they are drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Pictures.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

// Built on first use and then shared by all systems without a texture.
const std::shared_ptr<Image>& DefaultDot() {
    static const std::shared_ptr<Image> dot = pictures::SoftDot(64);
    return dot;
}
}  // namespace

void ParticleSystem::OnCreate() {
    // A zero randomSeed takes one draw from the runtime's source, which is what ties the effect to
    // a seeded run.
    rng_.Seed(randomSeed ? randomSeed : static_cast<std::uint64_t>(random().IntInclusive(1, 0x7fffffff)));
    seeded_ = true;
}

void ParticleSystem::OnEnabled() {
    Drawer::OnEnabled();
    // Only the first enabling starts playback; enabling again later keeps the playing, paused or
    // stopped state.
    if (!awoken_) {
        awoken_ = true;
        if (playOnEnable) Play();
    }
}

void ParticleSystem::Play() {
    // A paused system still counts as playing, so resuming keeps its elapsed time and emission
    // carry.
    if (!playing_) {
        elapsed_ = 0.0f;
        emitCarry_ = 0.0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    const float step = 1.0f / 60.0f;
    // Long spans are cut into steps of at most 1/60 s: 0.04 s runs as two full steps and one of
    // about 0.0067 s.
    while (seconds > 1e-6f) {
        const float dt = std::min(step, seconds);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::OnFrame() {
    // A stopped system is stepped too, so its remaining particles can finish.
    if (!paused_) Step(time().frameSeconds);
}

void ParticleSystem::Spawn() {
    const int cap = std::max(maxParticles, 0);
    if (static_cast<int>(particles_.size()) >= cap) return;
    // Reserving the full cap at once spares the array from growing step by step.
    if (particles_.capacity() < static_cast<std::size_t>(cap)) particles_.reserve(static_cast<std::size_t>(cap));
    // Emit may be called before OnCreate has run, and the draws below need a seed.
    if (!seeded_) OnCreate();

    Particle p;
    vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (shape.kind) {
        case ParticleShape::Kind::Point: break;
        case ParticleShape::Kind::Sphere: {
            vec3 v = rng_.InsideUnitSphere();
            const float len = glm::length(v);
            dir = len > 1e-6f ? v / len : vec3(0, 1, 0);
            pos = v * shape.radius;
            break;
        }
        case ParticleShape::Kind::Circle: {
            const float a = rng_.FloatInclusive(0.0f, 2.0f * maths::kPi);
            // The square root spreads particles evenly over the area; without it they crowd the
            // centre. A draw of 0.25 gives half the radius, which encloses a quarter of the disc.
            const float r = std::sqrt(rng_.Value01()) * shape.radius;
            dir = vec3(std::cos(a), std::sin(a), 0.0f);
            pos = dir * r;
            break;
        }
        case ParticleShape::Kind::Box:
            pos = vec3(rng_.FloatInclusive(-0.5f, 0.5f), rng_.FloatInclusive(-0.5f, 0.5f),
                       rng_.FloatInclusive(-0.5f, 0.5f)) * shape.box;
            break;
        case ParticleShape::Kind::Cone: {
            const float a = rng_.FloatInclusive(0.0f, 2.0f * maths::kPi);
            const float r = std::sqrt(rng_.Value01());
            // The clamp keeps the tangent finite. Position and direction share a and r, so the
            // centre fires straight up and the rim at the full angle: at 45 degrees spread is 1.
            const float spread = std::tan(maths::Clamp(shape.angle, 0.0f, 89.0f) * maths::kDeg2Rad);
            pos = vec3(std::cos(a) * r * shape.radius, 0.0f, std::sin(a) * r * shape.radius);
            dir = glm::normalize(vec3(std::cos(a) * r * spread, 1.0f, std::sin(a) * r * spread));
            break;
        }
    }
    // The lower limit keeps age / lifetime in Collect from dividing by zero.
    p.lifetime = std::max(startLifetime.At(rng_.Value01()), 1e-3f);
    p.size = startSize.At(rng_.Value01());
    const float speed = startSpeed.At(rng_.Value01());
    p.draw = vec3(rng_.Value01(), rng_.Value01(), rng_.Value01());
    p.color = startColor;
    // World particles are placed once and ignore later emitter movement; local ones follow it
    // through the matrix in Collect.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->ToWorldPoint(pos);
        p.velocity = t->ToWorldDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    // Gravity pulls down in world space; in local space it is turned into the emitter's frame.
    vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform()->ToLocalDirection(gravity);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - 1e-5f) {  // summed frame times fall a hair short
            // The last particle fills the gap and i stays put, so the moved one still gets its
            // step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        vec3 v = p.velocity;
        // Added to a copy, so this velocity does not build up in the particle from step to step.
        if (velocityOverLifetime) v += vec3(velocityX.At(p.draw.x), velocityY.At(p.draw.y), velocityZ.At(p.draw.z));
        p.position += v * dt;
        ++i;
    }
    if (isEmitting()) {
        emitCarry_ += static_cast<double>(std::max(emissionRate, 0.0f)) * dt;
        // The fraction carries over: at 100 per second and 1/60 s steps, 1, 2 and 2 particles
        // appear. The small tolerance counts a sum that rounding left just under a whole number.
        const int n = static_cast<int>(std::floor(emitCarry_ + 1e-6));
        emitCarry_ -= n;
        for (int k = 0; k < n; ++k) Spawn();
    }
    if (playing_) {
        elapsed_ += dt;
        // A one-shot system counts as playing until its last particle has died.
        if (!looping && elapsed_ >= duration && particles_.empty()) playing_ = false;
    }
}

void ParticleSystem::Collect(FrameBuilder& out) {
    if (particles_.empty()) return;
    const CameraView& view = out.view();
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform()->localToWorld() : glm::mat4(1.0f);
    const float scale = local ? transform()->worldScale().x : 1.0f;
    std::shared_ptr<const Image> texture = material && material->texture ? material->texture : DefaultDot();
    const int n = static_cast<int>(particles_.size());
    DynamicVertex* v = out.AddQuads(n, material.get(), texture, Color::White(), drawOrder, transform()->position());
    const vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const vec3 c = local ? vec3(toWorld * vec4(p.position, 1.0f)) : p.position;
        // Size runs from 1 to endSize times the start size over the life: with size 1, scale 1 and
        // endSize 0, half is 0.25 at mid-life.
        const float half = 0.5f * p.size * scale * maths::LerpUnclamped(1.0f, endSize, t);
        const vec3 r = view.right * half, u = view.up * half;
        const Color color = p.color * Color::Lerp(Color::White(), endTint, t);
        // The camera's right and up axes span the quad, which keeps it facing the view; the corner
        // order matches uv.
        const vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        for (int k = 0; k < 4; ++k, ++v) {
            v->position = corners[k];
            v->uv = uv[k];
            v->SetColor(color);
        }
    }
}

}  // namespace engine
