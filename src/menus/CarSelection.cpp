/*
 * Shows one car model per slot and keeps the slot's index, its model and its stored choice in
 * agreement. Whatever changes an index, be it a side step, a restored setting, the shuffle or the
 * colour check, then calls LoadNewCar, which rebuilds the model and stores the index. Stepping and
 * opening the page both end with KeepRivalsApart, since a person's new car can clash with a
 * computer slot. OnFrame feeds key and pad steps to lastCar and NextCar. A slot number means the
 * same slot in ListOfCars and in the inventory.
 */
#include "menus/CarSelection.h"

#include <algorithm>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Body3D.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"
#include "race/InventoryCar.h"
#include "race/RivalPaint.h"

namespace menus {

void CarSelection::OnCreate() {
    // The scene fills ListOfCars; the latches are built on the first frame.
    steps.latched.clear();
}

void CarSelection::OnFirstFrame() {
    auto* es = runtime().Find("EventSystem");
    eventSystem = es ? es->GetComponent<engine::EventSystem>() : nullptr;
    if (!eventSystem)
        log().Warning("Zandrel : The scene needs an object named EventSystem with an event system for car selection.");
    updateInputs();
}

void CarSelection::updateInputs() {
    steps.Reset(input());
}

// Gives 0 for a missing inventory or an unknown slot, so callers need one test before they index
// Cars or take a remainder by the count.
int CarSelection::CarCount(int slot) const {
    if (!inventoryItemCar || slot < 0 || slot >= static_cast<int>(inventoryItemCar->inventoryItem.size())) return 0;
    return static_cast<int>(inventoryItemCar->inventoryItem[slot].Cars.size());
}

void CarSelection::lastCar(int slot) {
    if (slot < 0 || slot >= static_cast<int>(ListOfCars.size())) return;
    const int count = CarCount(slot);
    if (count == 0) return;
    int& c = ListOfCars[slot].currentCarSelection;
    // Wraps backwards: with 5 cars, index 0 goes to 4 and index 3 goes to 2.
    c = c - 1 < 0 ? count - 1 : c - 1;
    LoadNewCar(slot);
    KeepRivalsApart();
}

void CarSelection::NextCar(int slot) {
    if (slot < 0 || slot >= static_cast<int>(ListOfCars.size())) return;
    const int count = CarCount(slot);
    if (count == 0) return;
    int& c = ListOfCars[slot].currentCarSelection;
    c = (c + 1) % count;
    LoadNewCar(slot);
    KeepRivalsApart();
}

void CarSelection::LoadNewCar(int slot) {
    if (slot < 0 || slot >= static_cast<int>(ListOfCars.size())) return;
    _ListOfCars& entry = ListOfCars[slot];
    auto* pivot = entry.pivotToSpawnCar.get();
    // The removal has to be immediate: the loop counts the children again after each one, and a
    // removal put off to the end of the frame would never let it finish.
    if (pivot)
        while (pivot->transform()->childCount() > 0)
            runtime().DestroyNow(pivot->transform()->GetChild(0)->object());

    const int car = entry.currentCarSelection;
    const bool has = car >= 0 && car < CarCount(slot) && !inventoryItemCar->inventoryItem[slot].Cars[car].empty();
    // Returning here, or after a failed copy below, leaves the slot's stored name and choice as
    // they were. An empty entry in Cars counts as no car.
    if (!has || !pivot) {
        if (!has)
            log().Warning("Zandrel : You need to add a car on slot " + std::to_string(car) + " for player " +
                          std::to_string(slot + 1) +
                          " (see the object CheckCarSelection under Canvas_MainMenu)");
        return;
    }
    engine::SceneObject* copy =
        runtime().MakeCopy(inventoryItemCar->inventoryItem[slot].Cars[car], pivot->transform()->position(),
                              pivot->transform()->rotation(), pivot->transform());
    if (!copy) return;
    std::string name = copy->name();
    if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    copy->SetName(name);

    // A display, not a car: no physics, no driver, no engine sound.
    if (auto* body = copy->GetComponent<engine::Body3D>()) body->SetKinematic(true);
    auto* vc = copy->GetComponent<platform::VehicleController>();
    if (vc) {
        vc->SetEnabled(false);
        for (auto* s : {vc->engineSound.get(), vc->skidSound.get(), vc->impactSound.get()})
            if (s) s->mute = true;
    }
    if (auto* ai = copy->GetComponent<race::CarAI>()) ai->SetEnabled(false);

    // Hang the car by its own chosen point, facing the way the display faces.
    if (auto* own = vc ? vc->selectionPivot.get() : nullptr) {
        // The order matters. The point is first moved from the car to the pivot, then the car is
        // hung under the point, both keeping their world placement. Only then does setting the
        // point to the pivot's origin and rotation carry the whole car with it.
        own->transform()->SetParent(pivot->transform(), true);
        copy->transform()->SetParent(own->transform(), true);
        own->transform()->SetLocalPosition(engine::vec3(0.0f));
        own->transform()->SetRotation(pivot->transform()->rotation());
    }
    settings().SetString(platform::keys::CarName(slot), name);
    settings().SetInt(platform::keys::CarChoice(slot), car);
}

void CarSelection::Restore(int slot) {
    if (slot >= static_cast<int>(ListOfCars.size())) return;
    const std::string key = platform::keys::CarChoice(slot);
    // Without a stored choice the slot keeps its current index. A stored index outside the slot's
    // cars, such as 7 among 5, becomes 0 in the settings as well as on the page.
    if (settings().HasKey(key)) {
        const int stored = settings().GetInt(key);
        if (stored >= 0 && stored < CarCount(slot)) {
            ListOfCars[slot].currentCarSelection = stored;
        } else {
            settings().SetInt(key, 0);
            ListOfCars[slot].currentCarSelection = 0;
        }
    }
    LoadNewCar(slot);
}

void CarSelection::initCarSelection(int NumberOfPlayer) {
    if (ListOfCars.empty()) return;
    Restore(0);
    const int slots = static_cast<int>(ListOfCars.size());
    std::vector<int> candidates;
    // Candidates are car indexes below the slot count. With 4 slots, one player and car 2 in slot
    // 0, they are 0, 1 and 3, and after the shuffle slots 1 to 3 take one each, so no two of them
    // draw the same index.
    for (int c = 0; c < slots; ++c) {
        if (c == ListOfCars[0].currentCarSelection) continue;
        if (NumberOfPlayer == 2 && slots > 1 && c == ListOfCars[1].currentCarSelection) continue;
        candidates.push_back(c);
    }
    // Fisher-Yates with the game's seeded source: every order equally likely.
    for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i)
        std::swap(candidates[i], candidates[random().IntInclusive(0, i)]);

    const int players = settings().GetInt(platform::keys::kHowManyPlayers);
    auto take = [&](int slot, int index) {
        if (index >= 0 && index < static_cast<int>(candidates.size())) ListOfCars[slot].currentCarSelection = candidates[index];
        LoadNewCar(slot);
    };
    for (int k = 1; k < slots; ++k) {
        if (k == 1) {
            if (players == 2) Restore(1);
            else if (players == 1) take(1, 0);
        } else if (NumberOfPlayer == 2) {
            // With two players the computer slots begin at 2, so slot 2 takes candidate 0; with
            // one player they begin at 1, and slot 2 takes candidate 1.
            take(k, k - 2);
        } else if (NumberOfPlayer == 1) {
            take(k, k - 1);
        } else {
            LoadNewCar(k);
        }
    }
    KeepRivalsApart();
}

bool CarSelection::PersonsSlot(int slot) const {
    return slot == 0 || (slot == 1 && settings().GetInt(platform::keys::kHowManyPlayers) == 2);
}

void CarSelection::KeepRivalsApart() {
    if (!inventoryItemCar) return;
    const auto& slots = inventoryItemCar->inventoryItem;
    auto paintOf = [&](int slot) -> const std::vector<engine::Color>* {
        return slot < static_cast<int>(slots.size()) ? &slots[static_cast<std::size_t>(slot)].Paints : nullptr;
    };
    // The people's colours are gathered in full before a computer slot is compared with them.
    // Paints is indexed by car, like Cars, and a car without a paint entry adds no colour.
    std::vector<engine::Color> people;
    for (int i = 0; i < static_cast<int>(ListOfCars.size()); ++i) {
        const auto* paints = paintOf(i);
        const int car = ListOfCars[i].currentCarSelection;
        if (PersonsSlot(i) && paints && car >= 0 && car < static_cast<int>(paints->size()))
            people.push_back((*paints)[static_cast<std::size_t>(car)]);
    }
    for (int i = 0; i < static_cast<int>(ListOfCars.size()); ++i) {
        const auto* paints = paintOf(i);
        if (PersonsSlot(i) || !paints) continue;
        const int car = race::DistinctCarChoice(*paints, ListOfCars[i].currentCarSelection, people);
        if (car == ListOfCars[i].currentCarSelection) continue;
        ListOfCars[i].currentCarSelection = car;
        LoadNewCar(i);
    }
}

void CarSelection::initCarSelectionFromTrackSelection() {
    for (int i = 0; i < static_cast<int>(ListOfCars.size()); ++i) {
        auto* pivot = ListOfCars[i].pivotToSpawnCar.get();
        // A slot that already shows a model keeps it and its index. For the others a missing
        // setting means car 0, and LoadNewCar answers an index out of range with a warning.
        if (pivot && pivot->transform()->childCount() > 0) continue;
        ListOfCars[i].currentCarSelection = settings().GetInt(platform::keys::CarChoice(i), 0);
        LoadNewCar(i);
    }
}

std::string CarSelection::FindTheKeyCodeUpdate() const { return SideSteps::KeyName(input(), settings()); }

void CarSelection::OnFrame() {
    auto* page = parentMenu.get();
    if (!page || !page->liveInTree()) return;
    const bool two = settings().GetInt(platform::keys::kHowManyPlayers) == 2;
    // Steps are read for people's slots only: slot 0, and slot 1 when two players are stored.
    steps.Read(input(), settings(), two ? 2 : 1, [this](int slot, int step) {
        if (step < 0) lastCar(slot);
        else NextCar(slot);
    });
}

}  // namespace menus
