// Car selection: what each slot shows and stores, the computer cars' draw, stepping, keys,
// sticks and the way back from track selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "menus/CarSelection.h"
#include "race/InventoryCar.h"

namespace {

using engine::Key;

// Sets up a car selection page in a test runtime and checks that three records of a choice agree:
// the number in ListOfCars, the model under the slot's pivot, and the stored Player_ settings.
// Make has to run before a test touches sel or page, which are null until then. Input tests then
// press keys or move sticks and step the runtime, while others call the CarSelection methods
// directly. CarPage inherits Rig, so its tests use these members as their own, and a test that
// needs several random draws builds further Rigs with other seeds.
struct Rig {
    explicit Rig(std::uint64_t seed = 1) : t(seed) {}
    engine::testing::TestRuntime t;
    menus::CarSelection* sel = nullptr;
    engine::SceneObject* page = nullptr;

    // Four slots, `cars` plain templates "Car0".. in every slot.
    void Make(int cars = 5) {
        auto inv = std::make_shared<race::InventoryCar>();
        for (int s = 0; s < 4; ++s) {
            race::ItemCar item;
            for (int c = 0; c < cars; ++c) item.Cars.push_back({"Car" + std::to_string(c)});
            inv->inventoryItem.push_back(item);
        }
        // The templates build empty objects, since the tests tell models apart by name alone.
        for (int c = 0; c < cars; ++c) t->RegisterTemplate("Car" + std::to_string(c), [](engine::SceneObject&) {});
        page = t.Create("Page");
        // The page object must exist before this call because the callback stores it as
        // parentMenu. The callback also fills the inventory and the four slots ahead of the first
        // Step.
        t.Build("CarSelection", [&](engine::SceneObject& o) {
            sel = o.AddComponent<menus::CarSelection>();
            sel->inventoryItemCar = inv;
            sel->parentMenu = page;
            for (int s = 0; s < 4; ++s) sel->ListOfCars.push_back({0, t.Create("Pivot" + std::to_string(s))});
        });
        t.Step();
    }
    int Shown(int slot) { return sel->ListOfCars[slot].currentCarSelection; }
    std::string Model(int slot) {
        auto* p = sel->ListOfCars[slot].pivotToSpawnCar.get();
        // Looks only at the pivot's first child and gives "" for an empty pivot; the number of
        // children has to be checked separately where it matters.
        return p->transform()->childCount() ? p->transform()->GetChild(0)->object()->name() : "";
    }
    // The PP_1 keys drive slot 0 and the PP_2 keys slot 1. For a pad, left and right name the same
    // axis, so the direction comes from the sign of its value.
    void Bindings() {
        auto& s = t.settings();
        s.SetString("PP_1_Desktop_Left", "LeftArrow");
        s.SetString("PP_1_Desktop_Right", "RightArrow");
        s.SetString("PP_2_Desktop_Left", "S");
        s.SetString("PP_2_Desktop_Right", "F");
        s.SetString("PP_1_Pad_Left", "Joystick1Axis1");
        s.SetString("PP_1_Pad_Right", "Joystick1Axis1");
        s.SetString("PP_2_Pad_Left", "Joystick2Axis1");
        s.SetString("PP_2_Pad_Right", "Joystick2Axis1");
    }
};

struct CarPage : ::testing::Test, Rig {};

TEST_F(CarPage, OnePlayerGetsThreeDistinctComputerCarsOutsideTheirOwnInEveryOrder) {
    std::set<std::vector<int>> orders;
    for (int seed = 1; seed <= 40; ++seed) {
        Rig r(seed);  // a fresh runtime per draw
        r.t.settings().SetInt("HowManyPlayers", 1);
        r.t.settings().SetInt("Player_0_CarLastSelection", 2);
        r.Make(5);
        r.sel->initCarSelection(1);
        ASSERT_EQ(r.Shown(0), 2);
        std::vector<int> cpu{r.Shown(1), r.Shown(2), r.Shown(3)};
        std::vector<int> sorted = cpu;
        std::sort(sorted.begin(), sorted.end());
        // There are five templates but four slots, so the draw covers cars 0 to 3. With the player
        // on 2 that leaves 0, 1 and 3, and car 4 must not appear.
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 3})) << "car numbers up to the slot count, not the template count";
        orders.insert(cpu);
        for (int s = 0; s < 4; ++s) {
            // Computer slots are stored like the player's, so number, name and model must agree in
            // all four.
            EXPECT_EQ(r.t.settings().GetInt("Player_" + std::to_string(s) + "_CarLastSelection", -1), r.Shown(s));
            EXPECT_EQ(r.t.settings().GetString("Player_" + std::to_string(s) + "_Car"), "Car" + std::to_string(r.Shown(s)));
            EXPECT_EQ(r.Model(s), "Car" + std::to_string(r.Shown(s))) << "the copy loses (Clone)";
        }
    }
    // Three cars have 3 x 2 x 1 = 6 orders; a draw that kept some car in a fixed slot would leave
    // fewer.
    EXPECT_EQ(orders.size(), 6u) << "all six orders of three cars turn up";
}

TEST_F(CarPage, TwoPlayersKeepTheirCarsAndTheComputerTakesTheOtherTwo) {
    t.settings().SetInt("HowManyPlayers", 2);
    t.settings().SetInt("Player_0_CarLastSelection", 0);
    t.settings().SetInt("Player_1_CarLastSelection", 1);
    Make(5);
    sel->ListOfCars[1].currentCarSelection = 1;
    sel->initCarSelection(2);
    EXPECT_EQ(Shown(0), 0);
    EXPECT_EQ(Shown(1), 1);
    std::set<int> cpu{Shown(2), Shown(3)};
    // A set is used because either order of the two remaining cars is right.
    EXPECT_EQ(cpu, (std::set<int>{2, 3}));
}

TEST_F(CarPage, AStoredChoiceBeyondTheCarsIsResetAndRewritten) {
    t.settings().SetInt("Player_0_CarLastSelection", 9);
    Make(3);
    sel->initCarSelection(1);
    // With three cars the valid numbers are 0 to 2. A stored 9 goes back to 0 and is not clamped
    // to 2.
    EXPECT_EQ(Shown(0), 0);
    EXPECT_EQ(t.settings().GetInt("Player_0_CarLastSelection", -1), 0);
}

TEST_F(CarPage, SteppingWrapsBothWaysAndReplacesTheModel) {
    Make(5);
    sel->lastCar(0);
    EXPECT_EQ(Shown(0), 4);
    EXPECT_EQ(Model(0), "Car4");
    // A single child shows that the old model was removed and not just covered by the new one.
    EXPECT_EQ(sel->ListOfCars[0].pivotToSpawnCar->transform()->childCount(), 1);
    sel->NextCar(0);
    EXPECT_EQ(Shown(0), 0);
    EXPECT_EQ(Model(0), "Car0");
}

TEST_F(CarPage, AnEmptyTemplateIsReportedAndNothingIsStored) {
    Make(2);
    // The inventory is copied and the copy swapped in, so the entry is emptied without editing the
    // object the page already holds.
    auto inv = std::make_shared<race::InventoryCar>(*sel->inventoryItemCar);
    inv->inventoryItem[0].Cars[1] = {};
    sel->inventoryItemCar = inv;
    sel->NextCar(0);
    // The message mixes two ways of counting: slot 1 is the car index from 0, and player 1 is slot
    // 0 counted from 1.
    EXPECT_TRUE(t.log().Contains("Zandrel : You need to add a car on slot 1 for player 1"));
    EXPECT_EQ(Model(0), "");
    EXPECT_FALSE(t.settings().HasKey("Player_0_CarLastSelection"));
}

TEST_F(CarPage, PlayerOneAlsoHasTheArrowsAndPlayerTwoWaitsForATwoPlayerGame) {
    Bindings();
    // Moving the stored left key to A leaves LeftArrow unbound, so it can only work as the extra
    // key of player one.
    t.settings().SetString("PP_1_Desktop_Left", "A");
    t.settings().SetInt("HowManyPlayers", 1);
    Make(5);
    struct Case {
        Key key;
        // Slot 0 goes from 0 back to 4 with A, then to 3 with LeftArrow, stays at 3 for S, and
        // returns to 4 with RightArrow. Slot 1 stays at 0 throughout.
        int slot0, slot1;
    } cases[] = {{Key::A, 4, 0}, {Key::LeftArrow, 3, 0}, {Key::S, 3, 0}, {Key::RightArrow, 4, 0}};
    for (const Case& c : cases) {
        t.Tap(c.key);
        t.Step(2);
        EXPECT_EQ(Shown(0), c.slot0) << engine::KeyName(c.key);
        EXPECT_EQ(Shown(1), c.slot1) << engine::KeyName(c.key);
    }
    // The page is not rebuilt after this change, so the player count has to be read again when a
    // key arrives. S now takes slot 1 from 0 back to 4.
    t.settings().SetInt("HowManyPlayers", 2);
    t.Tap(Key::S);
    t.Step(2);
    EXPECT_EQ(Shown(1), 4);
}

TEST_F(CarPage, OnlyTheFirstKeyOfTheFrameCounts) {
    Bindings();
    Make(5);
    // B comes before RightArrow in the enumeration and is no navigation key.
    t.Press(Key::B);
    t.Press(Key::RightArrow);
    t.Step(2);
    // RightArrow alone would show car 1. B is taken as the key of the frame, and the arrow is not
    // tried after it.
    EXPECT_EQ(Shown(0), 0);
}

TEST_F(CarPage, AHiddenPageIgnoresKeys) {
    Bindings();
    Make(5);
    // The page switched off is the parentMenu object, not the one carrying the CarSelection
    // component.
    page->SetLive(false);
    t.Tap(Key::RightArrow);
    t.Step(2);
    EXPECT_EQ(Shown(0), 0);
}

TEST_F(CarPage, AStickStepsOnceUntilItComesBackToTheCentre) {
    Bindings();
    t.input().feed().joystickNames = {"Pad A"};
    Make(5);
    t.Axis(1, 1, 1.0f);
    // The stick is held over for twenty frames yet gives one step; a step per frame would run
    // through the five cars several times.
    t.Step(20);
    EXPECT_EQ(Shown(0), 1);
    t.Axis(1, 1, 0.0f);
    t.Step(20);
    t.Axis(1, 1, 1.0f);
    t.Step(20);
    EXPECT_EQ(Shown(0), 2);
    t.Axis(1, 1, 0.0f);
    t.Step(20);
    // The sign of the axis picks the direction, so a full push to -1 goes from car 2 back to 1.
    t.Axis(1, 1, -1.0f);
    t.Step(20);
    EXPECT_EQ(Shown(0), 1);
}

TEST_F(CarPage, BackFromTrackSelectionReloadsOnlyEmptiedDisplays) {
    Make(5);
    t.settings().SetInt("Player_0_CarLastSelection", 3);
    t.settings().SetInt("Player_1_CarLastSelection", 2);
    sel->ListOfCars[1].currentCarSelection = 4;
    sel->LoadNewCar(1);  // slot 2 still shows Car4 (and stores 4)
    // LoadNewCar has just stored 4, so 2 is written again to make the store and the display
    // disagree. A reload of this slot would show Car2, and keeping it shows Car4.
    t.settings().SetInt("Player_1_CarLastSelection", 2);
    sel->initCarSelectionFromTrackSelection();
    EXPECT_EQ(Model(0), "Car3");
    EXPECT_EQ(Model(1), "Car4");
    EXPECT_EQ(Model(2), "Car0") << "no stored choice: car 0";
}

}  // namespace
