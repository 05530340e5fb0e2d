#include "platform/racingkit/PlayerDriver.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/RaceLinks.h"
#include "platform/racingkit/VehicleController.h"

namespace platform {

namespace maths = engine::maths;

// --- On-screen buttons ---------------------------------------------------------------------------

void PlayerDriver::PressLeft() { b_btn_Left = true; b_btn_Right = false; }
void PlayerDriver::ReleaseLeft() { b_btn_Left = false; }
void PlayerDriver::PressRight() { b_btn_Right = true; b_btn_Left = false; }
void PlayerDriver::ReleaseRight() { b_btn_Right = false; }
void PlayerDriver::PressAccelerate() { b_btn_Acce = true; b_btn_Break = false; }
void PlayerDriver::ReleaseAccelerate() { b_btn_Acce = false; b_btn_Break = false; }
// Accelerate and brake can both be held after this, and releasing either one clears both.
void PlayerDriver::PressBrake() { b_btn_Break = true; }
void PlayerDriver::ReleaseBrake() { b_btn_Acce = false; b_btn_Break = false; }

// --- Bindings ------------------------------------------------------------------------------------

VehicleController* PlayerDriver::FindCar() {
    if (!car_) car_ = object()->GetComponent<VehicleController>();
    return car_.get();
}

void PlayerDriver::OnFirstFrame() {
    VehicleController* car = FindCar();
    computer_ = object()->GetComponent<ComputerDriver>();
    // A car shown in a menu has its controller off: nothing to read for it.
    if (!car || !car->enabled()) return;
    respawnsSeen_ = car->respawnCount();
    // Without this flag the bindings stay empty, and keys and pad do nothing, until
    // RefreshBindings is called from elsewhere.
    if (car->b_InitInputWhenGameStart) RefreshBindings();
}

void PlayerDriver::RefreshBindings() {
    auto& s = settings();
    const VehicleController* car = FindCar();
    // Without a vehicle controller the bindings of player 1 are read.
    const int n = car ? car->playerNumber : 1;
    auto pad = [&](BindingAction a) { return ReadBinding(s, n, BindingDevice::Pad, a); };
    // Keyboard names become keys once here, while pad names stay text because they may name an
    // axis, which is read differently from a button.
    auto key = [&](BindingAction a) { return BindingToKey(ReadBinding(s, n, BindingDevice::Desktop, a)); };
    bindings_.padLeft = pad(BindingAction::Left);
    bindings_.padRight = pad(BindingAction::Right);
    bindings_.padAcceleration = pad(BindingAction::Acceleration);
    bindings_.padBreak = pad(BindingAction::Break);
    bindings_.padRespawn = pad(BindingAction::Respawn);
    bindings_.keyLeft = key(BindingAction::Left);
    bindings_.keyRight = key(BindingAction::Right);
    bindings_.keyAcceleration = key(BindingAction::Acceleration);
    bindings_.keyBreak = key(BindingAction::Break);
    bindings_.keyRespawn = key(BindingAction::Respawn);
    if (n == 1)
        if (auto* group = runtime().Find("Canvas_MobileButtons"))
            if (auto* host = group->GetComponent<MobileButtonsHost>()) host->F_InitMobileButtons(object());
}

// Asked anew on each call, so switching the computer driver on or off takes effect at once; a car
// without one is driven by its player.
bool PlayerDriver::drives() const {
    const ComputerDriver* d = computer_.get();
    return !(d && d->enabled());
}

// --- Input -----------------------------------------------------------------------------------------

bool PlayerDriver::PadWentDown(const std::string& binding) const {
    // An axis has no moment of going down here, so a respawn bound to an axis does not trigger.
    if (binding.empty() || binding.find("Axis") != std::string::npos) return false;
    return input().KeyWentDown(binding);
}

float PlayerDriver::PadValue(const std::string& binding, bool negativeSide) const {
    if (binding.empty()) return 0.0f;
    if (binding.find("Axis") != std::string::npos) {
        float v = input().RawAxis(binding);
        v = negativeSide ? -v : v;
        // Rescaled so that the value grows from 0 at the edge of the dead zone instead of jumping:
        // with a dead zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5.
        return v <= padDeadZone ? 0.0f : std::min(1.0f, (v - padDeadZone) / (1.0f - padDeadZone));
    }
    return input().KeyHeld(binding) ? 1.0f : 0.0f;
}

void PlayerDriver::Sample() {
    sampledFrame_ = time().frameCount;
    const auto& in = input();
    auto held = [&](engine::Key k) { return k != engine::Key::None && in.KeyHeld(k); };
    keys_.left = held(bindings_.keyLeft) || standIn.left;
    keys_.right = held(bindings_.keyRight) || standIn.right;
    keys_.accelerate = held(bindings_.keyAcceleration) || standIn.accelerate;
    keys_.brake = held(bindings_.keyBreak) || standIn.brake;
    padThrottle_ = PadValue(bindings_.padAcceleration, false);
    padBrake_ = PadValue(bindings_.padBreak, false);
    padRight_ = PadValue(bindings_.padRight, false);
    // Left reads the negative side, so one axis can serve both directions: a raw -0.575 gives left
    // 0.5 and right 0.
    padLeft_ = PadValue(bindings_.padLeft, true);
}

// --- The intent ------------------------------------------------------------------------------------

void PlayerDriver::OnPhysicsStep() {
    VehicleController* car = car_.get();
    if (!car || !car->isLiveAndEnabled() || !drives()) return;
    // Only the steps the car drives in count, so the keyboard steering eases on the car's clock.
    const engine::Body3D* rb = car->body();
    if (car->b_Pause() || !rb || rb->kinematic()) return;
    // Later steps in the same frame reuse the sample, while the easing below still advances in
    // each of them.
    if (sampledFrame_ != time().frameCount) Sample();
    if (car->respawnCount() != respawnsSeen_) {
        respawnsSeen_ = car->respawnCount();
        keyboardSteer_ = 0.0f;  // the car comes back with its wheels straight
    }
    float accel = b_btn_Acce || keys_.accelerate ? 1.0f : 0.0f;
    float brake = b_btn_Break || keys_.brake ? 1.0f : 0.0f;
    float steer = (b_btn_Right ? 1.0f : 0.0f) - (b_btn_Left ? 1.0f : 0.0f);
    const float keys = (keys_.right ? 1.0f : 0.0f) - (keys_.left ? 1.0f : 0.0f);
    // Letting go, holding both sides or steering across uses the faster rate. At the defaults and
    // a step of 0.02 s, steering moves 0.1 per step towards a held side and 0.16 per step back.
    const float rate = (keys == 0.0f || keys * keyboardSteer_ < 0.0f) ? keySteerOut : keySteerIn;
    keyboardSteer_ = maths::MoveTowards(keyboardSteer_, keys, rate * time().stepSeconds);
    // For the pedals the strongest source wins, while steering sources add up: full right on the
    // keys with the pad at half left gives 0.5.
    accel = std::max(accel, padThrottle_);
    brake = std::max(brake, padBrake_);
    steer += keyboardSteer_ + padRight_ - padLeft_;

    DriveIntent& intent = car->intent;
    intent.throttle = maths::Clamp01(accel);
    intent.brake = maths::Clamp01(brake);
    intent.steer = maths::Clamp(steer, -1.0f, 1.0f);
    intent.rollOut = car->raceIsFinished;  // a person's car is taken out of their hands at the finish
}

void PlayerDriver::OnFrame() {
    bool asked = respawnAsked_;
    // Cleared before the checks below, so a request made while the car is off is dropped and does
    // not fire later.
    respawnAsked_ = false;
    VehicleController* car = car_.get();
    if (!car || !car->isLiveAndEnabled()) return;
    // Only the bindings are held back by a pause or the computer driver; a RequestRespawn call
    // gets through both.
    if (drives() && !car->b_Pause()) {
        const engine::Key key = bindings_.keyRespawn;
        asked = asked || (key != engine::Key::None && input().KeyWentDown(key)) || PadWentDown(bindings_.padRespawn);
    }
    // Only ever raised here, so a frame without a request does not cancel one the car has yet to
    // take.
    if (asked) car->intent.respawn = true;
}

}  // namespace platform
