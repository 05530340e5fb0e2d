// The computer driver's rules on a standing car: which ray decides the obstacle side, the
// steering and turning speed it asks of the car, the avoidance curve, and contact mode.
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"

namespace ai_test {
namespace {

// A car standing at the origin facing +z (kinematic, so only the driver acts), on flat ground.
class StandingCar : public ::testing::Test, protected AiScene {
protected:
    Car car;
    platform::DriveIntent* intent = nullptr;  // what the driver asks of the car

    void SetUp() override {
        car = AddCar("Car2", {0.0f, kRideHeight, 0.0f}, {.kinematic = true, .pathFollower = false});
        intent = &car.controller->intent;
        car.ai->CheckCarVelocity = true;  // a standing car must not start backing up here
    }

    SceneObject* Post(const vec3& at, const vec3& size = {0.3f, 1.5f, 0.3f}, float yaw = 0.0f) {
        return Barrier(at, size, yaw);
    }

    // The steering target `distance` ahead of the nose, `degrees` to the right of straight on.
    SceneObject* TargetAt(float degrees, float distance = 10.0f) {
        SceneObject* t = rt.Create("P2_Target_Part2");
        const vec3 nose = car.controller->frontCapsuleCollider->transform()->position();
        const float a = degrees * maths::kDeg2Rad;
        t->transform()->SetPosition(nose + distance * vec3(std::sin(a), 0.0f, std::cos(a)));
        return t;
    }
};

struct ObstacleCase {
    const char* what;
    std::vector<vec3> posts;  // centres of 0.3-wide posts (or walls when wide)
    std::vector<vec3> sizes;
    float yaw;                // of every post, degrees
    const char* expected;
};

TEST_F(StandingCar, LaterRaysOverrideEarlierOnes) {
    const vec3 post{0.3f, 1.5f, 0.3f};
    const vec3 wall{20.0f, 1.5f, 1.0f};
    // Nose at z 1.95, wheel 0 (right) at x 0.8, wheel 1 (left) at x -0.8, both at z 1.3.
    const ObstacleCase cases[] = {
        {"nothing", {}, {}, 0.0f, "Null"},
        {"far wall ahead: centre ray, normal straight back", {{0, 0.75f, 7.0f}}, {wall}, 0.0f, "Right"},
        {"near wall ahead: the left diagonal has the last word", {{0, 0.75f, 4.5f}}, {wall}, 0.0f, "Left"},
        {"far wall turned to face left", {{0, 0.75f, 7.6f}}, {wall}, 30.0f, "Left"},
        {"far wall turned to face right", {{0, 0.75f, 7.6f}}, {wall}, -30.0f, "Right"},
        {"post before the left wheel", {{-0.8f, 0.75f, 3.5f}}, {post}, 0.0f, "Left"},
        {"post before the right wheel", {{0.8f, 0.75f, 3.5f}}, {post}, 0.0f, "Right"},
        {"post on the right diagonal", {{2.0f, 0.75f, 4.3f}}, {post}, 0.0f, "Right"},
        {"posts on both diagonals", {{2.0f, 0.75f, 4.3f}, {-2.0f, 0.75f, 4.3f}}, {post, post}, 0.0f, "Left"},
        {"right diagonal beats the left wheel's straight ray",
         {{-0.8f, 0.75f, 3.5f}, {2.0f, 0.75f, 4.3f}}, {post, post}, 0.0f, "Right"},
    };
    rt.Step();
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        for (std::size_t i = 0; i < c.posts.size(); ++i) made.push_back(Post(c.posts[i], c.sizes[i], c.yaw));
        rt.Step();
        EXPECT_EQ(car.ai->Obstacles, c.expected);
        for (SceneObject* o : made) rt->DestroyNow(o);
    }
}

TEST_F(StandingCar, CentreRayMeasuresDistanceAndSignedAngle) {
    Post({0.0f, 0.75f, 7.0f}, {20.0f, 1.5f, 1.0f}, 20.0f);
    rt.Step(2);
    // The turned face meets the centre ray at z 6.47, 4.52 beyond the nose.
    EXPECT_NEAR(car.ai->ObstacleDistance, 4.52f, 0.03f);
    EXPECT_NEAR(std::abs(car.ai->angleObstacle), 160.0f, 0.5f);
    EXPECT_LT(car.ai->angleObstacle, 0.0f);
    EXPECT_EQ(car.ai->Obstacles, "Left");
}

TEST_F(StandingCar, OwnBodyAndRoadAreNotObstacles) {
    // The rays start inside the car's own box, and the ground is not on the driver's mask.
    rt.Step(3);
    EXPECT_EQ(car.ai->Obstacles, "Null");
    EXPECT_FALSE(car.ai->IsTouchingCar_OnHisRight);
}

struct SteerCase {
    float degrees;
    float steer;  // -1 full left, 1 full right
    float yaw;    // expected turning speed, degrees per second
};

TEST_F(StandingCar, SteersOutsideTheDeadBandOnly) {
    const SteerCase cases[] = {
        {0.0f, 0.0f, 0.0f},
        {1.5f, 0.0f, 7.0f},   // inside the 2 degree dead band: straight on
        {-1.5f, 0.0f, 7.0f},
        {3.0f, 1.0f, 14.0f},
        {-3.0f, -1.0f, 14.0f},
        {30.0f, 1.0f, 140.0f},  // 70 × 30 / 15
        {-90.0f, -1.0f, 420.0f},
    };
    rt.Step();
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        SceneObject* target = TargetAt(c.degrees);
        car.ai->Target = target;
        rt.Step();
        EXPECT_NEAR(car.ai->angle, std::abs(c.degrees), 0.05f);
        EXPECT_EQ(intent->steer, c.steer);
        EXPECT_NEAR(intent->turnRate, c.yaw, 0.3f);
        rt->DestroyNow(target);
    }
}

TEST_F(StandingCar, FindsItsTargetByPlayerNumber) {
    SceneObject* other = rt.Create("P3_Target_Part2");
    SceneObject* own = TargetAt(20.0f);
    rt.Step(2);
    EXPECT_EQ(car.ai->Target.get(), own);
    EXPECT_NE(car.ai->Target.get(), other);
    EXPECT_EQ(intent->steer, 1.0f);
}

TEST_F(StandingCar, TurningOffsetAddsToTheBaseSpeed) {
    car.ai->offsetRandomEulerAngle = -10.0f;
    TargetAt(30.0f);
    rt.Step(2);
    EXPECT_NEAR(intent->turnRate, 60.0f * 2.0f, 0.3f);
}

TEST(SteeringCurve, HeldFlatBeyondItsEnds) {
    const race::SteeringCurve c{{{0.0f, 0.2f}, {0.5f, 0.4f}, {1.0f, 1.0f}}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 0.2f);
    EXPECT_FLOAT_EQ(c.Evaluate(7.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.3f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 0.7f);
    EXPECT_FLOAT_EQ(race::SteeringCurve{}.Evaluate(0.5f), 0.0f);
}

TEST_F(StandingCar, AvoidanceStrengthFollowsTheCurveByCloseness) {
    car.ai->curveOvaidObstacle = {{{0.0f, 0.2f}, {1.0f, 1.0f}}};
    TargetAt(0.0f);
    rt.Step();
    struct { float face; float closeness; } cases[] = {
        {2.0f, 0.99f},          // just before the nose: the curve's far end
        {1.95f + 5.99f, 0.0f},  // at the ray's end: its near end
        {1.95f + 3.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        SceneObject* wall = Post({0.0f, 0.75f, c.face + 0.5f}, {0.6f, 1.5f, 1.0f});
        rt.Step();
        ASSERT_EQ(car.ai->Obstacles, "Right");
        EXPECT_NEAR(1.0f - car.ai->ObstacleDistance / car.ai->raycastLength, c.closeness, 0.01f);
        EXPECT_NEAR(intent->turnRate, 70.0f * 9.0f * (0.2f + 0.8f * c.closeness), 5.0f);
        EXPECT_EQ(intent->steer, -1.0f);
        EXPECT_FLOAT_EQ(car.ai->smoothAvoid, 0.0f);
        rt->DestroyNow(wall);
    }
    // Clear again: the strength comes back over 2 s.
    rt.Step(50);
    EXPECT_NEAR(car.ai->smoothAvoid, 0.5f, 0.011f);
    rt.Step(50);
    EXPECT_NEAR(car.ai->smoothAvoid, 1.0f, 1e-4f);
}

TEST_F(StandingCar, BackingUpSteersAwayFromTheObstacleSide) {
    TargetAt(40.0f);
    rt.Step();
    car.ai->CarMoveForward = false;  // as the backing-up routine sets it
    rt.Step(2);
    EXPECT_TRUE(car.ai->b_DisableRotation);
    EXPECT_EQ(intent->brake, 1.0f);
    EXPECT_EQ(intent->throttle, 0.0f);
    EXPECT_EQ(intent->steer, -1.0f);  // no obstacle: left, whatever the target says
    EXPECT_NEAR(intent->turnRate, 70.0f * 2.0f, 0.3f);
    Post({0.8f, 0.75f, 3.5f});        // obstacle on the right
    rt.Step();
    EXPECT_EQ(intent->steer, 1.0f);
}

TEST_F(StandingCar, HeldCarOnlyLetsGoOfThePedals) {
    TargetAt(30.0f);
    rt.Step(2);
    ASSERT_EQ(intent->throttle, 1.0f);
    car.controller->b_CountdownActivate = true;
    intent->steer = 0.0f;
    rt.Step();
    EXPECT_EQ(intent->throttle, 0.0f);
    EXPECT_EQ(intent->brake, 0.0f);
    EXPECT_EQ(intent->steer, 0.0f);  // no steering while held
}

TEST_F(StandingCar, PauseStopsThrottleButNotSteering) {
    TargetAt(0.0f);
    rt.Step(2);
    car.ai->Pause();
    intent->throttle = 0.0f;
    rt->DestroyNow(car.ai->Target.get());
    car.ai->Target = TargetAt(30.0f);
    rt.Step();
    EXPECT_EQ(intent->throttle, 0.0f);  // throttle skipped
    EXPECT_EQ(intent->steer, 1.0f);     // steering goes on
    car.ai->Pause();
    rt.Step();
    EXPECT_EQ(intent->throttle, 1.0f);
}

// --- Contact mode ----------------------------------------------------------------------------

TEST_F(StandingCar, OnlyAFirmHitByAPersonsCarStartsContactMode) {
    CarOptions person{.playerNumber = 1, .computer = false, .kinematic = true, .pathFollower = false};
    Car human = AddCar("Car1", {10.0f, kRideHeight, 0.0f}, person);
    CarOptions bot = person;
    bot.computer = true;
    bot.playerNumber = 3;
    Car computer = AddCar("Car3", {20.0f, kRideHeight, 0.0f}, bot);
    SceneObject* bare = rt.Create("BareCar");
    bare->SetTag("Car");
    SceneObject* wall = Post({30.0f, 0.75f, 0.0f});
    TargetAt(0.0f);
    rt.Step(2);

    struct { const char* what; SceneObject* other; float speed; float seconds; } cases[] = {
        {"person at 1.5", human.root, 1.5f, 0.0f},
        {"person just above 1.5", human.root, 1.6f, 0.5f},
        {"person at 5", human.root, 5.0f, 0.5f},
        {"person above 5", human.root, 5.5f, 1.0f},
        {"computer car", computer.root, 12.0f, 0.0f},
        {"car without a driver", bare, 12.0f, 1.0f},
        {"not a car", wall, 12.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        intent->steer = -1.0f;  // steering as it was when hit
        Contact3D hit;
        hit.other = c.other;
        hit.relativeSpeed = c.speed;
        ComponentAccess::Contact(*car.ai, hit);
        if (c.seconds == 0.0f) {
            EXPECT_FALSE(car.ai->b_contactWithOtherCar);
            continue;
        }
        ASSERT_TRUE(car.ai->b_contactWithOtherCar);
        EXPECT_EQ(intent->throttle, 0.0f);
        // A second hit while coasting changes nothing.
        ComponentAccess::Contact(*car.ai, hit);
        int frames = 0;
        while (car.ai->b_contactWithOtherCar && frames < 200) {
            rt.Step();
            ++frames;
            if (car.ai->b_contactWithOtherCar) {
                EXPECT_EQ(intent->steer, -1.0f);    // steering skipped: as it was
                EXPECT_EQ(intent->throttle, 0.0f);  // throttle skipped
            }
        }
        EXPECT_NEAR(frames * 0.02f, c.seconds, 0.05f);  // within two frames
        rt.Step();
        EXPECT_EQ(intent->throttle, 1.0f);
    }
}

}  // namespace
}  // namespace ai_test
