#pragma once
// Bound to the control that closes the input menu: every car re-reads its player's bindings,
// so keys remapped during a paused race take effect at once.
#include "engine/core/Component.h"

namespace controls {

class UpdateCarSettingInUI : public engine::Component {
public:
    // Runs the binding refresh of every car tagged "Car" that has a vehicle controller.
    void updateAllCarInputsWhenExitInputMenu();
};

}  // namespace controls
