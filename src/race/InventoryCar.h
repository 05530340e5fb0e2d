#pragma once
// The race's configuration records: the car templates per slot and the race switches
// (InventoryCar), and the global preferences with the test-mode switch (InventoryGlobalPrefs).
// Scene builders fill them from the data files and share them between the race components.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace race {

// The car templates of one slot, indexed by the stored car choice.
struct ItemCar {
    std::vector<engine::TemplateRef> Cars;
    std::vector<engine::Color> Paints;  // each car's body colour, beside Cars (may be empty)
};

struct InventoryCar {
    std::vector<ItemCar> inventoryItem;  // one entry per slot (index 0 is slot 1)
    bool b_mobile = false;               // phone build: the mobile offsets apply to every car
    float mobileMaxSpeedOffset = 0.0f;   // written into each car's offsetSpeedForMobile
    float mobileWheelStearingOffsetReactivity = 0.0f;  // into offsetRotationForMobile, deg/s
    bool b_Countdown = true;             // races start with the countdown
    bool b_LapCounter = true;            // the lap counter counts laps and ends the race
};

struct ItemGlobalPrefs {
    bool b_TestMode = false;              // the scene's own cars race instead of the menu choices
    engine::TemplateRef Canvas_TestMode;  // overlay shown in test mode
};

struct InventoryGlobalPrefs {
    std::vector<ItemGlobalPrefs> inventoryItem;  // only entry 0 is read

    bool testMode() const { return !inventoryItem.empty() && inventoryItem.front().b_TestMode; }
};

// Marks the track's path object; no behaviour.
class PathCircuit : public engine::Component {};

}  // namespace race
