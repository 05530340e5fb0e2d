/*
 * Turns the driver's intent into forces on the rigid body, then shows the result through wheel
 * meshes and sounds. A physics step clamps the intent, then casts the wheel rays, which store the
 * grounded count, distances and normals; drive, steering and righting read these and so must run
 * after them. The frame update reads the same fields to pose the wheels and set the sounds, and it
 * starts a respawn on request or when the car lies over or falls. While a respawn runs, its flag
 * makes the pedals hold the car and the steering ask for no turn. Pausing makes the body
 * kinematic, so physics steps are skipped and the last readings stay.
 */
#include "platform/racingkit/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/RaceLinks.h"

namespace platform {

using engine::vec3;
namespace maths = engine::maths;

namespace {

constexpr float kGravity = 9.81f;  // world units per second squared
// With a top speed of 0 the fade span would be 0 too, and the fade would divide by it.
constexpr float kMinSpan = 0.1f;   // floor under the speed spans the drive fades over, wu/s

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------

void VehicleController::OnCreate() {
    body_ = object()->GetComponent<engine::Body3D>();
    if (auto* rb = body_.get()) {
        rb->SetMass(tuning.mass);
        rb->SetCenterOfMass(tuning.centerOfMass);
        rb->SetAngularDrag(tuning.angularDrag);
    } else {
        // Without a body the car stays inert: the physics step returns at once and the forward
        // speed reads 0.
        log().Warning("Zandrel : " + object()->name() + " needs a rigid body to drive");
    }
    // The wheels never stand on the car itself.
    if (groundLayers == engine::kAllLayers)
        groundLayers = engine::Physics3DWorld::kDefaultRaycastLayers & ~engine::Layers::Bit(object()->layer());
    // Holds the car from the start when the race uses a countdown; if no race host is found the
    // flag keeps its value.
    if (auto* host = runtime().Find("Game_Manager"))
        if (auto* race = host->GetComponent<RaceHost>()) b_CountdownActivate = race->b_UseCountdown;
    // Until the first physics step the wheels are drawn as if airborne, hanging at full travel.
    wheelDistance_.fill(tuning.suspensionLength + tuning.wheelRadius);
}

void VehicleController::OnFirstFrame() {
    path_ = object()->GetComponent<PathFollower>();
    driver_ = object()->GetComponent<ComputerDriver>();
    // Taking the counter's present value keeps OnFrame from seeing a new lap on its first
    // comparison.
    lastLap_ = path_ ? path_->iLapCounter : 1;
    if (auto* s = engineSound.get(); s && s->isLiveAndEnabled()) {
        s->loop = true;
        s->Play();
    }
}

void VehicleController::OnDisabled() {
    for (auto* s : {engineSound.get(), skidSound.get()})
        if (s) s->Stop();
}

// --- Readings ----------------------------------------------------------------------------------

float VehicleController::localForwardSpeed() const {
    const auto* rb = body_.get();
    return rb ? rb->localVelocity().z : 0.0f;
}

float VehicleController::topSpeed() const {
    // The offsets are summed before they scale the speed, not compounded: 32 with offsets 0.1 and
    // -0.05 gives 32 * 1.05 = 33.6. Offsets totalling below -1 would make it negative, hence the
    // floor at 0.
    const float share = 1.0f + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
    return std::max(0.0f, tuning.maxSpeed * share);
}

// --- Pause and respawn -------------------------------------------------------------------------

void VehicleController::Pause() {
    auto* rb = body_.get();
    paused_ = !paused_;
    if (paused_) {
        if (rb) {
            // Speeds and the kinematic flag are read before the body is made kinematic, so that
            // resuming can put back the state from before the pause.
            pausedVelocity_ = rb->velocity();
            pausedAngular_ = rb->angularVelocity();
            pausedKinematic_ = rb->kinematic();
            rb->SetKinematic(true);
        }
        for (auto* s : {engineSound.get(), skidSound.get(), impactSound.get()})
            if (s) s->Pause();
    } else {
        if (rb) {
            rb->SetKinematic(pausedKinematic_);
            // A body that was already kinematic before the pause stays so and gets no speeds back.
            if (!pausedKinematic_) {
                rb->SetVelocity(pausedVelocity_);
                rb->SetAngularVelocity(pausedAngular_);
            }
        }
        for (auto* s : {engineSound.get(), skidSound.get(), impactSound.get()})
            if (s) s->Resume();
    }
}

bool VehicleController::Respawn() {
    if (raceIsFinished || b_CountdownActivate || respawning_) return false;
    // Checked before the flag is set: a refusal after that would leave respawning_ true with no
    // routine to clear it, and the car would be held for good.
    if (!object()->liveInTree()) return false;
    respawning_ = true;
    StartRoutine(RespawnRoutine());
    return true;
}

engine::Routine VehicleController::RespawnRoutine() {
    ++respawns_;
    auto* rb = body_.get();
    // Ride height: from the origin down to the ground with the springs at rest.
    float mountY = 0.0f;
    if (!RayCastWheels.empty() && RayCastWheels[0]) mountY = RayCastWheels[0]->transform()->localPosition().y;
    // The mount's local height is subtracted because the ray starts there and not at the origin.
    // With 0.42 travel, 0.34 radius and a mount 0.1 above the origin, the origin sits 0.66 over
    // the ground.
    const float rideHeight = tuning.suspensionLength + tuning.wheelRadius - mountY;
    vec3 position;
    engine::quat rotation;
    // Cars of different slots come back side by side rather than into each other.
    const float lane = (static_cast<float>(playerNumber) - 2.5f) * 1.6f;
    // Slots 1 to 4 give lanes of -2.4, -0.8, 0.8 and 2.4. The extra 0.1 of height lets the car
    // settle onto its springs instead of starting in the road.
    if (path_ && path_->RespawnPose(respawnBack, lane, position, rotation)) {
        position += vec3(0.0f, rideHeight + 0.1f, 0.0f);
    } else {
        // No path: back on the wheels where it stands.
        position = transform()->position() + vec3(0.0f, 1.0f, 0.0f);
        const vec3 f = transform()->forward();
        // Only the level part of the heading is kept, which sets the car upright. A car pointing
        // straight up or down has no such part, so it faces +z.
        rotation = maths::LookRotation(glm::length(vec3(f.x, 0, f.z)) > 1e-3f ? vec3(f.x, 0, f.z) : vec3(0, 0, 1));
    }
    if (rb) rb->Teleport(position, rotation, true);
    else transform()->SetPose(position, rotation);
    // Comes after the move, so that the follower works from the new place.
    if (auto* p = path_.get()) p->Resync();
    flippedSeconds_ = 0.0f;
    float held = 0.0f;
    while (held < respawnHoldSeconds) {
        co_await engine::NextFrame();
        // Paused frames don't count, so a pause can't use up the hold.
        if (!paused_) held += time().frameSeconds;
    }
    respawning_ = false;
    if (auto* d = driver_.get(); d && d->enabled()) d->F_RandomCarValues();
}

// --- Each frame ------------------------------------------------------------------------------

void VehicleController::OnFrame() {
    const float dt = time().frameSeconds;
    // A request is taken even while paused, as the on-screen button's always was; the player
    // driver asks nothing from the keys then.
    if (intent.respawn) {
        intent.respawn = false;
        Respawn();
    }
    if (!paused_) {
        // Upside down or fallen off the world: back onto the track.
        if (transform()->up().y < tuning.flippedUp && grounded_ < 2) flippedSeconds_ += dt;
        else flippedSeconds_ = 0.0f;
        // An up height of 0.3 means a tilt of about 73 degrees. The time must build up without a
        // break, and it restarts even if Respawn refuses; the fall test has no timer and asks
        // again each frame.
        if (flippedSeconds_ > tuning.flippedRespawnSeconds || transform()->position().y < tuning.fallRespawnHeight) {
            flippedSeconds_ = 0.0f;
            Respawn();
        }
        if (auto* p = path_.get(); p && p->iLapCounter != lastLap_) {
            lastLap_ = p->iLapCounter;
            // A new lap gives a computer-driven car a fresh roll; a disabled driver component is
            // left alone.
            if (auto* d = driver_.get(); d && d->enabled()) d->F_RandomCarValues();
        }
    }
    UpdateWheelVisuals(dt);
    UpdateSounds();
}

// --- Physics ---------------------------------------------------------------------------------

void VehicleController::OnPhysicsStep() {
    auto* rb = body_.get();
    if (paused_ || !rb || rb->kinematic()) return;
    const float dt = time().stepSeconds;
    // The order matters: the intent is clamped before use, and Suspension refreshes the grounded
    // count and normals that the three calls after it depend on.
    TakeIntent();
    Suspension();
    Drive(dt);
    Steer(dt);
    KeepUpright();
}

void VehicleController::TakeIntent() {
    throttle_ = maths::Clamp01(intent.throttle);
    brake_ = maths::Clamp01(intent.brake);
    steer_ = maths::Clamp(intent.steer, -1.0f, 1.0f);
}

void VehicleController::Suspension() {
    auto* rb = body_.get();
    auto& world = engine::Physics3DWorld::Of(runtime());
    const vec3 up = transform()->up();
    const float rayLength = tuning.suspensionLength + tuning.wheelRadius;
    const float cornerMass = rb->mass() * 0.25f;
    const float omega = 2.0f * maths::kPi * tuning.springFrequency;
    // Stiffness comes from the wanted frequency, so ride behaviour stays the same when the mass
    // changes. At 150 kg a corner carries 37.5 kg and 2.4 Hz gives omega 15.1, so k is about 8530
    // N per unit and c about 620.
    const float k = cornerMass * omega * omega;
    const float c = 2.0f * tuning.springDamping * std::sqrt(k * cornerMass);
    const float bumpStop = tuning.bumpStopStart * tuning.suspensionLength;
    grounded_ = 0;
    const std::size_t wheels = std::min<std::size_t>(4, RayCastWheels.size());
    for (std::size_t i = 0; i < wheels; ++i) {
        // Reset before the early exits, so a missing mount or a ray without a hit counts as an
        // airborne wheel at full travel.
        wheelGrounded_[i] = false;
        wheelDistance_[i] = rayLength;
        auto* mount = RayCastWheels[i].get();
        if (!mount) continue;
        const vec3 origin = mount->transform()->position();
        const auto hit = world.Raycast(origin, -up, rayLength, groundLayers);
        if (!hit) continue;
        wheelGrounded_[i] = true;
        wheelDistance_[i] = hit->distance;
        wheelNormal_[i] = hit->normal;
        ++grounded_;
        // Zero when the wheel just touches and growing as the car sinks. With a 0.76 ray and a hit
        // at 0.36 it is 0.4, which is 0.064 past the stop at 0.336, so the stiffer rate is added
        // for that part only.
        const float compression = rayLength - hit->distance;
        const float closing = -glm::dot(rb->VelocityAt(origin), up);  // towards the ground
        const float bump = compression > bumpStop ? (compression - bumpStop) * k * tuning.bumpStopStiffness : 0.0f;
        // Damping works both ways, but the sum is held at 0 or above: a rebounding wheel must not
        // pull the car down to the road.
        const float force = std::max(0.0f, compression * k + bump + closing * c);
        rb->PushAt(up * force, origin);
    }
}

void VehicleController::Drive(float dt) {
    auto* rb = body_.get();
    const float mass = rb->mass();
    const vec3 local = rb->localVelocity();
    const float vz = local.z;
    const vec3 forward = transform()->forward();
    const vec3 right = transform()->right();
    const vec3 up = transform()->up();
    const float groundShare = static_cast<float>(grounded_) / 4.0f;
    // In the air there is no drive, grip or downforce, and zero slip silences the skid sound.
    if (grounded_ == 0) {
        slip_ = 0.0f;
        return;
    }
    // Wheels 2 and 3 are the rear pair; one of them off the ground halves the drive.
    const int rearGrounded = (wheelGrounded_[2] ? 1 : 0) + (wheelGrounded_[3] ? 1 : 0);
    const float rearShare = static_cast<float>(rearGrounded) / 2.0f;
    // The drive pushes at the rear axle, at the height of the centre of mass so that it does
    // not lift the nose.
    vec3 rearAxle = rb->worldCenterOfMass();
    if (RayCastWheels.size() >= 4 && RayCastWheels[2] && RayCastWheels[3]) {
        const vec3 mid = (RayCastWheels[2]->transform()->position() + RayCastWheels[3]->transform()->position()) * 0.5f;
        // Moves the axle's midpoint along the car's up axis to the height of the centre of mass.
        // Without all four mounts the push acts at the centre of mass itself.
        rearAxle = mid + up * glm::dot(rb->worldCenterOfMass() - mid, up);
    }

    // Brakes never push a car the other way.
    float longitudinal = Pedals(vz, dt, rearShare, forward, rearAxle);
    if (longitudinal != 0.0f) {
        // The slowing that would bring the car to rest in exactly one step. At 0.3 wu/s and a 0.02
        // s step it is 15, so a brake of 22 is cut to 15; the floor on dt avoids dividing by zero.
        const float limit = std::abs(vz) / std::max(dt, 1e-4f);
        longitudinal = maths::Clamp(longitudinal, -limit, limit) * groundShare;
        rb->Push(forward * (longitudinal * mass));
    }

    // Sideways grip: the tyres take away most of the sideways speed, up to what they can hold;
    // past that the car slides.
    const float load = 1.0f + tuning.downforce * vz * vz;
    // With the default tuning and all wheels down, a slow car reaches the limit at 24 / 9, about
    // 2.7 wu/s sideways. At 32 wu/s the load is 1.61, which raises that to about 4.3.
    const float maxGrip = tuning.maxGripAcceleration * groundShare * load;
    const float wanted = -local.x * tuning.grip;
    const float removable = std::abs(local.x) / std::max(dt, 1e-4f);
    // The inner clamp keeps one step from reversing the sideways motion; the outer one is what
    // lets the car slide.
    const float lateral = maths::Clamp(maths::Clamp(wanted, -removable, removable), -maxGrip, maxGrip);
    rb->Push(right * (lateral * mass));
    slip_ = std::abs(local.x);
    // Downforce presses the car onto the road at speed.
    rb->Push(-up * (mass * kGravity * tuning.downforce * vz * vz * groundShare));
}

// Pushes the drive at the rear axle and returns the slowing along forward (wu/s², from the
// brakes, rolling resistance and holds) that the caller applies.
float VehicleController::Pedals(float vz, float dt, float rearShare, const vec3& forward, const vec3& rearAxle) {
    const VehicleTuning& t = tuning;
    // Tested before the pedals, so throttle does nothing while the car is held. A car too fast to
    // stop in one step slows by holdDeceleration instead.
    if (b_CountdownActivate || respawning_) {
        // Wheels locked: stand still.
        return maths::Clamp(-vz / std::max(dt, 1e-4f), -t.holdDeceleration, t.holdDeceleration);
    }
    // Overrides the pedals as well. The defaults give 22 * 0.3 = 6.6 wu/s², fading in proportion
    // below 1 wu/s so that the car eases to a stop.
    if (intent.rollOut) return -maths::Clamp(vz / t.rollOutFadeSpeed, -1.0f, 1.0f) * t.brakeDeceleration * t.rollOutBrakeShare;
    float longitudinal = 0.0f;
    float drive = 0.0f;  // newtons along forward at the rear axle
    const float top = topSpeed();
    if (throttle_ > 0.0f) {
        if (vz < -t.pedalSwitchSpeed) {
            longitudinal += t.brakeDeceleration * throttle_;
        } else {
            // Full force until near the top speed, then fading to none: with top 32 the span is
            // 4.8, so 29.6 wu/s gets half.
            const float fade = maths::Clamp01((top - vz) / std::max(t.driveFadeShare * top, kMinSpan));
            drive += Force * throttle_ * fade * rearShare;
        }
    }
    if (brake_ > 0.0f) {
        if (vz > t.pedalSwitchSpeed) {
            longitudinal -= t.brakeDeceleration * brake_;
        } else {
            // A standing or slow car backs up.
            const float fade = maths::Clamp01((t.reverseSpeed + vz) / std::max(t.reverseFadeShare * t.reverseSpeed, kMinSpan));
            // Both pedals can act together: at a standstill, full throttle and brake give 1500 -
            // 900 = 600 N forward.
            drive -= Force * t.reverseForceShare * brake_ * fade * rearShare;
        }
    }
    if (throttle_ == 0.0f && brake_ == 0.0f) {
        // Rolling resistance; a car at walking pace stops and stays put, even on a slope.
        longitudinal -= std::abs(vz) > t.coastStopSpeed ? maths::Sign(vz) * t.coastDeceleration : vz / std::max(dt, 1e-4f);
    }
    // The drive has faded out by here, so this brings down a car that a slope or a lowered offset
    // left too fast: 2 wu/s over costs 3 wu/s².
    if (vz > top && top > 0.0f) longitudinal -= (vz - top) * t.overSpeedDrag;
    if (drive != 0.0f) body_->PushAt(forward * drive, rearAxle);
    return longitudinal;
}

void VehicleController::Steer(float dt) {
    auto* rb = body_.get();
    // With fewer than two wheels down the yaw rate is left alone, so a jumping car keeps the turn
    // it had.
    if (grounded_ < 2) return;
    const float vz = rb->localVelocity().z;
    const float top = std::max(topSpeed(), 1.0f);
    const float speed = std::abs(vz);
    float wanted = 0.0f;  // degrees per second about the car's up axis
    if (!b_CountdownActivate && !respawning_) {
        const float rate = intent.turnRate + offsetRotationForMobile;
        // The first factor keeps a standing car from turning on the spot; the second calms
        // steering at speed. At 3.5 wu/s they give 0.5 * 0.97, at 32 they give 1 * 0.7.
        const float factor = maths::Clamp01(speed / std::max(tuning.steerFullSpeed, 0.1f)) *
                             maths::LerpClamped(1.0f, tuning.highSpeedSteer, speed / top);
        const float direction = vz >= -tuning.reverseSteerSpeed ? 1.0f : -1.0f;  // backing up turns the other way
        wanted = maths::Clamp(steer_ * rate * factor * direction, -tuning.maxYawRate, tuning.maxYawRate);
    }
    const vec3 up = transform()->up();
    vec3 w = rb->angularVelocity();
    const float yaw = glm::dot(w, up);
    const float next = maths::MoveTowards(yaw, wanted, tuning.yawResponse * dt);
    // Only the part about the up axis changes; roll and pitch stay with the springs and
    // KeepUpright.
    w += up * (next - yaw);
    rb->SetAngularVelocity(w);
}

void VehicleController::KeepUpright() {
    auto* rb = body_.get();
    const vec3 up = transform()->up();
    vec3 target(0.0f, 1.0f, 0.0f);
    if (grounded_ > 0) {
        vec3 sum(0.0f);
        for (std::size_t i = 0; i < 4; ++i)
            if (wheelGrounded_[i]) sum += wheelNormal_[i];
        // The target is the mean of the touched normals, so the car leans with a banked road. With
        // no wheel down, or normals that cancel out, it is world up.
        if (glm::length(sum) > 1e-3f) target = glm::normalize(sum);
    }
    const vec3 axis = glm::cross(up, target);
    const float s = glm::length(axis);
    const vec3 w = rb->angularVelocity();
    // Yaw is taken out so that the damping below doesn't work against Steer.
    const vec3 tilt = w - up * glm::dot(w, up);  // roll and pitch rates, degrees per second
    // With all wheels down the springs do the work; with fewer the car is pulled upright.
    const bool wheelsDown = grounded_ == 4;
    const float strength = tuning.uprightStrength * (wheelsDown ? tuning.wheelsDownUprightShare : 1.0f);
    vec3 accel = -tilt * (wheelsDown ? tuning.wheelsDownTiltDamping : tuning.tiltDamping);
    // Nearly parallel axes give no usable turning direction and would divide by almost zero, so
    // only the damping acts.
    if (s > 1e-4f) {
        const float angle = std::asin(std::min(1.0f, s)) * maths::kRad2Deg + (glm::dot(up, target) < 0.0f ? 90.0f : 0.0f);
        accel += (axis / s) * (angle * strength);
    }
    rb->Twist(accel, engine::PushKind::Acceleration);
}

// --- Looks and sounds ------------------------------------------------------------------------

void VehicleController::UpdateWheelVisuals(float dt) {
    const float vz = localForwardSpeed();
    const std::size_t n = std::min({wheelVisuals.size(), RayCastWheels.size(), std::size_t{4}});
    for (std::size_t i = 0; i < n; ++i) {
        auto* wheel = wheelVisuals[i].get();
        auto* mount = RayCastWheels[i].get();
        if (!wheel || !mount) continue;
        // The remainder keeps the angle small over a long race, and the spin stands still during a
        // pause.
        if (!paused_) wheelSpin_[i] = std::fmod(wheelSpin_[i] + vz / tuning.wheelRadius * maths::kRad2Deg * dt, 360.0f);
        vec3 p = mount->transform()->localPosition();
        // The hit distance reaches the ground, so the radius is taken off to find the hub. An
        // airborne wheel hangs 0.76 - 0.34 = 0.42 below its mount; a hit nearer than the radius
        // leaves it at the mount.
        p.y -= std::max(0.0f, wheelDistance_[i] - tuning.wheelRadius);
        wheel->transform()->SetLocalPosition(p);
        const float lock = i < 2 ? steer_ * tuning.frontWheelLock : 0.0f;
        wheel->transform()->SetLocalAngles({wheelSpin_[i], lock, 0.0f});
    }
}

void VehicleController::UpdateSounds() {
    // Leaves the sources that Pause silenced untouched until it resumes them.
    if (paused_) return;
    const float top = std::max(topSpeed(), 1.0f);
    const float speedShare = maths::Clamp(std::abs(localForwardSpeed()) / top, 0.0f, 1.2f);
    if (auto* s = engineSound.get()) {
        // Runs from 0.55 at idle to 1.85 at top speed on full throttle; the cap of 1.2 on the
        // speed share limits the rise when overspeeding.
        s->pitch = 0.55f + 1.15f * speedShare + 0.15f * throttle_;
        s->volume = 0.3f + 0.25f * throttle_ + 0.15f * speedShare;
    }
    if (auto* s = skidSound.get(); s && s->isLiveAndEnabled()) {
        // Silent up to 3 wu/s of sideways speed and full at 9. Playback starts just above 3.3,
        // where the loudness passes 0.05.
        const float loud = grounded_ >= 2 ? maths::Clamp01((slip_ - 3.0f) / 6.0f) : 0.0f;
        s->volume = 0.6f * loud;
        if (loud > 0.05f && !s->isPlaying()) {
            s->loop = true;
            s->Play();
        } else if (loud <= 0.05f && s->isPlaying()) {
            s->Stop();
        }
    }
}

void VehicleController::OnContact(const engine::Contact3D& contact) {
    // Light touches make no sound; at 4 wu/s the volume is about 0.27, and from 15 it is full.
    if (contact.relativeSpeed < 4.0f) return;
    if (auto* s = impactSound.get(); s && s->isLiveAndEnabled() && s->clip)
        s->PlayOnce(s->clip, maths::Clamp(contact.relativeSpeed / 15.0f, 0.2f, 1.0f));
}

}  // namespace platform
