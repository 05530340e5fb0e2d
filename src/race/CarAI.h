#pragma once
// The computer driver. Every car carries one; it is enabled on the cars the computer drives.
// It drives only through the car's intent (throttle and brake all or nothing, steering at full
// lock or straight on, the turning speed), plus the tuning values it owns on the car (Force
// while giving way, randomSpeedOffset and offsetSpeedDifficultyManager).
//
// Each physics step, unless the car is held (countdown, respawn): five obstacle rays ahead,
// two contact rays along the right flank, steering at the target "P<n>_Target_Part2" that the
// path follower keeps ahead on the racing line, the throttle, and stall detection (back up
// after carWaitBeforeBackwardDuration standing still; the fourth stall in a row respawns) and
// the progress watch: a car that gets nowhere along the track (or drives on beside the road)
// for noProgressBackUpSeconds backs up, and after noProgressRespawnSeconds respawns on the
// track. The watch catches what the stall rule misses: a car that creeps forward at each stall
// check, which resets the stall count, and so backs up for minutes against the same barrier.
// It runs before the vehicle controller in each step, so the car acts on this step's intent.
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/racingkit/RaceLinks.h"
#include "race/ProgressWatch.h"

namespace engine {
struct RaycastHit;
}
namespace platform {
class PathFollower;
class VehicleController;
}

namespace race {

class DifficultyManager;

// A piecewise linear curve through keys (x ascending); held flat beyond the first and last key.
struct SteeringCurve {
    std::vector<engine::vec2> keys;  // (x, value)
    float Evaluate(float x) const;
};

class CarAI : public platform::ComputerDriver {
public:
    // Layers the five obstacle rays see: barriers and cars, never the road itself.
    engine::LayerMask myLayerMask = engine::kAllLayers & ~engine::Layers::Bit(engine::kRayproofLayer);
    bool b_Pause = false;                         // toggled by Pause()
    engine::Ref<engine::SceneObject> Target;      // the steering target, found on the first frame
    engine::Ref<platform::VehicleController> vehicleController;  // the own car's, found on the first frame

    int CarAIEulerRotation = 70;                  // base turning speed, degrees per second
    std::string Obstacles = "Null";               // last obstacle check: "Null", "Left" or "Right"
    float smoothAvoid = 1.0f;                     // 0 right after an obstacle, back to 1 in 2 s
    bool b_DisableRotation = false;               // backing up: steering follows the backing-up rule
    bool CheckCarVelocity = false;                // when set the car never backs up
    bool CarMoveForward = true;                   // false while backing up
    bool b_endBackward = false;                   // the backing-up routine is running
    float carWaitBeforeBackwardDuration = 2.0f;   // stall seconds before a backing-up decision
    float carBackwardDuration = 1.0f;             // seconds of one backing-up manoeuvre
    int HowManyTimeCarCantMove = 0;               // manoeuvres since the car last got moving
    // The progress watch (off while CheckCarVelocity is set, and for a car without a path follower).
    float noProgressBackUpSeconds = 3.0f;         // without progress this long: one manoeuvre
    float noProgressRespawnSeconds = 9.0f;        // without progress this long: a respawn
    ProgressWatch progress;

    // Origins of the two right-flank contact rays (children of the car, just outside its body).
    engine::Ref<engine::SceneObject> obj_pivotCheckCarCollisionRearRight;
    engine::Ref<engine::SceneObject> obj_pivotCheckCarCollisionFrontRight;
    bool IsTouchingCar_OnHisRight = false;
    float WaitBeforeTakingDecision = 0.0f;        // give-way progress in seconds, 0 when idle
    engine::Ref<engine::SceneObject> SecondCarOnRight;  // the car touching on the right

    bool allowRandomValues = true;                // the random offsets may be applied
    int successRate_BestTargetPos = 100;          // percent: chance measure of the racing line
    float TargetPosMin = -0.15f;                  // sideways target offset range, world units
    float TargetPosMax = 0.15f;
    int successRate_BestOffsetSpeed = 100;        // percent: chance measure of no speed offset
    float offsetSpeedMin = -0.15f;                // speed offset range, share of top speed
    float offsetSpeedMax = 0.03f;
    int successRate_BestOffsetRandomEulerAngle = 100;  // percent: chance of no turning offset
    float offsetRandomEulerAngleMin = -10.0f;     // turning offset range, degrees per second
    float offsetRandomEulerAngleMax = 5.0f;
    float offsetRandomEulerAngle = 0.0f;          // the rolled turning offset

    float angle = 0.0f;                           // heading to target on the ground plane, degrees
    bool b_contactWithOtherCar = false;           // a player's car has just hit this car
    float impact = 0.0f;                          // that hit's relative speed, then the wait, s
    engine::Ref<DifficultyManager> difficultyManager;  // taken from "Game_Manager" when present
    float ObstacleDistance = 0.0f;                // distance of the last obstacle hit, world units
    float raycastLength = 6.0f;                   // obstacle ray length L, world units
    // Turning strength by closeness of the obstacle: x = 1 - distance / L (0 ray end, 1 car).
    SteeringCurve curveOvaidObstacle{{{0.0f, 0.35f}, {0.5f, 0.7f}, {1.0f, 1.0f}}};
    float angleObstacle = 0.0f;                   // signed angle of the centre ray's obstacle, degrees

    // Rolls the line, top-speed and turning offsets (nothing unless allowRandomValues).
    void F_RandomCarValues() override;
    // Toggles b_Pause: routine timers, throttle and stall detection stand still.
    void Pause() override { b_Pause = !b_Pause; }
    // Stops every routine of this driver.
    void StopCo();
    // 1 when (forward × targetDir) · up is positive (target to the right), -1 when negative, else 0.
    static int AngleDir(const engine::vec3& forward, const engine::vec3& targetDir, const engine::vec3& up);

    // Backing-up manoeuvres so far (for the race report).
    int backups() const { return backups_; }

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnContact(const engine::Contact3D& contact) override;
    void OnDisabled() override;
    int ExecutionOrder() const override { return -10; }  // after the path follower, before the car

private:
    void DifficultySetUp();
    void CheckObstacles();
    void CheckRightSide();
    void Steer();
    void Throttle();
    void DetectStall();
    void WatchProgress();
    // Ends a backing-up routine, its manoeuvre with it.
    void StopBackingUp();
    bool FindTarget();
    // The nearest hit on `mask` that is not this car's own body.
    bool Cast(const engine::vec3& origin, const engine::vec3& direction, float length, engine::LayerMask mask,
              engine::RaycastHit& hit) const;
    // Moves the target sideways, when there is one.
    void SetTargetOffset(float x);

    // Waits carWaitBeforeBackwardDuration and decides, or with `now` backs up at once.
    engine::Routine BackingUp(bool now = false);
    engine::Routine GiveWay();
    engine::Routine ContactMode();

    engine::RoutineId backingUp_;
    engine::Ref<platform::PathFollower> path_;
    bool givingWay_ = false;
    float refForce_ = 0.0f;  // the car's Force before giving way
    bool warnedTarget_ = false;
    int backups_ = 0;
};

// Fits a car with its computer driver and contact component: the driver's obstacle rays see
// `obstacles` (barriers and cars, not the road), its right-flank rays start at the two pivots
// (children of the car just outside its body; a null pivot is made here, beside the front or
// rear corner of the car's box collider) and it turns at kFittedTurningSpeed. The driver is left
// enabled; the race manager decides who drives. Returns the driver.
// The fitted driver's base turning speed, degrees per second: the vehicle controller scales its
// turning rate down at low and at top speed, so the drivers need this much to hold the line
// through the tracks' hairpins (70, the bare default, runs them wide into the barriers).
constexpr int kFittedTurningSpeed = 140;
CarAI* FitComputerDriver(engine::SceneObject& car, engine::LayerMask obstacles, engine::SceneObject* frontRightPivot,
                         engine::SceneObject* rearRightPivot);

}  // namespace race
