// Driving by the intent alone: the car on its springs, the throttle and top speed, the brake
// that backs up a standing car, steering, the roll-out after the finish, the countdown hold,
// pause, and a whole lap of the first track.
#include <cmath>

#include "KitFixture.h"
#include "platform/racingkit/RaceLinks.h"

namespace racingkit_test {
namespace {

TEST_F(Kit, ACarSettlesOnItsSpringsAndReachesItsTopSpeed) {
    Ground();
    SceneObject* car = Car(1, {0, 0.75f, -190});
    auto* vc = Controller(car);
    DriveIntent& intent = Intent(car);
    rt.StepSeconds(1.0);
    EXPECT_EQ(vc->groundedWheels(), 4);
    EXPECT_NEAR(vc->localForwardSpeed(), 0.0f, 0.05f);
    const float rest = car->transform()->position().y;
    EXPECT_GT(rest, 0.5f);
    intent.throttle = 1.0f;
    rt.StepSeconds(9.0);
    EXPECT_NEAR(vc->localForwardSpeed(), vc->topSpeed(), 0.5f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.5f) << "straight on";
    EXPECT_GT(car->transform()->position().y, rest - 0.1f) << "the body never scrapes";
    // The engine's hum rises with the speed.
    auto* hum = vc->engineSound.get();
    ASSERT_NE(hum, nullptr);
    ASSERT_TRUE(hum->clip);
    EXPECT_EQ(hum->clip->name, "engine_hum");
    EXPECT_TRUE(hum->isPlaying());
    const float fastPitch = hum->pitch;
    intent.throttle = 0.0f;
    intent.brake = 1.0f;
    rt.StepSeconds(2.0);
    EXPECT_LT(hum->pitch, fastPitch - 0.5f);
    // The offsets add shares of the top speed.
    vc->offsetSpeedDifficultyManager = 0.1f;
    vc->randomSpeedOffset = -0.05f;
    EXPECT_NEAR(vc->topSpeed(), vc->tuning.maxSpeed * 1.05f, 1e-4f);
}

// A car on the test ground driven by its intent alone, under way after 2 s at full throttle.
class UnderWay : public Kit {
protected:
    void SetUp() override {
        Ground();
        vc = Controller(Car());
        intent = &Intent(vc->object());
        intent->throttle = 1.0f;
        rt.StepSeconds(2.0);
        fast = vc->localForwardSpeed();
        ASSERT_GT(fast, 15.0f);
    }
    VehicleController* vc = nullptr;
    DriveIntent* intent = nullptr;
    float fast = 0.0f;  // its speed then, world units per second
};

TEST_F(UnderWay, TheBrakeSlowsAMovingCarAndBacksAStandingOne) {
    intent->throttle = 0.0f;
    intent->brake = 1.0f;
    rt.StepSeconds(0.5);
    EXPECT_LT(vc->localForwardSpeed(), fast - 0.5f * vc->tuning.brakeDeceleration * 0.8f);
    EXPECT_GT(vc->localForwardSpeed(), 0.0f);
    rt.StepSeconds(3.0);
    EXPECT_LT(vc->localForwardSpeed(), -3.0f) << "standing, the brake backs it up";
    EXPECT_GE(vc->localForwardSpeed(), -vc->tuning.reverseSpeed - 0.2f);
}

TEST_F(UnderWay, ARollingOutCarIgnoresItsPedalsAndComesGentlyToAStop) {
    intent->rollOut = true;
    rt.StepSeconds(1.0);
    const float slowing = vc->tuning.brakeDeceleration * vc->tuning.rollOutBrakeShare;
    EXPECT_NEAR(vc->localForwardSpeed(), fast - slowing, 1.0f) << "the throttle held does nothing";
    intent->throttle = 0.0f;
    intent->brake = 1.0f;
    rt.StepSeconds(fast / slowing);
    EXPECT_NEAR(vc->localForwardSpeed(), 0.0f, 0.1f) << "nor does the brake back it up";
}

TEST_F(Kit, SteeringTurnsAtTheTurningSpeedAndTheOtherWayBackingUp) {
    Ground();
    SceneObject* car = Car();
    auto* vc = Controller(car);
    DriveIntent& intent = Intent(car);
    intent.steer = 1.0f;
    rt.StepSeconds(1.0);
    EXPECT_NEAR(car->transform()->angles().y, 0.0f, 1.0f) << "a standing car does not turn";
    intent.throttle = 1.0f;
    rt.StepSeconds(2.0);
    const float yaw = car->transform()->angles().y;
    EXPECT_GT(yaw, 60.0f);
    EXPECT_LT(yaw, 330.0f);
    // A turning speed of 0 holds the heading.
    intent.turnRate = 0.0f;
    intent.throttle = 0.0f;
    rt.StepSeconds(0.5);
    const float held = car->transform()->angles().y;
    rt.StepSeconds(0.5);
    EXPECT_NEAR(engine::maths::DeltaAngle(held, car->transform()->angles().y), 0.0f, 1.0f);
    // Backing up with right held swings the nose left.
    intent.turnRate = 95.0f;
    intent.brake = 1.0f;
    rt.StepSeconds(3.0);
    ASSERT_LT(vc->localForwardSpeed(), -2.0f);
    const float before = car->transform()->angles().y;
    rt.StepSeconds(0.5);
    EXPECT_LT(engine::maths::DeltaAngle(before, car->transform()->angles().y), -5.0f);
}

TEST_F(Kit, TheCountdownHoldsTheCarAndAHostDecidesItAtCreation) {
    bool hostCountdown = true;
    rt.Build("Game_Manager", [&](SceneObject& o) { o.AddComponent<platform::RaceHost>()->b_UseCountdown = hostCountdown; });
    Ground();
    SceneObject* car = Car();
    auto* vc = Controller(car);
    EXPECT_TRUE(vc->b_CountdownActivate) << "copied from the race manager when the car is created";
    DriveIntent& intent = Intent(car);
    intent.throttle = 1.0f;
    intent.steer = -1.0f;
    rt.StepSeconds(2.0);
    EXPECT_LT(glm::length(vec3(car->transform()->position().x, 0, car->transform()->position().z)), 0.05f);
    EXPECT_NEAR(car->transform()->angles().y, 0.0f, 0.5f);
    vc->b_CountdownActivate = false;
    rt.StepSeconds(1.0);
    EXPECT_GT(vc->localForwardSpeed(), 5.0f);
}

TEST_F(Kit, PauseFreezesTheCarAndResumesItWhereItWas) {
    Ground();
    SceneObject* car = Car();
    auto* vc = Controller(car);
    Intent(car).throttle = 1.0f;
    rt.StepSeconds(1.5);
    const float speed = vc->localForwardSpeed();
    vc->Pause();
    EXPECT_TRUE(vc->b_Pause());
    const vec3 at = car->transform()->position();
    rt.StepSeconds(1.0);
    EXPECT_NEAR(glm::length(car->transform()->position() - at), 0.0f, 1e-4f);
    vc->Pause();
    EXPECT_FALSE(vc->b_Pause());
    EXPECT_NEAR(vc->localForwardSpeed(), speed, 0.2f) << "two toggles restore the car as it was";
    rt.StepSeconds(0.5);
    EXPECT_GT(car->transform()->position().z, at.z + 5.0f);
}

TEST_F(Kit, AHitOnTheBarrierAtSpeedLeavesTheCarOnItsWheels) {
    LoadTrack("Meadow_Ring");
    SceneObject* car = rt->FindTagged("Car");
    auto* vc = Controller(car);
    DriveIntent& intent = Intent(car);
    intent.throttle = 1.0f;
    rt.StepSeconds(3.0);
    ASSERT_GT(vc->localForwardSpeed(), 25.0f);
    // Swerve over the kerb and the run-off into the barrier, then carry on.
    float lowestUp = 1.0f;
    bool banged = false;
    for (int i = 0; i < 50 * 4; ++i) {
        intent.steer = i < 25 ? 1.0f : 0.0f;
        rt.Step();
        lowestUp = std::min(lowestUp, car->transform()->up().y);
        banged |= vc->impactSound->isPlaying();
    }
    EXPECT_TRUE(banged) << "the impact sound plays";
    EXPECT_GT(lowestUp, 0.7f);
    EXPECT_EQ(vc->respawnCount(), 0);
    EXPECT_EQ(vc->groundedWheels(), 4);
}

// Counts the rolls asked of a computer driver.
class CountingDriver final : public platform::ComputerDriver {
public:
    int rolls = 0;
    void F_RandomCarValues() override { ++rolls; }
};

TEST_F(Kit, AComputerDrivenCarRerollsItsDriverAfterARespawnAndOnEachLap) {
    Rectangle();
    Ground();
    SceneObject* car = rt.Build("Robot", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0.75f, 20});
        scenes::BuildCar(o, scenes::CarCatalog::Of(rt.runtime()).slots[2][0], 3);
        o.AddComponent<CountingDriver>();
    });
    auto* vc = Controller(car);
    auto* driver = car->GetComponent<CountingDriver>();
    rt.Step();
    ASSERT_TRUE(vc->Respawn());
    rt.StepSeconds(vc->respawnHoldSeconds + 0.1);
    EXPECT_EQ(driver->rolls, 1);
    car->GetComponent<PathFollower>()->iLapCounter = 2;  // as the path follower does on a new lap
    rt.Step();
    EXPECT_EQ(driver->rolls, 2);
    // A person's car asks nothing.
    driver->SetEnabled(false);
    ASSERT_TRUE(vc->Respawn());
    rt.StepSeconds(vc->respawnHoldSeconds + 0.1);
    EXPECT_EQ(driver->rolls, 2);
}

// Records the lap each car is on when it enters the start line.
class StartLineLog final : public platform::LapListener {
public:
    std::vector<int> entries;

protected:
    void OnTriggerEntry(const engine::Contact3D& other) override {
        if (auto* f = other.other->GetComponent<PathFollower>()) entries.push_back(f->iLapCounter);
    }
};

// A simple rule: steer at the path follower's target, lift off and brake into sharp bends.
void SteerAtTarget(VehicleController& vc, PathFollower& f) {
    auto* target = f.obj_TargetPart2.get();
    if (!target) return;
    const engine::Transform* t = vc.object()->transform();
    const float angle = engine::maths::SignedAngle(t->forward(), target->transform()->position() - t->position(), {0, 1, 0});
    vc.intent.steer = angle > 2.0f ? 1.0f : (angle < -2.0f ? -1.0f : 0.0f);
    const bool sharp = std::abs(angle) > 20.0f && vc.localForwardSpeed() > 16.0f;
    vc.intent.throttle = sharp ? 0.0f : 1.0f;
    vc.intent.brake = sharp ? 1.0f : 0.0f;
}

TEST_F(Kit, ACarDrivenByItsIntentLapsTheFirstTrack) {
    const scenes::TrackData& first = scenes::TrackCatalog::Of(rt.runtime()).tracks.at(0);
    LoadTrack(first.scene);
    SceneObject* car = rt->FindTagged("Car");
    ASSERT_NE(car, nullptr);
    auto* line = rt->Find("StartLine_lapCounter")->AddComponent<StartLineLog>();
    auto* vc = Controller(car);
    Intent(car);
    auto* f = car->GetComponent<PathFollower>();
    const float lap = rt->Find("Track_Path")->GetComponent<TrackCircuit>()->lapLength();
    float lowestUp = 1.0f, widest = 0.0f;
    int frames = 0;
    while (f->iLapCounter < 2 && frames < 50 * 120) {
        SteerAtTarget(*vc, *f);
        rt.Step();
        ++frames;
        lowestUp = std::min(lowestUp, car->transform()->up().y);
        widest = std::max(widest, std::abs(f->lateralOffset()));
    }
    EXPECT_EQ(f->iLapCounter, 2) << "no lap in two minutes";
    const float seconds = static_cast<float>(frames) / 50.0f;
    EXPECT_LT(seconds, 1.6f * lap / vc->tuning.maxSpeed) << "a lap near the car's pace";
    EXPECT_EQ(vc->respawnCount(), 0);
    EXPECT_GT(lowestUp, 0.9f) << "kerbs and curves never tip the car";
    EXPECT_LT(widest, first.roadWidth * 0.5f + first.kerbWidth + first.shoulderWidth) << "inside the barriers";
    // The lap rises before the car reaches the start line, so the line sees the new lap.
    for (int i = 0; i < 100; ++i) {
        SteerAtTarget(*vc, *f);
        rt.Step();
    }
    EXPECT_EQ(line->entries, (std::vector<int>{1, 2})) << "entered on lap 1 from the grid, then on lap 2";
}

}  // namespace
}  // namespace racingkit_test
