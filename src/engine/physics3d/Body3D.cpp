/*
 * Wraps a Bullet rigid body as a component of a scene object. Settings live in members and reach
 * Bullet through ApplySettings, while pushes and velocities act on the body directly. Bullet's
 * pose is that of the centre of mass, so poses are converted through centerOfMass_. The pose
 * getters answer from the transform when the body is not registered or the transform's version
 * differs from seenVersion, and from Bullet otherwise. GlideTo and TurnTo store targets; Teleport
 * moves the body at once and drops them.
 */
#include "engine/physics3d/Body3D.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/BridgeAccess.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

using physics3d::ToBt;
using physics3d::ToGlm;
using physics3d::BulletBody;
using physics3d::BulletBodyInfo;

Body3D::Body3D() : state_(std::make_unique<State>()) {
    // Starts with an empty shape and placeholder inertia; ApplySettings puts in the real values.
    BulletBodyInfo info(mass_, nullptr, &state_->empty, btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;  // drag is applied by the world, with its own meaning
    info.m_angularDamping = 0.0f;
    state_->body = std::make_unique<BulletBody>(info);
    state_->info.body = this;
    state_->info.children = &state_->children;
    // The user pointer leads from a Bullet object back to this component, through info.body.
    state_->body->setUserPointer(&state_->info);
}

Body3D::~Body3D() = default;

void Body3D::OnEnabled() {
    world_ = &Physics3DWorld::Of(runtime());
    world_->AddBody(*this);
}

void Body3D::OnDisabled() {
    if (world_) world_->RemoveBody(*this);
}

// --- Settings ------------------------------------------------------------------------------------

void Body3D::SetMass(float kg) {
    // The negated comparison catches NaN, and isfinite catches infinity, which is above 0.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        log().Warning("Body3D on \"" + object()->name() + "\": mass " + std::to_string(kg) +
                      " refused (it must be above 0 kg); it stays " + std::to_string(mass_) + " kg.");
        return;
    }
    mass_ = kg;
    ApplySettings();
}

void Body3D::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // An unregistered body needs nothing now, as its settings are applied when the world adds it.
    if (state_->registered) world_->RefreshBody(*this);
}

void Body3D::SetGravityOn(bool use) {
    gravityOn_ = use;
    ApplySettings();
}

void Body3D::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    ApplySettings();
}

void Body3D::SetTurnLock(const glm::bvec3& axes) {
    turnLock_ = axes;
    ApplySettings();
}

void Body3D::SetCenterOfMass(const vec3& local) {
    BulletBody& b = *state_->body;
    // Read with the old centre, before the member changes, so the object stays put while the
    // body's origin shifts. For an unrotated object at (0, 5, 0), a new centre of (0, 1, 0) puts
    // the Bullet body at (0, 6, 0).
    const btTransform objectPose = state_->ObjectPose(centerOfMass_);
    centerOfMass_ = local;
    const btTransform moved = objectPose * btTransform(btQuaternion::getIdentity(), ToBt(local));
    b.setWorldTransform(moved);
    // Bullet works out a kinematic body's velocity from the difference between these two
    // transforms, so leaving one behind would look like a burst of speed.
    b.setInterpolationWorldTransform(moved);
    if (state_->registered) world_->RefreshBody(*this);
}

// Mass, gravity, sleeping and axis locks on the live body; the world calls it when it adds
// the body or changes its shape.
void Body3D::ApplySettings() {
    BulletBody& b = *state_->body;
    if (kinematic_) {
        // Zero mass becomes an inverse mass of zero, so contacts and forces cannot move a
        // kinematic body.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // A box has inertia m(h² + d²) / 12, which is m / 6 for sides of 1: 6 kg gives 1 about
        // each axis.
        btVector3 inertia(mass_ / 6.0f, mass_ / 6.0f, mass_ / 6.0f);  // a unit cube, when shapeless
        if (!state_->children.empty()) state_->compound.calculateLocalInertia(mass_, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(mass_, inertia);
    }
    b.updateInertiaTensor();
    const bool gravity = gravityOn_ && !kinematic_;
    // Without this flag Bullet's world would write its own gravity into the body when the body is
    // added.
    b.setFlags(gravity ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // setGravity turns the acceleration into a force using the body's mass, so it has to follow
    // setMassProps.
    b.setGravity(gravity && world_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
    b.setAngularFactor(btVector3(turnLock_.x ? 0.0f : 1.0f, turnLock_.y ? 0.0f : 1.0f,
                                 turnLock_.z ? 0.0f : 1.0f));
    if (kinematic_ || !sleepingAllowed_) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
        // The force variant is needed because setActivationState is ignored in the
        // DISABLE_DEACTIVATION state. Bodies in other states are left alone, so changing a setting
        // does not by itself wake a sleeper.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
    }
    state_->info.dynamic = !kinematic_;
}

// --- Pose and velocity ---------------------------------------------------------------------------

// A transform written since the last step is where the body goes next: report that.
vec3 Body3D::position() const {
    if (!state_->registered || transform()->version() != state_->seenVersion) return transform()->position();
    return ToGlm(state_->ObjectOrigin(centerOfMass_));
}

quat Body3D::rotation() const {
    if (!state_->registered || transform()->version() != state_->seenVersion) return transform()->rotation();
    state_->Keep(centerOfMass_);
    return state_->keptRotation;
}

vec3 Body3D::worldCenterOfMass() const {
    if (!state_->registered || transform()->version() != state_->seenVersion)
        return transform()->position() + transform()->rotation() * centerOfMass_;
    state_->Keep(centerOfMass_);
    return state_->keptCenter;
}

vec3 Body3D::velocity() const { return ToGlm(state_->body->getLinearVelocity()); }

void Body3D::SetVelocity(const vec3& v) {
    state_->body->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the step, so a new velocity would have no effect without
    // waking it.
    state_->body->activate();
}

vec3 Body3D::angularVelocity() const {
    // Bullet works in radians per second and callers in degrees: 3.14159 comes out as about 180.
    return ToGlm(state_->body->getAngularVelocity()) * maths::kRad2Deg;
}

void Body3D::SetAngularVelocity(const vec3& degreesPerSecond) {
    state_->body->setAngularVelocity(ToBt(degreesPerSecond * maths::kDeg2Rad));
    state_->body->activate();
}

vec3 Body3D::localVelocity() const { return glm::inverse(rotation()) * velocity(); }

vec3 Body3D::VelocityAt(const vec3& worldPoint) const {
    // Despite its name, the Bullet call takes an offset from the centre of mass along world axes
    // and returns v + ω × r. Spin (0, 0, 2) rad/s at offset (1, 0, 0) adds (0, 2, 0).
    return ToGlm(state_->body->getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

// --- Forces --------------------------------------------------------------------------------------

void Body3D::Push(const vec3& force, PushKind mode) {
    if (kinematic_) return;
    BulletBody& b = *state_->body;
    b.activate();
    switch (mode) {
        // Forces gather until the step integrates them, while impulses change the velocity at
        // once.
        case PushKind::Force: b.applyCentralForce(ToBt(force)); break;
        // Multiplying by mass cancels Bullet's division: for 2 kg, an acceleration of 3 becomes a
        // force of 6, and 6 / 2 is 3 again.
        case PushKind::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
        case PushKind::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case PushKind::SpeedChange: b.applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Body3D::PushLocal(const vec3& force, PushKind mode) { Push(rotation() * force, mode); }

void Body3D::PushAt(const vec3& force, const vec3& worldPoint, PushKind mode) {
    if (kinematic_) return;
    BulletBody& b = *state_->body;
    b.activate();
    // Bullet expects the lever arm from the centre of mass, not from the object's origin; the
    // wrong one would add a false spin.
    const btVector3 arm = ToBt(worldPoint - worldCenterOfMass());
    switch (mode) {
        case PushKind::Force: b.applyForce(ToBt(force), arm); break;
        case PushKind::Acceleration: b.applyForce(ToBt(force * mass_), arm); break;
        case PushKind::Impulse: b.applyImpulse(ToBt(force), arm); break;
        case PushKind::SpeedChange: b.applyImpulse(ToBt(force * mass_), arm); break;
    }
}

void Body3D::Twist(const vec3& torque, PushKind mode) {
    if (kinematic_) return;
    BulletBody& b = *state_->body;
    b.activate();
    switch (mode) {
        case PushKind::Force: b.applyTorque(ToBt(torque)); break;
        case PushKind::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
        case PushKind::Acceleration:
            // No torque is given to Bullet here; the amounts add up in the state, in radians, and
            // a Teleport that clears velocities drops them.
            state_->pendingAngularAcceleration += ToBt(torque * maths::kDeg2Rad);
            break;
        case PushKind::SpeedChange:
            // setAngularVelocity does not apply the angular factor, so it is multiplied in here to
            // keep locked axes from gaining spin.
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque * maths::kDeg2Rad) * b.getAngularFactor());
            break;
    }
}

void Body3D::TwistLocal(const vec3& torque, PushKind mode) { Twist(rotation() * torque, mode); }

// --- Moves ---------------------------------------------------------------------------------------

void Body3D::GlideTo(const vec3& p) { state_->movePosition = p; }

// Normalized because a quaternion of another length is not a pure rotation. A later call replaces
// the earlier target.
void Body3D::TurnTo(const quat& r) { state_->moveRotation = glm::normalize(r); }

void Body3D::Teleport(const vec3& p, const quat& r, bool clearVelocities) {
    State& s = *state_;
    BulletBody& b = *s.body;
    // Goes from object pose to centre-of-mass pose: at (0, 5, 0), turned 90 degrees about z, a
    // local centre of (1, 0, 0) puts the body at (0, 6, 0).
    const btTransform pose = physics3d::Pose(p, glm::normalize(r)) *
                             btTransform(btQuaternion::getIdentity(), ToBt(centerOfMass_));
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    // An earlier GlideTo or TurnTo target must not outlive the jump.
    s.movePosition.reset();
    s.moveRotation.reset();
    if (clearVelocities) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // Forces gathered since the last step would otherwise give the body new speed right after
        // its velocities were cleared.
        b.clearForces();
        s.pendingAngularAcceleration.setZero();
    }
    b.activate();
    transform()->SetPosition(p);
    transform()->SetRotation(r);
    // Taken after both transform writes, so that the getters do not mistake them for a newer pose
    // still waiting for the step.
    s.seenVersion = transform()->version();
    if (s.registered) world_->BodyTeleported(*this);
}

bool Body3D::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

// The true argument lets the call through for kinematic bodies, which activate() otherwise skips.
void Body3D::WakeUp() { state_->body->activate(true); }

}  // namespace engine
