#pragma once
// A person's driver, on the car beside its vehicle controller. It turns what its player asks
// into the car's intent: the player's stored keyboard and pad bindings, the on-screen buttons
// (b_btn_Acce, b_btn_Break, b_btn_Left, b_btn_Right, pressed by the phone build's buttons) and
// a stand-in's held controls (the race bot). It stands aside while the car's computer driver is
// enabled, and does nothing for a car whose vehicle controller is off (a menu display).
//
// The keys and axes are sampled once a frame, when the frame's first physics step begins (they
// hold still through a frame); each physics step then eases the keyboard steering and writes
// the intent, so the car takes this frame's input in every step of it. The respawn binding is
// read each frame call, so a tap is never lost in a frame without a step.
//
// It shares the car's execution slot and runs just before the vehicle controller when it is
// added to the car before the controller (as the car builder does): the intent is then written
// right before the car reads it, and the bindings are read just before the car's first frame.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace platform {

class ComputerDriver;
class VehicleController;

// The player's bindings as the driver holds them after a refresh.
struct CarBindings {
    // Pad bindings as stored: an axis name ("Joystick1Axis1"), a joystick button name
    // ("Joystick1Button19") or "". Left takes the axis's negative side, the others the positive.
    std::string padLeft, padRight, padAcceleration, padBreak, padRespawn;
    // Keyboard bindings turned into keys (Key::None for "" and unknown names).
    engine::Key keyLeft = engine::Key::None;
    engine::Key keyRight = engine::Key::None;
    engine::Key keyAcceleration = engine::Key::None;
    engine::Key keyBreak = engine::Key::None;
    engine::Key keyRespawn = engine::Key::None;
};

// Controls held the way keys are: all or nothing, the steering eased in and out.
struct HeldControls {
    bool left = false, right = false, accelerate = false, brake = false;
};

class PlayerDriver : public engine::Component {
public:
    // --- On-screen buttons: held at once, not eased ------------------------------------------
    bool b_btn_Acce = false;
    bool b_btn_Break = false;
    bool b_btn_Left = false;
    bool b_btn_Right = false;
    // Each writes the button flags as the table of the controls says.
    void PressLeft();          // left held, right not held
    void ReleaseLeft();        // left not held
    void PressRight();         // right held, left not held
    void ReleaseRight();       // right not held
    void PressAccelerate();    // accelerate held, brake not held
    void ReleaseAccelerate();  // accelerate and brake not held
    void PressBrake();         // brake held, accelerate unchanged
    void ReleaseBrake();       // accelerate and brake not held
    // Asks for a respawn (the car refuses it as Respawn() does); taken in this frame's call.
    void RequestRespawn() { respawnAsked_ = true; }

    // Held by a stand-in for the player (the race bot), written before each frame's physics;
    // counted as the player's keys.
    HeldControls standIn;

    // Input shaping.
    float padDeadZone = 0.15f;  // stick and trigger travel that reads as nothing, share of full travel
    float keySteerIn = 5.0f;    // keyboard steering towards a held side, full lock per second
    float keySteerOut = 8.0f;   // and back to straight (or across), full lock per second

    // Re-reads this player's five pad and five keyboard bindings from the stored settings;
    // player 1 then hands the car to "Canvas_MobileButtons" when that object exists.
    void RefreshBindings();
    const CarBindings& bindings() const { return bindings_; }
    // False while the car's computer driver is enabled (the driver then writes nothing).
    bool drives() const;

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    VehicleController* FindCar();
    void Sample();
    float PadValue(const std::string& binding, bool negativeSide) const;
    bool PadWentDown(const std::string& binding) const;

    engine::Ref<VehicleController> car_;
    engine::Ref<ComputerDriver> computer_;
    CarBindings bindings_;
    // This frame's sample.
    std::int64_t sampledFrame_ = -1;
    HeldControls keys_;
    float padThrottle_ = 0.0f, padBrake_ = 0.0f, padRight_ = 0.0f, padLeft_ = 0.0f;
    float keyboardSteer_ = 0.0f;  // the eased keyboard steering, -1..1
    int respawnsSeen_ = 0;        // the car's respawn count when the steering was last eased
    bool respawnAsked_ = false;
};

}  // namespace platform
