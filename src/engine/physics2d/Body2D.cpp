/*
 * Couples a game object's transform to a Box2D body. Settings and velocities are kept in members
 * and passed to the body while there is one, so they survive OnDisabled, and CreateBody can build
 * a new body from them. For a step, SyncIn takes transform changes into the body, BeforeStep
 * applies the gathered forces and any glide target, and AfterStep writes the result back to the
 * transform. seenVersion_ links the two ends: it lets SyncIn tell an outside change from what
 * AfterStep wrote itself.
 */
#include "engine/physics2d/Body2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics2d/Box2DBridge.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

using namespace physics2d_detail;

namespace {

b2BodyType ToB2(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Negative values become 0, while NaN and infinity become the fallback: SetAngularDrag turns -2
// into 0 but NaN into 0.05.
float NonNegative(float v, float fallback) { return std::isfinite(v) ? std::max(v, 0.0f) : fallback; }

}  // namespace

bool Body2D::Finite(const vec2& v, const char* what) const {
    if (physics2d_detail::Finite(v)) return true;
    log().Warning(std::string("Body2D on \"") + object()->name() + "\": " + what +
                  " is not a finite number; ignored.");
    return false;
}

// --- Settings ------------------------------------------------------------------------------

void Body2D::SetBodyType(BodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // Outlines are cut differently for moving and still bodies.
    world_->ReattachShapes(object());
    // Box2D works the mass out again from density when the type or the fixtures change, so a
    // chosen mass has to be applied anew; ApplyMass clears the flag.
    massDirty_ = true;
}

// With automatic mass Box2D's own figure is returned, which is 0 for a static or kinematic body.
float Body2D::mass() const { return body_ && autoMass_ ? body_->GetMass() : mass_; }

void Body2D::SetMass(float kilograms) {
    // Zero has to be refused too, because Push divides by mass_ when there is no body.
    if (!std::isfinite(kilograms) || kilograms <= 0.0f) {
        log().Warning("Body2D on \"" + object()->name() + "\": mass must be above 0; kept at " +
                      std::to_string(mass_) + ".");
        return;
    }
    mass_ = kilograms;
    autoMass_ = false;
    massDirty_ = true;
    if (body_) ApplyMass();
}

void Body2D::SetMassFromShapes(bool autoMass) {
    // mass_ is left as it is, so switching automatic mass off again returns to the last value set.
    autoMass_ = autoMass;
    massDirty_ = true;
    if (body_) ApplyMass();
}

void Body2D::SetGravityFactor(float scale) {
    gravityFactor_ = std::isfinite(scale) ? scale : 1.0f;
    if (body_) {
        body_->SetGravityScale(gravityFactor_);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
        // where it is.
        body_->SetAwake(true);
    }
}

void Body2D::SetLinearDrag(float drag) {
    linearDrag_ = NonNegative(drag, 0.0f);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Body2D::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag, 0.05f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Body2D::SetTurnLock(bool freeze) {
    turnLock_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);  // resets the mass data
        ApplyMass();
    }
}

void Body2D::SetContinuousCollision(bool continuous) {
    continuous_ = continuous;
    if (body_) body_->SetBullet(continuous);
}

// While a body exists its own velocity counts, since stepping changes that and not velocity_.
vec2 Body2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Body2D::SetVelocity(const vec2& velocity) {
    if (!Finite(velocity, "velocity")) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Body2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * maths::kRad2Deg;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    // Stored in radians per second as Box2D wants it; only the public methods speak in degrees.
    angularVelocity_ = degreesPerSecond * maths::kDeg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

vec2 Body2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    const vec3 p = transform()->position();
    return {p.x, p.y};
}

float Body2D::rotation() const {
    return (body_ ? body_->GetAngle() : AngleAboutZ(transform()->rotation())) * maths::kRad2Deg;
}

// Forces add up until BeforeStep applies them: (3, 0) and (0, 4) act as one (3, 4). Impulses act
// at once, and without a body the velocity change is worked out here: an impulse of 6 on a mass of
// 2 adds 3.
void Body2D::Push(const vec2& force, PushKind2D mode) {
    if (!Finite(force, "force") || (force.x == 0.0f && force.y == 0.0f)) return;
    if (mode == PushKind2D::Force) {
        force_ += force;
        return;
    }
    if (body_)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else if (bodyType_ == BodyType2D::Dynamic)
        velocity_ += force / mass_;
}

void Body2D::Twist(float torque, PushKind2D mode) {
    if (!std::isfinite(torque) || torque == 0.0f) return;
    if (mode == PushKind2D::Force) {
        torque_ += torque;
        return;
    }
    // Without a body there is no inertia to turn the impulse into a spin, so it is dropped.
    if (body_) body_->ApplyAngularImpulse(torque, true);
}

void Body2D::GlideTo(const vec2& position) {
    // Only stores the target; a second call before the next step replaces the first.
    if (Finite(position, "target position")) moveTarget_ = position;
}

bool Body2D::IsSleeping() const { return body_ ? !body_->IsAwake() : false; }

void Body2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Body2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Body2D::SetAllowSleep(bool allow) {
    allowSleep_ = allow;
    if (body_) body_->SetSleepingAllowed(allow);
}

// --- Life of the body ----------------------------------------------------------------------

void Body2D::OnEnabled() {
    world_ = &Physics2DWorld::Of(runtime());
    // The body has to exist before the shapes are attached again, so that they can go onto it.
    CreateBody();
    world_->Register(this);
    world_->ReattachShapes(object());
}

void Body2D::OnDisabled() {
    if (!world_) return;
    // Keep the motion for a later enabling, as a paused body would.
    if (body_) {
        velocity_ = FromB2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity();
    }
    DestroyBody();
    world_->Unregister(this);
    world_->ReattachShapes(object());
}

void Body2D::CreateBody() {
    if (body_) return;
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    const vec3 p = transform()->position();
    def.position = ToB2(vec2(p.x, p.y));
    if (!physics2d_detail::Finite(vec2(p.x, p.y))) {
        log().Warning("Body2D on \"" + object()->name() + "\": position is not finite; placed at the origin.");
        def.position.SetZero();
    }
    def.angle = AngleAboutZ(transform()->rotation());
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityFactor_;
    def.fixedRotation = turnLock_;
    def.bullet = continuous_;
    def.allowSleep = allowSleep_;
    body_ = world_->box2d().CreateBody(&def);
    // The body was just built from this transform, so SyncIn need not place it again.
    seenVersion_ = transform()->version();
    massDirty_ = true;
}

void Body2D::DestroyBody() {
    if (!body_) return;
    // Box2D frees the fixtures along with their body, so the world has to let go of them first.
    world_->ForgetShapesOn(body_);
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
}

void Body2D::ApplyMass() {
    massDirty_ = false;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();  // from the colliders' density
    if (autoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0.0f && body_->GetFixtureList()) {
        // If the shapes give mass 2 and inertia 4 and mass_ is 10, k is 5 and the inertia becomes
        // 20. Without fixtures there is nothing to scale; the inertia is then 0 and torque does
        // not turn the body.
        const float k = mass_ / md.mass;  // inertia about the origin scales with the mass
        md.I *= k;
    } else {
        md.I = 0.0f;
        md.center.SetZero();
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

// --- Steps ---------------------------------------------------------------------------------

void Body2D::SyncIn() {
    if (!body_) return;
    const unsigned v = transform()->version();
    if (v == seenVersion_) return;
    // Noted before the check below, so a position that is not finite is warned about once per
    // change and not at each step.
    seenVersion_ = v;
    const vec3 p = transform()->position();
    if (!Finite(vec2(p.x, p.y), "position")) return;
    body_->SetTransform(ToB2(vec2(p.x, p.y)), AngleAboutZ(transform()->rotation()));
    body_->SetAwake(true);
    // Moving a body by SetTransform wakes nothing, so bodies asleep against it would hang in place
    // after their support had gone.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void Body2D::BeforeStep(float dt) {
    if (!body_) return;
    if (force_ != vec2(0.0f)) body_->ApplyForceToCenter(ToB2(force_), true);
    if (torque_ != 0.0f) body_->ApplyTorque(torque_, true);
    force_ = vec2(0.0f);
    torque_ = 0.0f;
    // Velocity does not move a static body, so it is put straight at the target.
    if (moveTarget_ && body_->GetType() == b2_staticBody) {
        body_->SetTransform(ToB2(*moveTarget_), body_->GetAngle());
        moveTarget_.reset();
    }
    if (moveTarget_) {
        // The glide is a velocity that covers the distance in one step: from x = 1 to 1.5 with dt
        // = 0.02 it is 25. dt must not be 0 here. AfterStep puts the saved velocity back, so the
        // glide leaves no speed behind.
        moveKeepVelocity_ = FromB2(body_->GetLinearVelocity());
        body_->SetLinearVelocity(ToB2((*moveTarget_ - FromB2(body_->GetPosition())) / dt));
        body_->SetAwake(true);
    }
}

void Body2D::AfterStep() {
    if (!body_) return;
    if (moveTarget_) {
        body_->SetLinearVelocity(ToB2(moveKeepVelocity_));
        moveTarget_.reset();
    }
    if (body_->GetType() == b2_staticBody) return;
    Transform& t = *transform();
    const vec2 now = FromB2(body_->GetPosition());
    const vec3 p = t.position();
    const float angle = body_->GetAngle();
    const float before = AngleAboutZ(t.rotation());
    // Written only on a difference, so a resting body does not raise the transform's version; z is
    // kept, as the simulation knows only x and y.
    if (now.x != p.x || now.y != p.y) t.SetPosition(vec3(now.x, now.y, p.z));
    // Adds only the change in angle about z, which keeps a tilt about the other axes. The small
    // threshold, in degrees, stops rounding in the angle conversion from rewriting the rotation at
    // each step.
    if (std::abs(maths::DeltaAngle(before * maths::kRad2Deg, angle * maths::kRad2Deg)) > 1e-4f)
        t.SetRotation(glm::angleAxis(angle - before, vec3(0, 0, 1)) * t.rotation());
    // Has to come after the writes above; otherwise SyncIn would take them for an outside change,
    // and place and wake the body again.
    seenVersion_ = t.version();
}

}  // namespace engine
