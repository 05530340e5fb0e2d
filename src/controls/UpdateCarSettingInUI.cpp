/*
 * Looks up the objects tagged "Car" and refreshes each one's PlayerDriver bindings, passing over
 * those without that component.
 */
#include "controls/UpdateCarSettingInUI.h"

#include "engine/core/Runtime.h"
#include "platform/racingkit/PlayerDriver.h"

namespace controls {

void UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu() {
    for (engine::SceneObject* car : runtime().FindAllTagged("Car"))
        if (auto* driver = car->GetComponent<platform::PlayerDriver>()) driver->RefreshBindings();
}

}  // namespace controls
