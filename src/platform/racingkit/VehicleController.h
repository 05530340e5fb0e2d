#pragma once
// The arcade car: a rigid body on four raycast wheels (spring and damper per wheel), sideways
// grip that lets it slide a little, a driving force at the rear axle up to a top speed, and
// turning at a set yaw rate while a steering button is held. It reads one intent each physics
// step: its button flags (pressed by the on-screen buttons and the computer driver) combined
// with its player's keyboard and pad bindings, which it re-reads on RefreshBindings().
//
// Children the car template provides and the controller uses:
//   RayCastWheels[0..3]   wheel mounts: front right, front left, rear right, rear left; each
//                         casts its suspension ray down from its position
//   wheelVisuals[0..3]    the wheel meshes, placed on the ground and spun by the controller
//   frontCapsuleCollider  an object at the nose (the computer driver's ray origin)
//   camTarget             what a chase camera follows
//   selectionPivot        where a menu display hangs the car
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/physics3d/Body3D.h"

namespace platform {

class ComputerDriver;
class PathFollower;

// Handling of one car; the car templates fill it from data/cars.json.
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
};

// The player's bindings as the car holds them after a refresh.
struct CarBindings {
    // Pad bindings as stored: an axis name ("Joystick1Axis1"), a joystick button name
    // ("Joystick1Button19") or "". Left takes the axis's negative side, the others the positive.
    std::string padLeft, padRight, padAcceleration, padBreak, padRespawn;
    // Keyboard bindings turned into keys (KeyCode::None for "" and unknown names).
    engine::KeyCode keyLeft = engine::KeyCode::None;
    engine::KeyCode keyRight = engine::KeyCode::None;
    engine::KeyCode keyAcceleration = engine::KeyCode::None;
    engine::KeyCode keyBreak = engine::KeyCode::None;
    engine::KeyCode keyRespawn = engine::KeyCode::None;
};

class VehicleController : public engine::Component {
public:
    // --- Who drives --------------------------------------------------------------------------
    int playerNumber = 1;                // slot 1..4; the bindings read are this player's
    bool b_InitInputWhenGameStart = true;  // refresh the bindings on the first frame
    // Set on the first frame when the car's computer driver is enabled: the car then ignores
    // the player bindings and drives from its button flags only.
    bool b_AutoAcceleration = false;
    CarBindings bindings;                // filled by RefreshBindings

    // --- The intent: button flags (on-screen buttons, computer driver) -----------------------
    bool b_btn_Acce = false;
    bool b_btn_Break = false;
    bool b_btn_Left = false;
    bool b_btn_Right = false;
    // Turning speed while a steering button is held: y is degrees per second (the other
    // components are not used). The computer driver rewrites y every step.
    engine::vec3 eulerAngleVelocity{0.0f, 95.0f, 0.0f};
    float Force = 1500.0f;               // driving force at the rear axle, newtons
    // Shares of the top speed added to it (0.1 = 10 % faster), from the computer driver's
    // random roll, the difficulty table and the phone build.
    float randomSpeedOffset = 0.0f;
    float offsetSpeedDifficultyManager = 0.0f;
    float offsetSpeedForMobile = 0.0f;
    float offsetRotationForMobile = 0.0f;  // added to the turning speed, degrees per second

    // --- Race state --------------------------------------------------------------------------
    bool b_CountdownActivate = false;    // held on the grid: no drive, wheels locked
    bool raceIsFinished = false;         // set by the lap counter at the finish
    bool b_CarIsRespawning = false;      // a respawn is running (read only)
    bool b_Pause = false;                // frozen in place (read only; toggle with Pause())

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
    // Re-reads this player's five pad and five keyboard bindings from the stored settings;
    // player 1 then hands the car to "Canvas_MobileButtons" when that object exists.
    void RefreshBindings();
    // Toggles the pause: the body freezes with its speed kept, and goes on where it was.
    void Pause();
    // Puts the car back on the track behind its last path point, facing along the path, and
    // holds it for respawnHoldSeconds. Refused (false) while the race is finished for the car,
    // the countdown holds it or a respawn is already running.
    bool Respawn();

    // On-screen buttons: each writes the button flags as the table of the controls says.
    void PressLeft();        // left held, right not held
    void ReleaseLeft();      // left not held
    void PressRight();       // right held, left not held
    void ReleaseRight();     // right not held
    void PressAccelerate();  // accelerate held, brake not held
    void ReleaseAccelerate();  // accelerate and brake not held
    void PressBrake();       // brake held, accelerate unchanged
    void ReleaseBrake();     // accelerate and brake not held
    void RequestRespawn() { Respawn(); }  // as Respawn; a refused request does nothing

    // --- Readings ----------------------------------------------------------------------------
    // The car's velocity in its own frame, forward component, world units per second.
    float localForwardSpeed() const;
    // Top speed with every offset applied, world units per second.
    float topSpeed() const;
    // Wheels whose ray touched the ground in the last physics step (0..4).
    int groundedWheels() const { return grounded_; }
    // This step's combined intent: throttle and brake 0..1, steering -1 (left) .. 1 (right).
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
    void ReadIntent(float dt);
    void Suspension(float dt);
    void Drive(float dt);
    void Steer(float dt);
    void KeepUpright(float dt);
    void UpdateWheelVisuals(float dt);
    void UpdateSounds();
    float PadValue(const std::string& binding, bool negativeSide) const;
    bool PadWentDown(const std::string& binding) const;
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
    float keyboardSteer_ = 0.0f;             // keyboard steering eases in and out
    float slip_ = 0.0f;                      // sideways speed, world units per second
    float flippedSeconds_ = 0.0f;           // upside down, waiting for a respawn
    int lastLap_ = 1;
    int respawns_ = 0;
    engine::vec3 pausedVelocity_{0.0f}, pausedAngular_{0.0f};
    bool pausedKinematic_ = false;
};

// Marks the object a car template designates as its selection pivot (no behaviour).
class pivotCarSelection : public engine::Component {};

}  // namespace platform
