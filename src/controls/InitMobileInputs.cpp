#include "controls/InitMobileInputs.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "platform/racingkit/PlayerDriver.h"

namespace controls {

void InitMobileInputs::F_InitMobileButtons(engine::SceneObject* car) {
    auto* driver = car ? car->GetComponent<platform::PlayerDriver>() : nullptr;
    if (!driver) {
        log().Warning("InitMobileInputs: the object handed over has no player driver");
        return;
    }
    driver_ = driver;
}

}  // namespace controls
