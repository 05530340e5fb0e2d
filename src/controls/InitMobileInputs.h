#pragma once
// The on-screen button group "Canvas_MobileButtons": remembers which car the buttons drive.
// Player 1's car hands itself over whenever its player driver refreshes the bindings.
#include "engine/core/Ref.h"
#include "platform/racingkit/RaceLinks.h"

namespace platform {
class PlayerDriver;
}

namespace controls {

class InitMobileInputs : public platform::MobileButtonsHost {
public:
    // Keeps the car's player driver as the one the buttons press (a car without one is logged).
    void F_InitMobileButtons(engine::SceneObject* car) override;
    // The player driver of the car the buttons drive, or null until one has handed itself over.
    platform::PlayerDriver* driver() const { return driver_.get(); }

private:
    engine::Ref<platform::PlayerDriver> driver_;
};

}  // namespace controls
