// The driver's timed routines: backing up when stalled (and the respawn after the fourth stall)
// and giving way to a car touching it on the right.
#include <gtest/gtest.h>

#include <vector>

#include "AiFixture.h"

namespace ai_test {
namespace {

class Routines : public ::testing::Test, protected AiScene {
protected:
    // Steps until the log has gained `count` lines containing `text`; the game time then, or -1.
    double TimeOfLine(const std::string& text, int count, double limit) {
        auto seen = [&] {
            int n = 0;
            for (const LogLine& l : rt.log().Lines()) n += l.text == text;
            return n;
        };
        while (rt->time().time < limit) {
            rt.Step();
            if (seen() >= count) return rt->time().time;
        }
        return -1.0;
    }
};

// A car boxed in between two walls, nose and tail touching: it can go nowhere.
class BoxedIn : public Routines {
protected:
    Car car;

    void SetUp() override {
        Barrier({0.0f, 0.75f, 2.55f}, {6.0f, 1.5f, 1.0f});
        Barrier({0.0f, 0.75f, -2.55f}, {6.0f, 1.5f, 1.0f});
        car = AddCar("Car2", {0.0f, kRideHeight, 0.0f}, {.pathFollower = false});
        SceneObject* target = rt.Create("P2_Target_Part2");
        target->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    }
};

TEST_F(BoxedIn, BacksUpThreeTimesThenRespawnsOnTheFourthStall) {
    // Each stall waits 2 s, each manoeuvre lasts 1 s: backups at 2, 5 and 8 s, respawn at 11 s,
    // each step of the routine a frame late at most (it is resumed once a frame).
    const double expected[] = {2.0, 5.0, 8.0};
    const double frameSlack = 0.021;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double t = TimeOfLine("Car need to go Backward", i + 1, 20.0);
        EXPECT_NEAR(t, expected[i], frameSlack * (3 * i + 2));
        EXPECT_EQ(car.ai->HowManyTimeCarCantMove, i + 1);
        rt.Step();
        EXPECT_FALSE(car.ai->CarMoveForward);
        EXPECT_TRUE(car.ai->b_DisableRotation);
        EXPECT_EQ(car.controller->intent.brake, 1.0f);
        EXPECT_EQ(car.controller->intent.throttle, 0.0f);
        rt.StepSeconds(0.9);
        EXPECT_FALSE(car.ai->CarMoveForward) << "still backing up just before 1 s";
        rt.StepSeconds(0.15);
        EXPECT_TRUE(car.ai->CarMoveForward) << "driving forward again after 1 s";
    }
    EXPECT_FALSE(rt.log().Contains("Car need to be respawn"));
    const double respawn = TimeOfLine("Car need to be respawn", 1, 20.0);
    EXPECT_NEAR(respawn, 11.0, frameSlack * 11);
    EXPECT_EQ(car.ai->HowManyTimeCarCantMove, 0);
    EXPECT_EQ(car.controller->respawnCount(), 1);
    EXPECT_EQ(car.ai->backups(), 3);
}

TEST_F(BoxedIn, PauseHoldsTheStallTimer) {
    rt.StepSeconds(1.0);
    car.ai->Pause();
    rt.StepSeconds(1.5);
    EXPECT_FALSE(rt.log().Contains("Car need to go Backward"));
    EXPECT_TRUE(car.ai->b_endBackward);  // the routine waits, its clock stopped
    car.ai->Pause();
    EXPECT_NEAR(TimeOfLine("Car need to go Backward", 1, 10.0), 3.5, 0.07);
}

TEST_F(BoxedIn, NeverBacksUpWhenVelocityCheckIsSet) {
    car.ai->CheckCarVelocity = true;
    rt.StepSeconds(6.0);
    EXPECT_FALSE(rt.log().Contains("Car need to go Backward"));
    EXPECT_TRUE(car.ai->CarMoveForward);
    EXPECT_EQ(car.controller->intent.throttle, 1.0f);
}

TEST_F(BoxedIn, NoStallDetectionAfterTheFinish) {
    car.controller->raceIsFinished = true;
    rt.StepSeconds(4.0);
    EXPECT_FALSE(car.ai->b_endBackward);
    EXPECT_FALSE(rt.log().Contains("Car need to go Backward"));
}

TEST_F(Routines, AMovingCarIsNotBackedUp) {
    Car car = AddCar("Car2", {0.0f, kRideHeight, 0.0f}, {.pathFollower = false});
    rt.Create("P2_Target_Part2")->transform()->SetPosition({0.0f, 0.0f, 500.0f});
    // It starts standing, so the routine starts; by its decision the car is moving.
    rt.StepSeconds(0.1);
    EXPECT_TRUE(car.ai->b_endBackward);
    rt.StepSeconds(2.1);
    EXPECT_FALSE(car.ai->b_endBackward);
    EXPECT_EQ(car.ai->HowManyTimeCarCantMove, 0);
    EXPECT_FALSE(rt.log().Contains("Car need to go Backward"));
    EXPECT_GT(car.controller->localForwardSpeed(), 5.0f);
}

// --- Giving way ------------------------------------------------------------------------------

class SideBySide : public Routines {
protected:
    Car left, right;  // `right` touches `left` on its right

    void SetUp() override {
        left = AddCar("Car2", {0.0f, kRideHeight, 0.0f}, {.kinematic = true});
        right = AddCar("Car3", {1.9f, kRideHeight, 0.0f}, {.playerNumber = 3, .kinematic = true});
        rt.Step();
    }
    float TargetX(const Car& c) { return c.path->obj_TargetPart2->transform()->localPosition().x; }
};

TEST_F(SideBySide, TheCarWithACarOnItsRightGivesWay) {
    const float force = left.controller->Force;
    rt.Step();
    EXPECT_TRUE(left.ai->IsTouchingCar_OnHisRight);
    EXPECT_FALSE(right.ai->IsTouchingCar_OnHisRight);
    EXPECT_EQ(left.ai->SecondCarOnRight.get(), right.root);
    rt.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(TargetX(left), 0.0f);
    EXPECT_FLOAT_EQ(TargetX(right), 0.0f);
    // One second after the touch: both lines move apart, and the car starts easing off.
    rt.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(TargetX(left), -0.15f);
    EXPECT_FLOAT_EQ(TargetX(right), 0.15f);
    float last = left.ai->WaitBeforeTakingDecision;
    while (left.ai->WaitBeforeTakingDecision < 3.9f) {
        rt.Step();
        ASSERT_GE(left.ai->WaitBeforeTakingDecision, last) << "a second give-way started while one ran";
        last = left.ai->WaitBeforeTakingDecision;
    }
    EXPECT_FLOAT_EQ(left.controller->Force, force - 80.0f);  // down by 80, reached after 1 s
    EXPECT_FLOAT_EQ(right.controller->Force, force);
    rt.StepSeconds(0.15);
    // After 4 s: force and lines back; still touching, so the next give-way has begun.
    EXPECT_FLOAT_EQ(left.controller->Force, force);
    EXPECT_FLOAT_EQ(TargetX(left), 0.0f);
    EXPECT_FLOAT_EQ(TargetX(right), 0.0f);
    EXPECT_LT(left.ai->WaitBeforeTakingDecision, 0.5f);
}

TEST_F(SideBySide, WithoutRandomValuesOnlyTheForceEases) {
    left.ai->allowRandomValues = false;
    rt.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(TargetX(left), 0.0f);
    EXPECT_FLOAT_EQ(TargetX(right), 0.0f);
    EXPECT_LT(left.controller->Force, 1500.0f);
}

TEST_F(SideBySide, StoppingTheRoutinesPutsTheForceBack) {
    const float force = left.controller->Force;
    rt.StepSeconds(2.0);
    ASSERT_LT(left.controller->Force, force);
    left.ai->StopCo();
    EXPECT_FLOAT_EQ(left.controller->Force, force);
    EXPECT_FLOAT_EQ(left.ai->WaitBeforeTakingDecision, 0.0f);
}

}  // namespace
}  // namespace ai_test
