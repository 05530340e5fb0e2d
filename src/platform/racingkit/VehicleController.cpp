#include "platform/racingkit/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/RaceLinks.h"

namespace platform {

using engine::vec3;
namespace maths = engine::maths;

namespace {

constexpr float kPadDeadZone = 0.15f;      // stick and trigger travel that reads as nothing
constexpr float kKeySteerIn = 5.0f;        // keyboard steering: full lock in 0.2 s
constexpr float kKeySteerOut = 8.0f;       // and back to straight in 0.125 s
constexpr float kMaxYawRate = 220.0f;      // degrees per second, whatever the driver asks
constexpr float kFrontWheelLock = 24.0f;   // degrees the front wheels show at full steering
constexpr float kFlippedRespawnSeconds = 2.5f;
constexpr float kFallRespawnHeight = -60.0f;  // world height below which a car has left the track

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------

void VehicleController::OnCreate() {
    body_ = object()->GetComponent<engine::Body3D>();
    if (auto* rb = body_.get()) {
        rb->SetMass(tuning.mass);
        rb->SetCenterOfMass(tuning.centerOfMass);
        rb->SetAngularDrag(0.5f);
    } else {
        log().Warning("Zandrel : " + object()->name() + " needs a rigid body to drive");
    }
    // The wheels never stand on the car itself.
    if (groundLayers == engine::kAllLayers)
        groundLayers = engine::Physics3DWorld::kDefaultRaycastLayers & ~engine::Layers::Bit(object()->layer());
    if (auto* host = runtime().Find("Game_Manager"))
        if (auto* race = host->GetComponent<RaceHost>()) b_CountdownActivate = race->b_UseCountdown;
    wheelDistance_.fill(tuning.suspensionLength + tuning.wheelRadius);
}

void VehicleController::OnFirstFrame() {
    path_ = object()->GetComponent<PathFollower>();
    driver_ = object()->GetComponent<ComputerDriver>();
    b_AutoAcceleration = driver_ && driver_->enabled();
    lastLap_ = path_ ? path_->iLapCounter : 1;
    if (b_InitInputWhenGameStart) RefreshBindings();
    if (auto* s = engineSound.get(); s && s->isLiveAndEnabled()) {
        s->loop = true;
        s->Play();
    }
}

void VehicleController::OnDisabled() {
    for (auto* s : {engineSound.get(), skidSound.get()})
        if (s) s->Stop();
}

void VehicleController::RefreshBindings() {
    auto& s = settings();
    const int n = playerNumber;
    auto pad = [&](BindingAction a) { return ReadBinding(s, n, BindingDevice::Pad, a); };
    auto key = [&](BindingAction a) { return BindingToKey(ReadBinding(s, n, BindingDevice::Desktop, a)); };
    bindings.padLeft = pad(BindingAction::Left);
    bindings.padRight = pad(BindingAction::Right);
    bindings.padAcceleration = pad(BindingAction::Acceleration);
    bindings.padBreak = pad(BindingAction::Break);
    bindings.padRespawn = pad(BindingAction::Respawn);
    bindings.keyLeft = key(BindingAction::Left);
    bindings.keyRight = key(BindingAction::Right);
    bindings.keyAcceleration = key(BindingAction::Acceleration);
    bindings.keyBreak = key(BindingAction::Break);
    bindings.keyRespawn = key(BindingAction::Respawn);
    if (n == 1)
        if (auto* group = runtime().Find("Canvas_MobileButtons"))
            if (auto* host = group->GetComponent<MobileButtonsHost>()) host->F_InitMobileButtons(object());
}

// --- Button flags ------------------------------------------------------------------------------

void VehicleController::PressLeft() { b_btn_Left = true; b_btn_Right = false; }
void VehicleController::ReleaseLeft() { b_btn_Left = false; }
void VehicleController::PressRight() { b_btn_Right = true; b_btn_Left = false; }
void VehicleController::ReleaseRight() { b_btn_Right = false; }
void VehicleController::PressAccelerate() { b_btn_Acce = true; b_btn_Break = false; }
void VehicleController::ReleaseAccelerate() { b_btn_Acce = false; b_btn_Break = false; }
void VehicleController::PressBrake() { b_btn_Break = true; }
void VehicleController::ReleaseBrake() { b_btn_Acce = false; b_btn_Break = false; }

// --- Readings ----------------------------------------------------------------------------------

float VehicleController::localForwardSpeed() const {
    const auto* rb = body_.get();
    return rb ? rb->localVelocity().z : 0.0f;
}

float VehicleController::topSpeed() const {
    const float share = 1.0f + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
    return std::max(0.0f, tuning.maxSpeed * share);
}

// --- Pause and respawn -------------------------------------------------------------------------

void VehicleController::Pause() {
    auto* rb = body_.get();
    b_Pause = !b_Pause;
    if (b_Pause) {
        if (rb) {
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
    if (raceIsFinished || b_CountdownActivate || b_CarIsRespawning) return false;
    if (!object()->liveInTree()) return false;
    b_CarIsRespawning = true;
    StartRoutine(RespawnRoutine());
    return true;
}

engine::Routine VehicleController::RespawnRoutine() {
    ++respawns_;
    auto* rb = body_.get();
    // Ride height: from the origin down to the ground with the springs at rest.
    float mountY = 0.0f;
    if (!RayCastWheels.empty() && RayCastWheels[0]) mountY = RayCastWheels[0]->transform()->localPosition().y;
    const float rideHeight = tuning.suspensionLength + tuning.wheelRadius - mountY;
    vec3 position;
    engine::quat rotation;
    // Cars of different slots come back side by side rather than into each other.
    const float lane = (static_cast<float>(playerNumber) - 2.5f) * 1.6f;
    if (path_ && path_->RespawnPose(respawnBack, lane, position, rotation)) {
        position += vec3(0.0f, rideHeight + 0.1f, 0.0f);
    } else {
        // No path: back on the wheels where it stands.
        position = transform()->position() + vec3(0.0f, 1.0f, 0.0f);
        const vec3 f = transform()->forward();
        rotation = maths::LookRotation(glm::length(vec3(f.x, 0, f.z)) > 1e-3f ? vec3(f.x, 0, f.z) : vec3(0, 0, 1));
    }
    if (rb) rb->Teleport(position, rotation, true);
    else transform()->SetPose(position, rotation);
    if (auto* p = path_.get()) p->Resync();
    keyboardSteer_ = 0.0f;
    flippedSeconds_ = 0.0f;
    float held = 0.0f;
    while (held < respawnHoldSeconds) {
        co_await engine::NextFrame();
        if (!b_Pause) held += time().frameSeconds;
    }
    b_CarIsRespawning = false;
    if (auto* d = driver_.get(); d && d->enabled()) d->F_RandomCarValues();
}

// --- Each frame ------------------------------------------------------------------------------

bool VehicleController::PadWentDown(const std::string& binding) const {
    if (binding.empty() || binding.find("Axis") != std::string::npos) return false;
    return input().GetKeyDown(binding);
}

float VehicleController::PadValue(const std::string& binding, bool negativeSide) const {
    if (binding.empty()) return 0.0f;
    if (binding.find("Axis") != std::string::npos) {
        float v = input().GetAxisRaw(binding);
        v = negativeSide ? -v : v;
        return v <= kPadDeadZone ? 0.0f : std::min(1.0f, (v - kPadDeadZone) / (1.0f - kPadDeadZone));
    }
    return input().GetKey(binding) ? 1.0f : 0.0f;
}

void VehicleController::OnFrame() {
    const float dt = time().frameSeconds;
    if (!b_Pause) {
        if (!b_AutoAcceleration) {
            const auto& in = input();
            const bool keyDown = bindings.keyRespawn != engine::KeyCode::None && in.GetKeyDown(bindings.keyRespawn);
            if (keyDown || PadWentDown(bindings.padRespawn)) Respawn();
        }
        // Upside down or fallen off the world: back onto the track.
        if (transform()->up().y < 0.3f && grounded_ < 2) flippedSeconds_ += dt;
        else flippedSeconds_ = 0.0f;
        if (flippedSeconds_ > kFlippedRespawnSeconds || transform()->position().y < kFallRespawnHeight) {
            flippedSeconds_ = 0.0f;
            Respawn();
        }
        if (auto* p = path_.get(); p && p->iLapCounter != lastLap_) {
            lastLap_ = p->iLapCounter;
            if (auto* d = driver_.get(); d && d->enabled()) d->F_RandomCarValues();
        }
    }
    UpdateWheelVisuals(dt);
    UpdateSounds();
}

// --- Physics ---------------------------------------------------------------------------------

void VehicleController::OnPhysicsStep() {
    auto* rb = body_.get();
    if (b_Pause || !rb || rb->kinematic()) return;
    const float dt = time().stepSeconds;
    ReadIntent(dt);
    Suspension(dt);
    Drive(dt);
    Steer(dt);
    KeepUpright(dt);
}

void VehicleController::ReadIntent(float dt) {
    float accel = b_btn_Acce ? 1.0f : 0.0f;
    float brake = b_btn_Break ? 1.0f : 0.0f;
    float steer = (b_btn_Right ? 1.0f : 0.0f) - (b_btn_Left ? 1.0f : 0.0f);
    if (!b_AutoAcceleration) {
        const auto& in = input();
        auto held = [&](engine::KeyCode k) { return k != engine::KeyCode::None && in.GetKey(k); };
        if (held(bindings.keyAcceleration)) accel = 1.0f;
        if (held(bindings.keyBreak)) brake = 1.0f;
        const float keys = (held(bindings.keyRight) ? 1.0f : 0.0f) - (held(bindings.keyLeft) ? 1.0f : 0.0f);
        const float rate = (keys == 0.0f || keys * keyboardSteer_ < 0.0f) ? kKeySteerOut : kKeySteerIn;
        keyboardSteer_ = maths::MoveTowards(keyboardSteer_, keys, rate * dt);
        accel = std::max(accel, PadValue(bindings.padAcceleration, false));
        brake = std::max(brake, PadValue(bindings.padBreak, false));
        steer += keyboardSteer_ + PadValue(bindings.padRight, false) - PadValue(bindings.padLeft, true);
    }
    throttle_ = maths::Clamp01(accel);
    brake_ = maths::Clamp01(brake);
    steer_ = maths::Clamp(steer, -1.0f, 1.0f);
}

void VehicleController::Suspension(float dt) {
    auto* rb = body_.get();
    auto& world = engine::Physics3DWorld::Of(runtime());
    const vec3 up = transform()->up();
    const float rayLength = tuning.suspensionLength + tuning.wheelRadius;
    const float cornerMass = rb->mass() * 0.25f;
    const float omega = 2.0f * maths::kPi * tuning.springFrequency;
    const float k = cornerMass * omega * omega;
    const float c = 2.0f * tuning.springDamping * std::sqrt(k * cornerMass);
    grounded_ = 0;
    const std::size_t wheels = std::min<std::size_t>(4, RayCastWheels.size());
    for (std::size_t i = 0; i < wheels; ++i) {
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
        const float compression = rayLength - hit->distance;
        const float closing = -glm::dot(rb->VelocityAt(origin), up);  // towards the ground
        // A stiffer stop in the last fifth of the travel keeps kerbs and landings off the body.
        const float bump = compression > 0.8f * tuning.suspensionLength
                               ? (compression - 0.8f * tuning.suspensionLength) * k * 4.0f
                               : 0.0f;
        const float force = std::max(0.0f, compression * k + bump + closing * c);
        rb->PushAt(up * force, origin);
    }
    (void)dt;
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
    if (grounded_ == 0) {
        slip_ = 0.0f;
        return;
    }
    const int rearGrounded = (wheelGrounded_[2] ? 1 : 0) + (wheelGrounded_[3] ? 1 : 0);
    const float rearShare = static_cast<float>(rearGrounded) / 2.0f;
    // The drive pushes at the rear axle, at the height of the centre of mass so that it does
    // not lift the nose.
    vec3 rearAxle = rb->worldCenterOfMass();
    if (RayCastWheels.size() >= 4 && RayCastWheels[2] && RayCastWheels[3]) {
        const vec3 mid = (RayCastWheels[2]->transform()->position() + RayCastWheels[3]->transform()->position()) * 0.5f;
        rearAxle = mid + up * glm::dot(rb->worldCenterOfMass() - mid, up);
    }

    const bool held = b_CountdownActivate || b_CarIsRespawning;
    const bool coolingDown = raceIsFinished && !b_AutoAcceleration;  // a person's car after the finish
    float longitudinal = 0.0f;  // wu/s² along forward, from brakes and rolling resistance
    const float top = topSpeed();
    if (held) {
        longitudinal = -vz / std::max(dt, 1e-4f);  // wheels locked: stand still
        longitudinal = maths::Clamp(longitudinal, -40.0f, 40.0f);
    } else if (coolingDown) {
        longitudinal = -maths::Clamp(vz, -1.0f, 1.0f) * tuning.brakeDeceleration * 0.3f;
    } else {
        float drive = 0.0f;  // newtons along forward at the rear axle
        if (throttle_ > 0.0f) {
            if (vz < -0.5f) {
                longitudinal += tuning.brakeDeceleration * throttle_;
            } else {
                const float fade = maths::Clamp01((top - vz) / std::max(0.15f * top, 0.1f));
                drive += Force * throttle_ * fade * rearShare;
            }
        }
        if (brake_ > 0.0f) {
            if (vz > 0.5f) {
                longitudinal -= tuning.brakeDeceleration * brake_;
            } else {
                // A standing or slow car backs up.
                const float fade = maths::Clamp01((tuning.reverseSpeed + vz) / std::max(0.3f * tuning.reverseSpeed, 0.1f));
                drive -= Force * 0.6f * brake_ * fade * rearShare;
            }
        }
        if (throttle_ == 0.0f && brake_ == 0.0f) {
            // Rolling resistance; a car at walking pace stops and stays put, even on a slope.
            longitudinal -= std::abs(vz) > 1.0f ? maths::Sign(vz) * tuning.coastDeceleration : vz / std::max(dt, 1e-4f);
        }
        if (vz > top && top > 0.0f) longitudinal -= (vz - top) * 1.5f;  // past the top speed (downhill, offsets)
        if (drive != 0.0f) rb->PushAt(forward * drive, rearAxle);
    }
    // Brakes never push a car the other way.
    if (longitudinal != 0.0f) {
        const float limit = std::abs(vz) / std::max(dt, 1e-4f);
        longitudinal = maths::Clamp(longitudinal, -limit, limit) * groundShare;
        rb->Push(forward * (longitudinal * mass));
    }

    // Sideways grip: the tyres take away most of the sideways speed, up to what they can hold;
    // past that the car slides.
    const float load = 1.0f + tuning.downforce * vz * vz;
    const float maxGrip = tuning.maxGripAcceleration * groundShare * load;
    const float wanted = -local.x * tuning.grip;
    const float removable = std::abs(local.x) / std::max(dt, 1e-4f);
    const float lateral = maths::Clamp(maths::Clamp(wanted, -removable, removable), -maxGrip, maxGrip);
    rb->Push(right * (lateral * mass));
    slip_ = std::abs(local.x);
    // Downforce presses the car onto the road at speed.
    rb->Push(-up * (mass * 9.81f * tuning.downforce * vz * vz * groundShare));
}

void VehicleController::Steer(float dt) {
    auto* rb = body_.get();
    if (grounded_ < 2) return;
    const float vz = rb->localVelocity().z;
    const float top = std::max(topSpeed(), 1.0f);
    const float speed = std::abs(vz);
    const bool held = b_CountdownActivate || b_CarIsRespawning;
    float wanted = 0.0f;  // degrees per second about the car's up axis
    if (!held) {
        const float rate = eulerAngleVelocity.y + offsetRotationForMobile;
        const float factor = maths::Clamp01(speed / std::max(tuning.steerFullSpeed, 0.1f)) *
                             maths::LerpClamped(1.0f, tuning.highSpeedSteer, speed / top);
        const float direction = vz >= -0.3f ? 1.0f : -1.0f;  // backing up turns the other way
        wanted = maths::Clamp(steer_ * rate * factor * direction, -kMaxYawRate, kMaxYawRate);
    }
    const vec3 up = transform()->up();
    vec3 w = rb->angularVelocity();
    const float yaw = glm::dot(w, up);
    const float next = maths::MoveTowards(yaw, wanted, tuning.yawResponse * dt);
    w += up * (next - yaw);
    rb->SetAngularVelocity(w);
}

void VehicleController::KeepUpright(float dt) {
    auto* rb = body_.get();
    const vec3 up = transform()->up();
    vec3 target(0.0f, 1.0f, 0.0f);
    if (grounded_ > 0) {
        vec3 sum(0.0f);
        for (std::size_t i = 0; i < 4; ++i)
            if (wheelGrounded_[i]) sum += wheelNormal_[i];
        if (glm::length(sum) > 1e-3f) target = glm::normalize(sum);
    }
    const vec3 axis = glm::cross(up, target);
    const float s = glm::length(axis);
    const vec3 w = rb->angularVelocity();
    const vec3 tilt = w - up * glm::dot(w, up);  // roll and pitch rates, degrees per second
    // With all wheels down the springs do the work; with fewer the car is pulled upright.
    const float strength = tuning.uprightStrength * (grounded_ == 4 ? 0.2f : 1.0f);
    vec3 accel = -tilt * (grounded_ == 4 ? 0.5f : 3.0f);
    if (s > 1e-4f) {
        const float angle = std::asin(std::min(1.0f, s)) * maths::kRad2Deg + (glm::dot(up, target) < 0.0f ? 90.0f : 0.0f);
        accel += (axis / s) * (angle * strength);
    }
    rb->Twist(accel, engine::PushKind::Acceleration);
    (void)dt;
}

// --- Looks and sounds ------------------------------------------------------------------------

void VehicleController::UpdateWheelVisuals(float dt) {
    const float vz = localForwardSpeed();
    const std::size_t n = std::min({wheelVisuals.size(), RayCastWheels.size(), std::size_t{4}});
    for (std::size_t i = 0; i < n; ++i) {
        auto* wheel = wheelVisuals[i].get();
        auto* mount = RayCastWheels[i].get();
        if (!wheel || !mount) continue;
        if (!b_Pause) wheelSpin_[i] = std::fmod(wheelSpin_[i] + vz / tuning.wheelRadius * maths::kRad2Deg * dt, 360.0f);
        vec3 p = mount->transform()->localPosition();
        p.y -= std::max(0.0f, wheelDistance_[i] - tuning.wheelRadius);
        wheel->transform()->SetLocalPosition(p);
        const float lock = i < 2 ? steer_ * kFrontWheelLock : 0.0f;
        wheel->transform()->SetLocalAngles({wheelSpin_[i], lock, 0.0f});
    }
}

void VehicleController::UpdateSounds() {
    if (b_Pause) return;
    const float top = std::max(topSpeed(), 1.0f);
    const float speedShare = maths::Clamp(std::abs(localForwardSpeed()) / top, 0.0f, 1.2f);
    if (auto* s = engineSound.get()) {
        s->pitch = 0.55f + 1.15f * speedShare + 0.15f * throttle_;
        s->volume = 0.3f + 0.25f * throttle_ + 0.15f * speedShare;
    }
    if (auto* s = skidSound.get(); s && s->isLiveAndEnabled()) {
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
    if (contact.relativeSpeed < 4.0f) return;
    if (auto* s = impactSound.get(); s && s->isLiveAndEnabled() && s->clip)
        s->PlayOnce(s->clip, maths::Clamp(contact.relativeSpeed / 15.0f, 0.2f, 1.0f));
}

}  // namespace platform
