#pragma once
// The arcade car: a rigid body on four raycast wheels (spring and damper per wheel), sideways
// grip that lets it slide a little, a driving force at the rear axle up to a top speed, and
// turning at a set yaw rate while steering. It drives by its intent alone (DriveIntent, read
// each physics step), which its driver writes: the player driver for a person's car, the
// computer driver for the others.
//
// Children the car template provides and the controller uses:
//   RayCastWheels[0..3]   wheel mounts: front right, front left, rear right, rear left; each
//                         casts its suspension ray down from its position
//   wheelVisuals[0..3]    the wheel meshes, placed on the ground and spun by the controller
//   frontCapsuleCollider  an object at the nose (the computer driver's ray origin)
//   camTarget             what a chase camera follows
//   selectionPivot        where a menu display hangs the car
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Body3D.h"
#include "platform/racingkit/DriveIntent.h"

namespace platform {

class ComputerDriver;
class PathFollower;

// Handling of one car; the car templates fill the handling that data/cars.json gives, the
// rest keeps these values.
struct VehicleTuning {
    float mass = 150.0f;               // kilograms (arcade scale: light bodies, firm springs)
    float maxSpeed = 32.0f;            // top speed forward, world units per second
    float reverseSpeed = 9.0f;         // top speed backwards, world units per second
    float brakeDeceleration = 22.0f;   // braking a moving car, world units per second squared
    float coastDeceleration = 2.5f;    // rolling resistance without throttle, wu/s²
    float grip = 9.0f;                 // share of sideways speed removed per second, 1/s
    float maxGripAcceleration = 24.0f; // sideways acceleration the tyres give before sliding, wu/s²
    float steerFullSpeed = 7.0f;       // speed from which steering reaches its full rate, wu/s
    float highSpeedSteer = 0.7f;       // share of the turning rate left at top speed
    float yawResponse = 540.0f;        // how fast the yaw rate follows the wanted one, deg/s²
    float wheelRadius = 0.34f;         // world units
    float suspensionLength = 0.42f;    // spring travel below a wheel mount at rest, world units
    float springFrequency = 2.4f;      // suspension natural frequency, hertz
    float springDamping = 0.55f;       // share of critical damping, 0..1
    float uprightStrength = 18.0f;     // self-righting towards the ground normal, 1/s²
    float downforce = 0.0006f;         // extra load per (wu/s)² of speed, as a share of weight
    engine::vec3 centerOfMass{0.0f, -0.25f, 0.0f};  // local offset, world units
    float angularDrag = 0.5f;          // the body's spin damping, 1/s

    // Suspension: a stiffer stop in the last part of the travel keeps kerbs and landings off
    // the body.
    float bumpStopStart = 0.8f;        // share of the spring travel where the stop begins
    float bumpStopStiffness = 4.0f;    // the stop's rate, times the spring's

    // Pedals.
    float pedalSwitchSpeed = 0.5f;     // speed (wu/s) past which the pedal against the motion brakes
    float driveFadeShare = 0.15f;      // share of the top speed below it over which the drive fades out
    float reverseForceShare = 0.6f;    // share of the driving force when backing up
    float reverseFadeShare = 0.3f;     // share of the reverse speed below it over which backing up fades
    float coastStopSpeed = 1.0f;       // below this, wu/s, a coasting car stops and stays put
    float overSpeedDrag = 1.5f;        // slowing per wu/s above the top speed (downhill, offsets), 1/s
    float holdDeceleration = 40.0f;    // most a held car (countdown, respawn) is slowed by, wu/s²
    float rollOutBrakeShare = 0.3f;    // share of the braking that stops a rolling-out car
    float rollOutFadeSpeed = 1.0f;     // below this, wu/s, the roll-out braking fades with the speed

    // Steering.
    float maxYawRate = 220.0f;         // yaw rate a driver can ask at most, degrees per second
    float reverseSteerSpeed = 0.3f;    // backwards faster than this (wu/s), steering turns the other way
    float frontWheelLock = 24.0f;      // degrees the front wheels show at full steering

    // Staying upright.
    float wheelsDownUprightShare = 0.2f;  // share of uprightStrength with all four wheels down
    float wheelsDownTiltDamping = 0.5f;   // roll and pitch damping with all four wheels down, 1/s
    float tiltDamping = 3.0f;             // roll and pitch damping otherwise, 1/s

    // Respawning by itself.
    float flippedUp = 0.3f;               // height of the car's up axis below which it lies over
    float flippedRespawnSeconds = 2.5f;   // seconds lying over (on fewer than two wheels) before a respawn
    float fallRespawnHeight = -60.0f;     // world height below which a car has left the track
};

class VehicleController : public engine::Component {
public:
    // --- Who drives --------------------------------------------------------------------------
    int playerNumber = 1;                // slot 1..4; the bindings read are this player's
    engine::Color paint = engine::Color::White();  // the body's colour: the car's dot and swatch
    // Its player driver refreshes the player's bindings on the first frame (the race clears
    // this for the tuning-zone car).
    bool b_InitInputWhenGameStart = true;
    // What the driver asks this step; the only input the car drives by.
    DriveIntent intent;
    float Force = 1500.0f;               // driving force at the rear axle, newtons
    // Shares of the top speed added to it (0.1 = 10 % faster), from the computer driver's
    // random roll, the difficulty table and the phone build.
    float randomSpeedOffset = 0.0f;
    float offsetSpeedDifficultyManager = 0.0f;
    float offsetSpeedForMobile = 0.0f;
    float offsetRotationForMobile = 0.0f;  // added to the turning speed, degrees per second

    // --- Race state (written by the race) ---------------------------------------------------
    bool b_CountdownActivate = false;    // held on the grid: no drive, wheels locked
    bool raceIsFinished = false;         // set by the lap counter at the finish

    // --- Parts of the car (set by the template) -----------------------------------------------
    VehicleTuning tuning;
    std::vector<engine::Ref<engine::SceneObject>> RayCastWheels;  // FR, FL, RR, RL mounts
    std::vector<engine::Ref<engine::SceneObject>> wheelVisuals;   // same order
    engine::Ref<engine::SceneObject> frontCapsuleCollider;
    engine::Ref<engine::SceneObject> camTarget;
    engine::Ref<engine::SceneObject> selectionPivot;
    engine::Ref<engine::AudioSource> engineSound;  // the main source: "engine_hum", looping
    engine::Ref<engine::AudioSource> skidSound;    // "skid", looping, loud while sliding
    engine::Ref<engine::AudioSource> impactSound;  // "impact", on hard contacts
    engine::LayerMask groundLayers = engine::kAllLayers;  // what the wheel rays stand on
    float respawnHoldSeconds = 0.8f;     // the car is held this long after a respawn
    float respawnBack = 3.0f;            // world units behind the last path point

    // --- Operations ------------------------------------------------------------------------
    // Toggles the pause: the body freezes with its speed kept, and goes on where it was.
    void Pause();
    // Puts the car back on the track behind its last path point, facing along the path, and
    // holds it for respawnHoldSeconds. Refused (false) while the race is finished for the car,
    // the countdown holds it or a respawn is already running.
    bool Respawn();

    // --- Readings ----------------------------------------------------------------------------
    bool b_CarIsRespawning() const { return respawning_; }  // a respawn is running
    bool b_Pause() const { return paused_; }                // frozen in place (toggle with Pause())
    // The car's velocity in its own frame, forward component, world units per second.
    float localForwardSpeed() const;
    // Top speed with every offset applied, world units per second.
    float topSpeed() const;
    // Wheels whose ray touched the ground in the last physics step (0..4).
    int groundedWheels() const { return grounded_; }
    // The intent as the last physics step took it: throttle and brake 0..1, steering -1 (left)
    // .. 1 (right).
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float steerInput() const { return steer_; }
    engine::Body3D* body() const { return body_.get(); }
    // Respawns so far.
    int respawnCount() const { return respawns_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContact(const engine::Contact3D& contact) override;
    void OnDisabled() override;

private:
    void TakeIntent();
    void Suspension();
    void Drive(float dt);
    float Pedals(float vz, float dt, float rearShare, const engine::vec3& forward, const engine::vec3& rearAxle);
    void Steer(float dt);
    void KeepUpright();
    void UpdateWheelVisuals(float dt);
    void UpdateSounds();
    engine::Routine RespawnRoutine();

    engine::Ref<engine::Body3D> body_;
    engine::Ref<PathFollower> path_;
    engine::Ref<ComputerDriver> driver_;
    std::array<float, 4> wheelDistance_{};   // ray hit distance, or the full ray when airborne
    std::array<bool, 4> wheelGrounded_{};
    std::array<engine::vec3, 4> wheelNormal_{};
    std::array<float, 4> wheelSpin_{};       // degrees
    int grounded_ = 0;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    float slip_ = 0.0f;                      // sideways speed, world units per second
    float flippedSeconds_ = 0.0f;           // upside down, waiting for a respawn
    int lastLap_ = 1;
    int respawns_ = 0;
    bool respawning_ = false;
    bool paused_ = false;
    engine::vec3 pausedVelocity_{0.0f}, pausedAngular_{0.0f};
    bool pausedKinematic_ = false;
};

// Marks the object a car template designates as its selection pivot (no behaviour).
class pivotCarSelection : public engine::Component {};

}  // namespace platform
