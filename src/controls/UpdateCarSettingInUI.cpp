#include "controls/UpdateCarSettingInUI.h"

#include "engine/core/Runtime.h"
#include "platform/racingkit/VehicleController.h"

namespace controls {

void UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu() {
    for (engine::SceneObject* car : runtime().FindAllTagged("Car"))
        if (auto* vc = car->GetComponent<platform::VehicleController>()) vc->RefreshBindings();
}

}  // namespace controls
