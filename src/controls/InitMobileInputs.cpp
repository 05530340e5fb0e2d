/*
 * Ties a button group to one player driver, handed over by a car or searched for on demand. Both
 * ways end in driver_, which driver() looks at first, so a search runs only while that reference
 * is empty.
 */
#include "controls/InitMobileInputs.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"

namespace controls {

namespace {
// A car without a VehicleController counts as player 1's.
int PlayerOf(const platform::PlayerDriver& d) {
    const auto* car = d.object()->GetComponent<platform::VehicleController>();
    return car ? car->playerNumber : 1;
}
}  // namespace

void InitMobileInputs::F_InitMobileButtons(engine::SceneObject* car) {
    auto* driver = car ? car->GetComponent<platform::PlayerDriver>() : nullptr;
    if (!driver) {
        log().Warning("InitMobileInputs: the object handed over has no player driver");
        return;
    }
    if (PlayerOf(*driver) == playerNumber) driver_ = driver;
}

// Stricter than the hand-over: the search passes over drivers without a VehicleController.
platform::PlayerDriver* InitMobileInputs::driver() {
    if (!driver_)
        for (platform::PlayerDriver* d : runtime().FindComponents<platform::PlayerDriver>())
            if (d->object()->GetComponent<platform::VehicleController>() && PlayerOf(*d) == playerNumber && d->drives()) {
                driver_ = d;
                break;
            }
    return driver_.get();
}

}  // namespace controls
