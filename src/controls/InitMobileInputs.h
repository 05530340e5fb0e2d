#pragma once
// The on-screen button group "Canvas_MobileButtons": remembers which car the buttons drive.
// Player 1's car hands itself over whenever it refreshes its bindings.
#include "engine/core/Ref.h"
#include "platform/racingkit/RaceLinks.h"

namespace platform {
class VehicleController;
}

namespace controls {

class InitMobileInputs : public platform::MobileButtonsHost {
public:
    // Keeps the car's vehicle controller as the one to drive (a car without one is logged).
    void F_InitMobileButtons(engine::SceneObject* car) override;
    // The car the buttons drive, or null until one has handed itself over.
    platform::VehicleController* vehicle() const { return vehicle_.get(); }

private:
    engine::Ref<platform::VehicleController> vehicle_;
};

}  // namespace controls
