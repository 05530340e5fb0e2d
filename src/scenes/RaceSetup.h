#pragma once
// Furnishes a freshly built track scene with the race: "Game_Manager" (race manager and
// countdown), the lap counter on the start line, the two chase cameras and the split-screen
// divider, the race display, the pause page, the result pages (5 race, 6 arcade results,
// 7 setting up, 9 time-trial name entry, 10 congratulation), the on-screen buttons
// "Canvas_MobileButtons", the gamepad checker "Check_GamepadInputs" and the event system.
#include <functional>
#include <memory>

#include "engine/core/Runtime.h"
#include "scenes/tracks/TrackScenes.h"

namespace controls {
struct DefaultInputsValues;
}
namespace race {
struct InventoryCar;
}

namespace scenes {

struct RaceSetupOptions {
    // Adds what else lives on "Game_Manager" (the difficulty table of the computer drivers);
    // called after the race manager and the countdown were added, before their creation.
    std::function<void(engine::SceneObject& gameManager)> furnishGameManager;
    int laps = 3;                    // laps of a race
    std::shared_ptr<const controls::DefaultInputsValues> defaultInputs;  // none: built-in table
};

// Builds the race's objects into the current track scene. The car templates are the car
// catalog's, by slot.
void BuildRaceObjects(engine::Runtime& runtime, const TrackBuild& build, const RaceSetupOptions& options = {});

// The race's list of cars by slot, named as the car catalog names them (menus and races share it).
std::shared_ptr<race::InventoryCar> CarInventory(const CarCatalog& catalog);

}  // namespace scenes
