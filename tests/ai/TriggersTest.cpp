// Trigger zones that set the computer cars' lines, and the contact component.
#include <gtest/gtest.h>

#include <algorithm>

#include "AiFixture.h"

namespace ai_test {
namespace {

// Puts three kinematic cars and one zone in a scene and drives the zone by hand: each test fills
// the zone's per-car lists, reports a car's entry and reads the sideways place of that car's
// target. A car's place in those lists is its rank among the filled slots, not its slot number.
// The last tests leave the zone aside and check the contact component and the fitting of a driver
// to a bare car.
class Zones : public ::testing::Test, protected AiScene {
protected:
    std::vector<Car> cars;  // slots 1, 3 and 4 (slot 2 empty); slot 1 is a person's
    race::TriggersAI* zone = nullptr;

    void SetUp() override {
        for (int slot : {1, 3, 4})
            cars.push_back(AddCar("Car" + std::to_string(slot), {6.0f * slot, kRideHeight, 0.0f},
                                  {.playerNumber = slot, .computer = slot != 1, .kinematic = true}));
        rt.Build("Zone", [&](SceneObject& o) {
            o.SetTag("TriggerAI");
            zone = o.AddComponent<race::TriggersAI>();
        });
        // Slot n sits at index n - 1, and index 1 stays empty. The zone has to close that gap, so
        // slots 1, 3 and 4 become car indices 0, 1 and 2, matching `cars`.
        std::vector<Ref<platform::VehicleController>> slots(4);
        slots[0] = cars[0].controller;
        slots[2] = cars[1].controller;
        slots[3] = cars[2].controller;
        zone->InitTriggersAI(slots);
        rt.Step();
    }

    // Calls the zone's entry handler directly, so one call is exactly one entry and no physics
    // step decides when it happens.
    void Enter(SceneObject* who) {
        Contact3D c;
        c.other = who;
        ComponentAccess::TriggerEntry(*zone, c);
    }
    static float TargetX(const Car& c) { return c.path->obj_TargetPart2->transform()->localPosition().x; }
    static void ResetTarget(const Car& c) { c.path->obj_TargetPart2->transform()->SetLocalPosition(vec3(0.0f)); }
};

TEST_F(Zones, CarIndicesFollowTheFilledSlotsInOrder) {
    ASSERT_EQ(zone->l_Cars.size(), 3u);
    EXPECT_EQ(zone->l_Cars[0].get(), cars[0].ai);
    EXPECT_EQ(zone->l_Cars[1].get(), cars[1].ai);
    EXPECT_EQ(zone->l_Cars[2].get(), cars[2].ai);
}

TEST_F(Zones, ARateOfHundredAlwaysSetsTheCarsLine) {
    SetZoneLists(*zone, {true, false, true}, {1.0f, 2.0f, -3.0f}, {100, 100, 100});
    Enter(cars[1].root);
    EXPECT_FLOAT_EQ(TargetX(cars[1]), 2.0f);
    EXPECT_FALSE(cars[1].ai->allowRandomValues);
    EXPECT_FLOAT_EQ(TargetX(cars[2]), 0.0f);  // only the entering car
    // Its line now holds through the car's own re-rolls.
    cars[1].ai->successRate_BestTargetPos = 0;
    cars[1].ai->F_RandomCarValues();
    EXPECT_FLOAT_EQ(TargetX(cars[1]), 2.0f);
    Enter(cars[2].root);
    EXPECT_FLOAT_EQ(TargetX(cars[2]), -3.0f);
    EXPECT_TRUE(cars[2].ai->allowRandomValues);
}

TEST_F(Zones, PlayersCarsAndOtherObjectsChangeNothing) {
    SetZoneLists(*zone, {false, false, false}, {1.0f, 2.0f, 3.0f}, {100, 100, 100});
    // The lists hold false and 1.0 for this car at a rate of 100, so an entry that took effect
    // would show in both checks.
    Enter(cars[0].root);  // a person's car: its driver is off
    EXPECT_FLOAT_EQ(TargetX(cars[0]), 0.0f);
    EXPECT_TRUE(cars[0].ai->allowRandomValues);
    // This car is computer-driven and its rate is 100, so the missing tag alone must keep the zone
    // from acting.
    cars[1].root->SetTag("Untagged");
    Enter(cars[1].root);
    EXPECT_FLOAT_EQ(TargetX(cars[1]), 0.0f);
}

// The expected counts follow from a whole-number draw from 0 to 100, 101 values, that applies when
// it is no higher than the rate: 50 gives 2020 * 51 / 101 = 1020 entries, 0 gives 20 and 99 gives
// 2000. Each spread is about three standard deviations.
TEST_F(Zones, RatesApplyWithTheirChance) {
    SetZoneLists(*zone, {true, true, true}, {0.0f, 1.0f, 1.0f}, {});
    const int entries = 2020;
    struct { int rate; double expected; double spread; } cases[] = {
        {0, entries / 101.0, 14.0},            // only a draw of 0
        {50, entries * 51 / 101.0, 70.0},
        {99, entries * 100 / 101.0, 14.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        zone->successRate_BestTargetPos = {100, c.rate, c.rate};
        int applied = 0;
        for (int i = 0; i < entries; ++i) {
            // The target keeps its place between entries, so without the reset one success would
            // make each later miss count as applied.
            ResetTarget(cars[1]);
            Enter(cars[1].root);
            applied += TargetX(cars[1]) == 1.0f;
        }
        EXPECT_NEAR(applied, c.expected, c.spread);
    }
}

TEST_F(Zones, AZoneWithoutValuesForACarLeavesItAlone) {
    // The lists hold one entry while car index 2 needs a third. Two entries must leave the target
    // alone and log the message once, not once per entry.
    SetZoneLists(*zone, {true}, {1.0f}, {100});
    Enter(cars[2].root);
    Enter(cars[2].root);
    EXPECT_FLOAT_EQ(TargetX(cars[2]), 0.0f);
    EXPECT_EQ(std::count_if(rt.log().Lines().begin(), rt.log().Lines().end(),
                            [](const LogLine& l) { return l.text.find("no values for car index 2") != std::string::npos; }),
              1);
}

TEST_F(Zones, ContactComponentMovesItsCarsTarget) {
    cars[1].contact->ChangeCarTargetPosition(0.15f);
    EXPECT_FLOAT_EQ(TargetX(cars[1]), 0.15f);
    EXPECT_EQ(cars[1].contact->CarTarget.get(), cars[1].ai->Target.get());
    // The value is a position, not a step: 0 after 0.15 brings the target back to the middle.
    cars[1].contact->ChangeCarTargetPosition(0.0f);
    EXPECT_FLOAT_EQ(TargetX(cars[1]), 0.0f);
    SceneObject* bare = rt.Create("Bare");
    // No car is attached here; the test passes this point if the call simply returns.
    bare->AddComponent<race::CheckOtherCarCollision>()->ChangeCarTargetPosition(1.0f);
}

TEST(FitComputerDriver, GivesACarItsDriverAndContactComponent) {
    TestRuntime rt;
    SceneObject* car = rt.Create("Car");
    SceneObject* front = rt.Create("Front", car->transform());
    SceneObject* rear = rt.Create("Rear", car->transform());
    race::CarAI* ai = race::FitComputerDriver(*car, 0x30u, front, rear);
    EXPECT_EQ(car->GetComponent<race::CarAI>(), ai);
    EXPECT_EQ(ai->myLayerMask, 0x30u);
    EXPECT_EQ(ai->obj_pivotCheckCarCollisionFrontRight.get(), front);
    EXPECT_EQ(ai->obj_pivotCheckCarCollisionRearRight.get(), rear);
    ASSERT_NE(car->GetComponent<race::CheckOtherCarCollision>(), nullptr);
    EXPECT_EQ(car->GetComponent<race::CheckOtherCarCollision>()->car.get(), ai);

    // Without pivots, they are made beside the right corners of the car's box.
    SceneObject* other = rt.Build("Other", [](SceneObject& o) {
        auto* box = o.AddComponent<Box3D>();
        box->size = {2.0f, 1.0f, 4.0f};
        box->center = {0.0f, 0.2f, 0.1f};
    });
    race::CarAI* made = race::FitComputerDriver(*other, 0x30u, nullptr, nullptr);
    ASSERT_TRUE(made->obj_pivotCheckCarCollisionFrontRight);
    ASSERT_TRUE(made->obj_pivotCheckCarCollisionRearRight);
    EXPECT_EQ(made->obj_pivotCheckCarCollisionFrontRight->transform()->parent(), other->transform());
    const vec3 madeFront = made->obj_pivotCheckCarCollisionFrontRight->transform()->localPosition();
    const vec3 madeRear = made->obj_pivotCheckCarCollisionRearRight->transform()->localPosition();
    // The box's right side is at x = 1.0, and the pivot sits 0.06 outside it. Its ends are at z =
    // 0.1 + 2.0 = 2.1 and 0.1 - 2.0 = -1.9, and each pivot sits 0.3 inside: 1.8 and -1.6. The
    // height is the box centre's, 0.2.
    EXPECT_NEAR(madeFront.x, 1.06f, 1e-5f);
    EXPECT_NEAR(madeFront.z, 1.8f, 1e-5f);
    EXPECT_NEAR(madeRear.z, -1.6f, 1e-5f);
    EXPECT_NEAR(madeRear.y, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace ai_test
