#pragma once
// A 2D rigid body on a scene object. It owns one Box2D body, made when the component is
// enabled and freed when it is disabled, its object deactivated or destroyed. The colliders
// of the same object put their shapes on it; without a rigid body they sit on a static body
// of their own.
//
// The body follows the transform both ways: a transform written by code teleports the body
// before the next step; after each step the body's position (x, y; z is kept) and z rotation
// are written back. Settings may be set before the body exists (in a build scope); they are
// applied when it is made.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

class b2Body;

namespace engine {

class Physics2DWorld;

enum class BodyType2D {
    Dynamic,    // moved by forces, gravity and contacts
    Kinematic,  // moved by its velocity only; pushes dynamic bodies, ignores forces
    Static,     // does not move unless its transform is written
};

enum class PushKind2D {
    Force,    // newtons; accumulated and applied over the next physics step (impulse F x dt)
    Impulse,  // newton-seconds; changes the velocity at once
};

class Body2D : public Component {
public:
    BodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(BodyType2D type);

    // Kilograms (1 by default). With automatic mass the colliders' density and area decide.
    float mass() const;
    void SetMass(float kilograms);  // > 0; turns automatic mass off
    bool massFromShapes() const { return autoMass_; }
    void SetMassFromShapes(bool autoMass);

    // Multiplies the world's gravity for this body (1 by default).
    float gravityFactor() const { return gravityFactor_; }
    void SetGravityFactor(float scale);
    // Velocity damping per second, >= 0 (linear 0 and angular 0.05 by default).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // The body never turns.
    bool turnLock() const { return turnLock_; }
    void SetTurnLock(bool freeze);
    // Sweeps this body against other moving bodies too, so that it never passes through them
    // between steps (on by default). Against static and kinematic ground a dynamic body is
    // always swept.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool continuous);

    // World units/s. Setting a non-zero velocity wakes the body.
    vec2 velocity() const;
    void SetVelocity(const vec2& velocity);
    // Degrees/s, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Where the body is now (world units), its rotation about z (degrees).
    vec2 position() const;
    float rotation() const;

    // Adds a force through the centre of mass (see PushKind2D). A zero force does nothing.
    void Push(const vec2& force, PushKind2D mode = PushKind2D::Force);
    // Adds a torque in N·m (Force) or an angular impulse in N·m·s (Impulse), counter-clockwise.
    void Twist(float torque, PushKind2D mode = PushKind2D::Force);
    // Moves the body to `position` during the next step, sweeping it (and pushing what is in
    // the way) instead of teleporting; its velocity is kept afterwards.
    void GlideTo(const vec2& position);

    // A sleeping body is not simulated until something touches, pushes or wakes it.
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();
    // Whether the body may fall asleep when it rests (true by default).
    bool allowSleep() const { return allowSleep_; }
    void SetAllowSleep(bool allow);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics2DWorld;
    friend class Shape2D;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    bool Finite(const vec2& v, const char* what) const;
    // Sync in: teleport on a transform written by code, then the mass if shapes changed.
    void SyncIn();
    // Before the Box2D step: forces and GlideTo.
    void BeforeStep(float dt);
    // After it: GlideTo's end, then the transform write-back.
    void AfterStep();

    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    BodyType2D bodyType_ = BodyType2D::Dynamic;
    float mass_ = 1.0f;
    bool autoMass_ = false;
    float gravityFactor_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool turnLock_ = false;
    bool continuous_ = true;
    bool allowSleep_ = true;
    vec2 velocity_{0.0f};          // used until the body exists
    float angularVelocity_ = 0.0f;  // radians/s, likewise
    vec2 force_{0.0f};             // continuous force waiting for the next step
    float torque_ = 0.0f;
    std::optional<vec2> moveTarget_;
    vec2 moveKeepVelocity_{0.0f};
    bool massDirty_ = true;
    unsigned seenVersion_ = 0;  // transform version last synced
};

}  // namespace engine
