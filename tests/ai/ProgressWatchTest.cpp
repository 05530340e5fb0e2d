// The progress watch: a computer car that gets nowhere along the track backs up and then
// respawns on it, even when it creeps forward at every stall check (which resets the stall
// count, so the stall rule alone never reaches its respawn).
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"
#include "race/ProgressWatch.h"

namespace ai_test {
namespace {

TEST(ProgressWatch, OnlyAGainBeyondTheMarkOnTheRoadCountsAsProgress) {
    race::ProgressWatch watch;  // gain 3
    struct Step {
        float travelled;
        bool onRoad;
        float expected;  // seconds without progress after this step
    };
    // Creeping and backing up within a car length keeps the clock running, and so does driving
    // on beside the road; 3 units on along the road resets it.
    const Step steps[] = {{10.0f, true, 0.0f},  {11.0f, true, 0.5f},  {8.0f, true, 1.0f},   {12.9f, true, 1.5f},
                          {13.0f, true, 0.0f},  {12.0f, true, 0.5f},  {16.5f, true, 0.0f},  {16.5f, true, 0.5f},
                          {30.0f, false, 1.0f}, {60.0f, false, 1.5f}, {60.0f, true, 0.0f}};
    for (const Step& s : steps)
        EXPECT_FLOAT_EQ(watch.Update(s.travelled, s.onRoad, 0.5f), s.expected) << s.travelled << (s.onRoad ? "" : " off");
    watch.Reset();
    EXPECT_FLOAT_EQ(watch.Update(0.0f, false, 0.5f), 0.0f) << "a reset marks afresh, even further back";
    EXPECT_FLOAT_EQ(watch.Update(0.0f, false, 0.5f), 0.5f);
}

// A computer car on the stadium held in place every frame while still creeping forward at
// 0.5 wu/s: fast enough that each stall check finds it moving, slow enough to go nowhere.
class CreepingCar : public ::testing::Test, protected AiScene {
protected:
    Stadium stadium;
    Car car;
    vec3 pinnedAt;
    quat pinnedTurn;

    void SetUp() override {
        Track(stadium);
        GameManager(rt, {});
        car = OnGrid(stadium, 2);
        rt.Step();
        car.controller->b_CountdownActivate = false;
        rt.StepSeconds(1.0);  // under way
        pinnedAt = car.root->transform()->position();
        pinnedTurn = car.root->transform()->rotation();
    }

    // Steps `seconds` holding the car until it is respawned; the game time of the first
    // watch manoeuvre (or -1).
    double Creep(double seconds) {
        double backedUp = -1.0;
        const double end = rt->time().time + seconds;
        while (rt->time().time < end) {
            rt.Step();
            if (backedUp < 0.0 && rt.log().Contains("gets nowhere: backing up")) backedUp = rt->time().time;
            if (car.controller->respawnCount() > 0) continue;
            Body3D* body = car.root->GetComponent<Body3D>();
            body->Teleport(pinnedAt, pinnedTurn, false);
            body->SetVelocity(car.root->transform()->forward() * 0.5f);
        }
        return backedUp;
    }
};

TEST_F(CreepingCar, IsBackedUpThenRespawnedOnTheTrack) {
    const double start = rt->time().time;
    const double backedUp = Creep(12.0);
    ASSERT_GE(backedUp, 0.0) << "never backed up";
    // The watch's clock started when the car last gained 3 units, a moment before the pin.
    EXPECT_NEAR(backedUp - start, car.ai->noProgressBackUpSeconds - 0.15, 0.15);
    EXPECT_FALSE(rt.log().Contains("Car need to go Backward")) << "the stall rule alone saw a moving car";
    EXPECT_TRUE(rt.log().Contains("gets nowhere: respawn"));
    EXPECT_EQ(car.controller->respawnCount(), 1);
    EXPECT_GE(car.ai->backups(), 1);
    // Back on the racing line, and driving on from there.
    EXPECT_LT(std::abs(car.path->lateralOffset()), stadium.halfWidth);
    const float respawnedAt = car.path->travelled();
    rt.StepSeconds(3.0);
    EXPECT_GT(car.path->travelled(), respawnedAt + 10.0f);
    EXPECT_EQ(car.controller->respawnCount(), 1);
}

TEST_F(CreepingCar, WithoutTheWatchTheStallRuleNeverRespawnsIt) {
    // The loop the watch is for: shows the fixture creeps as the stuck cars in races did.
    car.ai->noProgressBackUpSeconds = car.ai->noProgressRespawnSeconds = 1e9f;
    Creep(30.0);
    EXPECT_EQ(car.controller->respawnCount(), 0);
    EXPECT_EQ(car.ai->backups(), 0);
}

TEST_F(CreepingCar, PauseHoldsTheWatch) {
    car.ai->Pause();
    Creep(12.0);
    EXPECT_EQ(car.controller->respawnCount(), 0);
    car.ai->Pause();
    Creep(9.0);
    EXPECT_EQ(car.controller->respawnCount(), 1);
}

}  // namespace
}  // namespace ai_test
