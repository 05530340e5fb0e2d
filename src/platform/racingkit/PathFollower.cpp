/*
 * Follows a car along the circuit by projecting its position onto the path and adding up the
 * signed moves between measurements. OnFirstFrame finds the car, track and lap listener; after
 * that each physics step measures first and places the target second, because PlaceTarget starts
 * from the distance_ that Measure has just written. Laps come from the running total travelled_,
 * not from crossing a line, and segment_ stays -1 until a first measurement succeeds.
 */
#include "platform/racingkit/PathFollower.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/Body3D.h"
#include "platform/racingkit/RaceLinks.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"

namespace platform {

using engine::vec3;

void PathFollower::OnFirstFrame() {
    car_ = object()->GetComponent<VehicleController>();
    if (auto* path = runtime().Find("Track_Path")) track_ = path->GetComponent<TrackCircuit>();
    if (auto* line = runtime().Find("StartLine_lapCounter")) lapListener_ = line->GetComponent<LapListener>();
    EnsureTargets();
    NameTargets();
    if (TrackCircuit* t = track_.get(); t && t->lapLength() > 0.0f) {
        Measure(true);
        PlaceTarget();
    }
}

void PathFollower::EnsureTargets() {
    // A car shown in a menu (its controller switched off) leaves no targets in the scene.
    if (obj_Target || (car_ && !car_->enabled())) return;
    auto* ahead = runtime().CreateObject("P_Target");
    auto* steer = runtime().CreateObject("P_Target_Part2", ahead->transform());
    obj_Target = ahead;
    obj_TargetPart2 = steer;
    // No real player number is expected to be -1, so the next NameTargets call names the new
    // objects.
    namedFor_ = -1;
}

void PathFollower::NameTargets() {
    const int n = car_ ? car_->playerNumber : 0;
    if (n == namedFor_) return;
    namedFor_ = n;
    const std::string prefix = "P" + std::to_string(n);
    if (auto* a = obj_Target.get()) a->SetName(prefix + "_Target");
    if (auto* b = obj_TargetPart2.get()) b->SetName(prefix + "_Target_Part2");
}

void PathFollower::OnEnabled() {
    if (auto* a = obj_Target.get()) a->SetLive(true);
}

void PathFollower::OnDisabled() {
    // A car shown in a menu or taken out of the race leaves no targets behind for others.
    if (auto* a = obj_Target.get()) a->SetLive(false);
}

void PathFollower::OnDestroyed() {
    // The targets stand at the scene's root, not under the car, so they would outlive it if they
    // were not destroyed here.
    if (auto* a = obj_Target.get(); a && !a->destroying()) runtime().Destroy(a);
}

void PathFollower::Resync() { Measure(true); }

void PathFollower::Measure(bool fromScratch) {
    TrackCircuit* t = track_.get();
    if (!t || t->lapLength() <= 0.0f) return;
    const float lap = t->lapLength();
    // A normal step searches around the last segment, which also keeps the car from being matched
    // to a distant stretch that passes close by; -1 searches the whole circuit.
    const PathPosition here = t->Project(transform()->position(), fromScratch ? -1 : segment_);
    // Only a car never measured before starts a new total: on a lap of 1000, place 20 gives 20 and
    // place 980 gives -20. A Resync with a known segment goes to the other branch and keeps the
    // total.
    if (fromScratch && segment_ < 0) {
        // First placement: a car just behind the path's start is behind it, not a lap ahead.
        travelled_ = here.distance < lap * 0.5f ? here.distance : here.distance - lap;
    } else {
        // The shorter way round is taken as the real move. On a lap of 1000, going from 990 to 5
        // gives -985, which becomes +15. This holds while a car moves less than half a lap between
        // measurements.
        float delta = here.distance - distance_;
        if (delta > lap * 0.5f) delta -= lap;
        if (delta < -lap * 0.5f) delta += lap;
        travelled_ += delta;
    }
    distance_ = here.distance;
    lateral_ = here.lateral;
    segment_ = here.segment;

    // A negative total counts as 0, so a car behind the start is on lap 1; 2500 driven on a lap of
    // 1000 gives lap 3.
    const int lapNow = 1 + static_cast<int>(std::floor(std::max(travelled_, 0.0f) / lap));
    if (lapNow > iLapCounter) {
        iLapCounter = lapNow;
        if (auto* l = lapListener_.get()) l->displayLap(this);
    }
    // After backing over the start the total can fall below the counted lap: lap 2 with 990 of
    // 1000 driven gives -10, held at 0.
    progressDistance = engine::maths::Clamp(travelled_ - static_cast<float>(iLapCounter - 1) * lap, 0.0f, lap);
}

void PathFollower::PlaceTarget() {
    TrackCircuit* t = track_.get();
    auto* ahead = obj_Target.get();
    if (!t || !ahead) return;
    float speed = 0.0f;
    if (auto* rb = object()->GetComponent<engine::Body3D>()) speed = std::max(0.0f, rb->localVelocity().z);
    // With the default values a speed of 20 gives a lead of 9 + 0.45 * 20 = 18. Reversing counts
    // as speed 0, so the lead never drops below the standstill value.
    const float at = distance_ + lookAheadDistance + lookAheadPerSpeed * speed;
    const vec3 dir = t->DirectionAt(at);
    ahead->transform()->SetPose(t->PointAt(at), engine::maths::LookRotation(dir));
}

void PathFollower::OnPhysicsStep() {
    EnsureTargets();
    NameTargets();
    TrackCircuit* t = track_.get();
    if (!t || t->lapLength() <= 0.0f) {
        if (!warned_ && car_ && car_->isLiveAndEnabled()) {
            warned_ = true;
            log().Warning("Zandrel : " + object()->name() + " finds no track circuit on Track_Path; progress is not measured");
        }
        return;
    }
    Measure(segment_ < 0);
    PlaceTarget();
}

bool PathFollower::RespawnPose(float back, float lateral, vec3& position, engine::quat& rotation) const {
    TrackCircuit* t = track_.get();
    if (!t || t->pointCount() < 2 || segment_ < 0) return false;
    // Measured from the last point passed, not from the car's own place.
    const float at = t->distanceAt(segment_) - back;
    const vec3 dir = t->DirectionAt(at);
    const vec3 flat(dir.z, 0.0f, -dir.x);
    const float fl = glm::length(flat);
    const vec3 right = fl > 0.0f ? flat / fl : vec3(1, 0, 0);
    const float half = t->HalfWidthAt(at);
    // Keeps the car within 60% of the half width: with a half width of 5, a lateral of 4 becomes
    // 3.
    const float side = engine::maths::Clamp(lateral, -0.6f * half, 0.6f * half);
    position = t->PointAt(at) + right * side;
    rotation = engine::maths::LookRotation(dir);
    return true;
}

}  // namespace platform
