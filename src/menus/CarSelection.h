#pragma once
// Car selection: each slot of the race shows a copy of its chosen car on a display pivot.
// The players step through their slot's cars with their bindings, the arrow keys, their pad's
// stick or the on-screen arrows; the computer slots get distinct random cars when the page
// opens, and a computer car that would wear a person's colour is swapped for one that does not.
// Every shown car is stored at once ("Player_<i>_CarLastSelection", "Player_<i>_Car"),
// so the race is built from whatever was on screen last.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menus/SideSteps.h"

namespace engine {
class EventSystem;
class Input;
}  // namespace engine
namespace race {
struct InventoryCar;
}

namespace menus {

// One slot of the page.
struct _ListOfCars {
    int currentCarSelection = 0;                   // index into the slot's car templates
    engine::Ref<engine::SceneObject> pivotToSpawnCar;  // where the slot's model is shown
};

class CarSelection : public engine::Component {
public:
    bool SeeInspector = false;  // for editing tools only
    std::vector<_ListOfCars> ListOfCars;  // one per slot, index = slot index
    engine::Ref<engine::EventSystem> eventSystem;  // found on "EventSystem" on the first frame
    SideSteps steps;  // Left/Right from keys and pads
    engine::Ref<engine::SceneObject> parentMenu;   // navigation runs only while it is shown
    std::shared_ptr<const race::InventoryCar> inventoryItemCar;

    // One cleared latch per connected joystick.
    void updateInputs();
    // Opening the page for one or two players: restores the players' cars, draws the
    // computer cars.
    void initCarSelection(int NumberOfPlayer);
    // Back from track selection: shows the stored car of every slot that shows none.
    void initCarSelectionFromTrackSelection();
    // The on-screen arrows (slot index).
    void lastCar(int playerNumber);
    void NextCar(int playerNumber);
    // Shows the slot's current car and stores it.
    void LoadNewCar(int playerNumber);
    // This frame's navigation key name, or "None".
    std::string FindTheKeyCodeUpdate() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    int CarCount(int slot) const;
    void Restore(int slot);
    bool PersonsSlot(int slot) const;
    // Computer slots whose car is near a person's colour take the car of their slot furthest from it.
    void KeepRivalsApart();
};

}  // namespace menus
