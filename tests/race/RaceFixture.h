/*
 * Builds a whole race in code, so a test can set a few options, step the runtime and look at the
 * outcome. RaceScene writes the settings and fills the car inventory first, then creates the
 * objects, and builds the game manager last because it is linked to nearly all the others. The
 * cars come from templates that RegisterCar registers under the names in the inventory. Cars reach
 * their slots only once the race is set up, so a test steps the runtime before it asks for slot or
 * driver.
 */
#pragma once
// A small race scene for the race-rule tests: a rectangular path, four spawn points, the start
// line, "Game_Manager" with its countdown, two chase cameras, the page manager, the players'
// displays, and car templates (two per slot) whose computer driver is a stand-in that only
// counts its calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Cam_Follow.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/InventoryCar.h"
#include "race/LapCounter.h"

namespace racetest {

// Fills the place of the computer driver on each car through the base class, so code that looks
// for a ComputerDriver finds one that neither steers nor changes any values. Each copy of a
// template gets its own component, so the counts are per car.
class StandInDriver : public platform::ComputerDriver {
public:
    int pauses = 0;
    int rolls = 0;
    void Pause() override { ++pauses; }
    void F_RandomCarValues() override { ++rolls; }
};

// The defaults describe an ordinary one-player arcade race with a countdown and one car already in
// the scene; a test names only what differs.
struct RaceOptions {
    std::string mode = "Arcade";
    int players = 1;
    bool countdown = true;     // the inventory's b_Countdown
    bool tuningZone = false;
    bool testMode = false;
    int placeholders = 1;      // cars already standing in the scene
    bool spawns = true;
    std::string storedLeft;    // stored "PP_1_Desktop_Left" before the scene starts, if any
};

// One row for each slot, two cars to choose from in each. The names serve as template names too,
// so they must stay distinct.
inline const char* kSlotCars[4][2] = {{"Red", "Crimson"}, {"Blue", "Navy"}, {"Green", "Lime"}, {"Gold", "Amber"}};

// The function given to the template runs for each copy, long after this call has returned, so it
// captures the player number by value. The camera target is a child one unit above the car and
// moves with it.
inline void RegisterCar(engine::Runtime& rt, const std::string& name, int playerNumber) {
    rt.RegisterTemplate(name, [playerNumber](engine::SceneObject& root) {
        root.SetTag("Car");
        auto* target = root.runtime().CreateObject("camTarget", root.transform());
        target->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        root.AddComponent<platform::PlayerDriver>();
        auto* vc = root.AddComponent<platform::VehicleController>();
        vc->playerNumber = playerNumber;
        vc->camTarget = target;
        root.AddComponent<platform::PathFollower>();
        root.AddComponent<StandInDriver>();
    });
}

struct RaceScene {
    // Declared first and so destroyed last: the plain pointers below lead into objects that this
    // runtime owns.
    engine::testing::TestRuntime tr;
    std::shared_ptr<race::InventoryCar> inventory = std::make_shared<race::InventoryCar>();
    race::Game_Manager* gm = nullptr;
    race::Countdown* countdown = nullptr;
    race::LapCounter* lap = nullptr;
    race::Cam_Follow* cam1 = nullptr;
    race::Cam_Follow* cam2 = nullptr;
    platform::MenuPageManager* pages = nullptr;
    std::vector<int> pagesShown;
    engine::SceneObject *p1Pos = nullptr, *p1Pos2 = nullptr, *p2Pos = nullptr, *p2Pos2 = nullptr, *p2Lap = nullptr;
    engine::SceneObject *divider1 = nullptr, *divider2 = nullptr;
    engine::Text *txtP1 = nullptr, *txtP2 = nullptr, *txtTimer = nullptr, *txtP1Lap = nullptr, *txtP2Lap = nullptr;

    // The order matters. Settings and inventory are ready before any scene object exists, and each
    // object is created before another one is linked to it.
    explicit RaceScene(const RaceOptions& o = {}) {
        tr.log().SetEcho(false);
        engine::Runtime& rt = tr.runtime();
        auto& s = tr.settings();
        s.SetString("Which_GameMode", o.mode);
        s.SetInt("HowManyPlayers", o.players);
        s.SetInt("DifficultyChoise", 1);
        if (!o.storedLeft.empty()) s.SetString("PP_1_Desktop_Left", o.storedLeft);
        // The keys count from 0 while player numbers count from 1. The stored choice alternates 0,
        // 1, 0, 1, which selects Red, Navy, Green and Amber, so a test can tell a stored choice
        // from a plain first entry.
        for (int i = 0; i < 4; ++i) s.SetInt("Player_" + std::to_string(i) + "_CarLastSelection", i % 2);
        inventory->b_Countdown = o.countdown;
        inventory->inventoryItem.resize(4);
        for (int slot = 0; slot < 4; ++slot)
            for (const char* name : kSlotCars[slot]) {
                RegisterCar(rt, name, slot + 1);
                inventory->inventoryItem[static_cast<std::size_t>(slot)].Cars.push_back({name});
            }

        tr.Build("Track_Path", [](engine::SceneObject& o) {
            o.AddComponent<platform::TrackCircuit>()->SetPath(
                {{0, 0, 0}, {0, 0, 100}, {40, 0, 100}, {40, 0, 0}}, {6, 6, 6, 6});
        });
        if (o.spawns)
            for (int n = 1; n <= 4; ++n) {
                auto* sp = tr.Create("Start_Position_0" + std::to_string(n));
                // Two staggered columns: position 1 is at x 3, z 8, position 2 at x 0, z 6,
                // position 3 at x 3, z 4 and position 4 at x 0, z 2. The angles 10, 20, 30 and 40
                // differ, so a car's heading also tells which position it was given.
                sp->transform()->SetPosition({(n % 2) * 3.0f, 0.0f, 10.0f - n * 2.0f});
                sp->transform()->SetAngles({0.0f, 10.0f * n, 0.0f});
            }
        // Returns the text and, if asked, also hands out the object that holds it, because the
        // manager is linked to objects and the lap counter to texts.
        auto text = [&](const std::string& name, engine::SceneObject** holder = nullptr) {
            auto* obj = tr.Create(name);
            if (holder) *holder = obj;
            return obj->AddComponent<engine::Text>();
        };
        txtP1 = text("Txt_P1", &p1Pos);
        p1Pos2 = tr.Create("P1PosPart2");
        txtP2 = text("Txt_P2", &p2Pos);
        p2Pos2 = tr.Create("P2PosPart2");
        txtTimer = text("Txt_Timer");
        txtP1Lap = text("Txt_P1_Lap");
        txtP2Lap = text("Txt_P2_Lap", &p2Lap);
        divider1 = tr.Create("Divider1");
        divider2 = tr.Create("Divider2");

        // Comes after the texts, since the pointers are copied here and would still be null any
        // earlier.
        tr.Build("StartLine_lapCounter", [&](engine::SceneObject& obj) {
            lap = obj.AddComponent<race::LapCounter>();
            lap->Txt_P1 = txtP1;
            lap->Txt_P2 = txtP2;
            lap->Txt_Timer = txtTimer;
            lap->Txt_P1_Lap = txtP1Lap;
            lap->Txt_P2_Lap = txtP2Lap;
            lap->inventoryItemCar = inventory;
        });
        auto camera = [&](const std::string& name) {
            // Filled inside the callback and returned right after it, which relies on Build
            // running the callback before it returns.
            race::Cam_Follow* f = nullptr;
            tr.Build(name, [&](engine::SceneObject& obj) {
                obj.SetTag("CarCamera");
                obj.AddComponent<engine::Camera>();
                f = obj.AddComponent<race::Cam_Follow>();
            });
            return f;
        };
        cam1 = camera("Cam_P1");
        cam2 = camera("Cam_P2");
        // The right half of the screen, for the second player. The camera starts switched off.
        cam2->object()->GetComponent<engine::Camera>()->rect = engine::ViewportRect{0.5f, 0.0f, 0.5f, 1.0f};
        cam2->object()->SetLive(false);

        tr.Build("Canvas_MainMenu", [&](engine::SceneObject& obj) {
            pages = obj.AddComponent<platform::MenuPageManager>();
            // Eleven pages, 0 to 10, so that a page's number is also its index in the list.
            for (int i = 0; i <= 10; ++i) pages->pages.emplace_back(tr.Create("Page" + std::to_string(i)));
        });
        // Keeps the order in which pages were shown, not just the current one. The handler
        // captures this, so a RaceScene must not be copied or moved.
        pages->onPageShown.Add(this, [this](int n) { pagesShown.push_back(n); });

        for (int i = 0; i < o.placeholders; ++i) {
            // The names repeat after four, but the player number is overwritten with the running
            // count: a fifth placeholder is a second Red with number 5, not 1.
            auto* car = rt.MakeCopy(kSlotCars[i % 4][0]);
            car->SetName("Placeholder" + std::to_string(i));
            car->GetComponent<platform::VehicleController>()->playerNumber = i + 1;
        }
        // Stays null unless test mode is asked for, so the manager is also run without any global
        // preferences.
        std::shared_ptr<race::InventoryGlobalPrefs> prefs;
        if (o.testMode) {
            prefs = std::make_shared<race::InventoryGlobalPrefs>();
            prefs->inventoryItem.push_back({true, {}});
        }
        // Last, because its fields take the cameras, pages, dividers and displays made above. The
        // countdown sits on the same object and is added before the manager.
        tr.Build("Game_Manager", [&](engine::SceneObject& obj) {
            countdown = obj.AddComponent<race::Countdown>();
            countdown->list_Txt = {"3", "2", "1", "GO!"};
            countdown->txt_Countdown = obj.AddComponent<engine::Text>();
            gm = obj.AddComponent<race::Game_Manager>();
            gm->inventoryItemCar = inventory;
            gm->inventoryItemList = prefs;
            gm->b_TuningZone = o.tuningZone;
            gm->cam_P1 = cam1;
            gm->cam_P2 = cam2;
            gm->canvas_MainMenu = pages;
            gm->obj_LineSplitScreen_Part_01 = divider1;
            gm->obj_LineSplitScreen_Part_02 = divider2;
            gm->Player1Position = p1Pos;
            gm->Player1PositionPart2 = p1Pos2;
            gm->Player2Position = p2Pos;
            gm->Player2PositionPart2 = p2Pos2;
            gm->Player1LapCounter = txtP1Lap->object();
            gm->Player2LapCounter = p2Lap;
        });
    }

    // The cars in their slots once the race is set up.
    platform::VehicleController* slot(int n) const {
        // Slots count from 1, so n must be at least 1. A slot beyond the list gives null, which is
        // also the answer before the race has filled the list.
        return n - 1 < static_cast<int>(gm->list_Cars.size()) ? gm->list_Cars[static_cast<std::size_t>(n - 1)].get()
                                                             : nullptr;
    }
    platform::PlayerDriver* driver(int n) const {
        // An empty slot passes through as null instead of being followed.
        const platform::VehicleController* car = slot(n);
        return car ? car->object()->GetComponent<platform::PlayerDriver>() : nullptr;
    }
    // Goes by tag, not by slot, so it also finds cars that stand in the scene without being in the
    // race.
    std::vector<engine::SceneObject*> cars() { return tr.runtime().FindAllTagged("Car"); }
};

// False for a missing car as well as for a person's. A test that expects false should therefore
// check first that the slot is filled.
inline bool Computer(const platform::VehicleController* car) { return car && race::IsComputerDriven(*car); }

}  // namespace racetest
