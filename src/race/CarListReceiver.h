#pragma once
// What the race manager hands the car list to once the cars are on the grid: every object
// tagged "TriggerAI" carries a component deriving from this (the computer drivers' trigger
// zones), whose InitTriggersAI receives the slots (index = slot - 1; empty slots are empty).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace platform {
class VehicleController;
}

namespace race {

class CarListReceiver : public engine::Component {
public:
    virtual void InitTriggersAI(const std::vector<engine::Ref<platform::VehicleController>>& cars) = 0;
};

}  // namespace race
