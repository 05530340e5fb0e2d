#pragma once
// A player's chase camera (tag "CarCamera"): behind and above the car's camera target, turning
// after it along the shorter arc and following its height with some lag, always looking at it.
// It moves once a physics step.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace platform {
class VehicleController;
}

namespace race {

class Cam_Follow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  // the car's camTarget
    float distance = 10.0f;        // behind the target, horizontally, world units
    float height = 5.0f;           // above the target, world units
    float rotationDamping = 3.0f;  // share of the yaw gap closed per second, 1/s
    float heightDamping = 2.0f;    // share of the height gap closed per second, 1/s
    bool b_Pause = false;
    bool b_Find_Target_Automatically = false;  // first frame: follow a car tagged "Car"

    // Follows the car's camTarget; with split screen the camera takes the left half of the
    // screen, otherwise its viewport stays as the scene set it.
    void InitCamera(platform::VehicleController* car, bool b_Splitscreen);
    void Pause() { b_Pause = !b_Pause; }

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace race
