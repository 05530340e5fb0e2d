#pragma once
// An on-screen button group ("Canvas_MobileButtons", "Canvas_MobileButtons_P2"): remembers
// which car its buttons drive. Player 1's car hands itself over when it refreshes its bindings
// while the group is shown; otherwise the group finds its player's car itself the first time
// a button or the touch switch asks (a hidden group is invisible to name lookups).
#include "engine/core/Ref.h"
#include "platform/racingkit/RaceLinks.h"

namespace platform {
class PlayerDriver;
}

namespace controls {

class InitMobileInputs : public platform::MobileButtonsHost {
public:
    int playerNumber = 1;  // whose car the buttons drive

    // Keeps the car's player driver as the one the buttons press (a car without one is logged,
    // another player's car is ignored).
    void F_InitMobileButtons(engine::SceneObject* car) override;
    // The player driver of this player's car, looked up until one is found; null while the
    // race has none (or a computer drives it).
    platform::PlayerDriver* driver();

private:
    engine::Ref<platform::PlayerDriver> driver_;
};

}  // namespace controls
