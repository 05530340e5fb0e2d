#pragma once
// A simulated 3D body on a scene object; its shape is the colliders on its object and on
// descendants that have no body of their own. Each physics step the body's pose is written to
// the transform; a transform written by game code between steps teleports the body.
// Units: kilograms, world units, seconds; angular velocities in degrees per second.
// Settings may be changed at any time; velocities and forces apply to the live body.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace engine {

namespace physics3d {
struct BridgeAccess;  // the bridge's view of private state
}

class Physics3DWorld;
class Shape3D;

enum class PushKind {
    Force,          // newtons, spread over the next physics step
    Acceleration,   // world units per second squared, over the next step, whatever the mass
    Impulse,        // newton seconds, changes the velocity at once
    SpeedChange  // world units per second, added to the velocity at once
};

class Body3D final : public Component {
public:
    Body3D();
    ~Body3D() override;

    float mass() const { return mass_; }
    // Kilograms; values not above zero are refused with a warning.
    void SetMass(float kg);
    // Linear drag per second: each step the velocity shrinks by 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float perSecond) { drag_ = perSecond < 0.0f ? 0.0f : perSecond; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond) { angularDrag_ = perSecond < 0.0f ? 0.0f : perSecond; }
    // A kinematic body is moved by GlideTo / TurnTo or its transform, pushes dynamic
    // bodies and ignores forces and gravity.
    bool kinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool gravityOn() const { return gravityOn_; }
    void SetGravityOn(bool use);
    // Off by default: a resting body (a car waiting at the start) is never put to sleep.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);
    // Centre of mass in the object's local frame (default: the object's origin).
    const vec3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const vec3& local);
    // Stops rotation about the chosen world axes.
    const glm::bvec3& turnLock() const { return turnLock_; }
    void SetTurnLock(const glm::bvec3& axes);
    // When set, a transform written by game code also stops the body.
    bool clearVelocityOnTeleport = false;

    // Pose of the object's origin as the body sees it.
    vec3 position() const;
    quat rotation() const;
    vec3 worldCenterOfMass() const;

    vec3 velocity() const;
    void SetVelocity(const vec3& worldUnitsPerSecond);
    vec3 angularVelocity() const;  // degrees per second about world axes
    void SetAngularVelocity(const vec3& degreesPerSecond);
    // Velocity in the body's own axes (z forward, x right, y up).
    vec3 localVelocity() const;
    // Velocity of a world point moving with the body (linear plus rotational part).
    vec3 VelocityAt(const vec3& worldPoint) const;

    void Push(const vec3& force, PushKind mode = PushKind::Force);
    // A force given in the body's own axes.
    void PushLocal(const vec3& force, PushKind mode = PushKind::Force);
    // A force applied at a world point: it also turns the body about its centre of mass.
    void PushAt(const vec3& force, const vec3& worldPoint, PushKind mode = PushKind::Force);
    // Newton metres (Force), newton metre seconds (Impulse), degrees per second squared
    // (Acceleration) or degrees per second (SpeedChange), about world axes.
    void Twist(const vec3& torque, PushKind mode = PushKind::Force);
    void TwistLocal(const vec3& torque, PushKind mode = PushKind::Force);

    // Moves the body there during the next physics step; a kinematic body sweeps there with
    // the matching velocity, a dynamic one is placed there keeping its velocity.
    void GlideTo(const vec3& position);
    void TurnTo(const quat& rotation);
    // Places the body and its transform now (a respawn); with `clearVelocities` it also stops
    // it and drops the forces added so far this step.
    void Teleport(const vec3& position, const quat& rotation, bool clearVelocities = true);

    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics3DWorld;
    friend struct physics3d::BridgeAccess;
    friend class Shape3D;
    struct State;

    void ApplySettings();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool gravityOn_ = true;
    bool sleepingAllowed_ = false;
    vec3 centerOfMass_{0.0f};
    glm::bvec3 turnLock_{false};
    Physics3DWorld* world_ = nullptr;
    std::unique_ptr<State> state_;
};

}  // namespace engine
