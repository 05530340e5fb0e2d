#include "controls/InitMobileInputs.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "platform/racingkit/VehicleController.h"

namespace controls {

void InitMobileInputs::F_InitMobileButtons(engine::SceneObject* car) {
    auto* vc = car ? car->GetComponent<platform::VehicleController>() : nullptr;
    if (!vc) {
        log().Warning("InitMobileInputs: the object handed over has no vehicle controller");
        return;
    }
    vehicle_ = vc;
}

}  // namespace controls
