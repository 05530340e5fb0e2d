#pragma once
// Measures a car's progress along the track circuit ("Track_Path") and counts its laps, and
// keeps an object ahead of the car on the racing line, facing along it, under which the
// computer driver's steering target "P<n>_Target_Part2" hangs (n the car's player number).
// Setting the target's local position to (x, 0, 0) moves it x units to the side of the line.
//
// Progress is the distance driven along the path since the car was placed, starting from its
// place on the path (cars on the grid sit just after the path's start). iLapCounter is
// 1 + the number of whole laps driven, and only ever rises: backing up over the path's start
// takes no lap away and driving over it again adds none.
#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace platform {

class TrackCircuit;
class LapListener;
class VehicleController;

class PathFollower : public engine::Component {
public:
    // Distance covered along the circuit within the current lap, 0 .. lap length, world units.
    float progressDistance = 0.0f;
    // The lap the car is on, from 1; on each rise the lap listener's displayLap is called.
    int iLapCounter = 1;

    float lookAheadDistance = 9.0f;     // the target object's lead at a standstill, world units
    float lookAheadPerSpeed = 0.45f;    // extra lead per unit of speed, seconds
    // The object kept ahead ("P<n>_Target") and the steering target under it
    // ("P<n>_Target_Part2"); created on the first frame at the scene's root (once the car's
    // controller is enabled: a car shown in a menu makes none).
    engine::Ref<engine::SceneObject> obj_Target;
    engine::Ref<engine::SceneObject> obj_TargetPart2;

    // Distance driven along the path since the car was placed, world units; negative while
    // the car is behind the path's start.
    float travelled() const { return travelled_; }
    // The car's place on the path as of the last physics step.
    float pathDistance() const { return distance_; }
    float lateralOffset() const { return lateral_; }
    // Index of the last path point the car has passed.
    int lastPathPoint() const { return segment_; }
    // The circuit followed, or null before the first frame or without "Track_Path".
    TrackCircuit* track() const { return track_.get(); }

    // Where a respawn puts the car: on the path `back` world units behind the last path point,
    // `lateral` to its right, facing along the path; false without a track.
    bool RespawnPose(float back, float lateral, engine::vec3& position, engine::quat& rotation) const;
    // Measures the car's place again from scratch after it was moved (a respawn, a test);
    // progress and laps are kept.
    void Resync();

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void OnEnabled() override;
    void OnDisabled() override;
    int ExecutionOrder() const override { return -50; }  // targets exist before drivers look

private:
    void Measure(bool fromScratch);
    void PlaceTarget();
    void EnsureTargets();
    void NameTargets();

    engine::Ref<TrackCircuit> track_;
    engine::Ref<LapListener> lapListener_;
    engine::Ref<VehicleController> car_;
    float travelled_ = 0.0f;
    float distance_ = 0.0f;
    float lateral_ = 0.0f;
    int segment_ = -1;
    int namedFor_ = -1;      // player number the targets are named after
    bool warned_ = false;
};

}  // namespace platform
