// Respawn: refused while finished, held by the countdown or already respawning; otherwise the
// car is put back on the path behind its last path point, facing along it, and held briefly.
#include "KitFixture.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"

namespace racingkit_test {
namespace {

// Puts one car on the first side of the rectangular path, where distance along the path equals z,
// and checks when a respawn is accepted and what it does. Respawn() answers at once and moves the
// car in the same call, while the hold that follows needs time to run. The tests reach it
// directly, through the driver's request or through the bound key, and judge it by the
// controller's flags and count and the body's pose.
class Respawn : public Kit {
protected:
    void SetUp() override {
        Rectangle();
        Ground();
        car = Car(1, {1, 0.75f, 40});
        vc = Controller(car);
        follower = car->GetComponent<PathFollower>();
        // Gives the follower a frame to find its place on the path, which a respawn relies on.
        rt.Step();
    }
    SceneObject* car = nullptr;
    VehicleController* vc = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(Respawn, IsRefusedWhileFinishedHeldOrAlreadyRespawning) {
    struct Case {
        const char* what;
        bool finished, countdown, respawning;
    };
    const Case cases[] = {{"race finished", true, false, false},
                          {"countdown", false, true, false},
                          {"already respawning", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vc->raceIsFinished = c.finished;
        vc->b_CountdownActivate = c.countdown;
        // This first respawn is accepted, moving the car and raising the count, so the reference
        // values below are read after it.
        if (c.respawning) ASSERT_TRUE(vc->Respawn());
        const vec3 before = car->transform()->position();
        const int count = vc->respawnCount();
        EXPECT_FALSE(vc->Respawn());
        EXPECT_EQ(vc->respawnCount(), count);
        EXPECT_NEAR(glm::length(car->transform()->position() - before), 0.0f, 1e-4f);
        Driver(car)->RequestRespawn();  // the on-screen button: the same rule, taken in the frame call
        rt.Step();
        EXPECT_EQ(vc->respawnCount(), count);
        // A request left standing would fire as soon as the countdown or the running respawn
        // ended.
        EXPECT_FALSE(vc->intent.respawn) << "a refused request is not kept for later";
        rt.StepSeconds(1.0);  // let a running respawn end
        // Clears both flags so that the next case is refused for its own reason alone.
        vc->raceIsFinished = vc->b_CountdownActivate = false;
    }
}

TEST_F(Respawn, PutsTheCarOnThePathBehindItsLastPointFacingAlongIt) {
    // Knock the car sideways and round, off the line.
    car->GetComponent<engine::Body3D>()->Teleport({4.5f, 0.75f, 61}, engine::maths::FromEuler({0, 120, 0}), false);
    car->GetComponent<engine::Body3D>()->SetVelocity({6, 0, 3});
    rt.Step(3);
    // Read before the respawn, since the expected place depends on it. Points lie 2 units apart,
    // so point 30 would be at distance 60 and the car expected at z = 60 less respawnBack.
    const int last = follower->lastPathPoint();
    const float lastDistance = rt->Find("Track_Path")->GetComponent<TrackCircuit>()->distanceAt(last);
    ASSERT_TRUE(vc->Respawn());
    EXPECT_TRUE(vc->b_CarIsRespawning());
    const vec3 p = car->transform()->position();
    EXPECT_NEAR(p.z, lastDistance - vc->respawnBack, 1e-3f) << "on the left side the distance is z";
    EXPECT_NEAR(p.x, -2.4f, 1e-3f) << "player 1's lane, left of the line";
    EXPECT_NEAR(glm::dot(car->transform()->forward(), vec3(0, 0, 1)), 1.0f, 1e-4f);
    // The sideways push given above must not carry over into the new pose.
    EXPECT_NEAR(glm::length(car->GetComponent<engine::Body3D>()->velocity()), 0.0f, 1e-4f);
    // Held while it settles: the throttle does nothing, then the car is free again.
    Intent(car).throttle = 1.0f;
    // Four fifths of the hold is still inside it; the further two fifths below reach 1.2 times its
    // length, safely past the end.
    rt.StepSeconds(vc->respawnHoldSeconds * 0.8);
    EXPECT_TRUE(vc->b_CarIsRespawning());
    EXPECT_LT(std::abs(vc->localForwardSpeed()), 0.3f);
    EXPECT_EQ(vc->groundedWheels(), 4);
    rt.StepSeconds(vc->respawnHoldSeconds * 0.4);
    EXPECT_FALSE(vc->b_CarIsRespawning());
    rt.StepSeconds(1.0);
    EXPECT_GT(vc->localForwardSpeed(), 5.0f);
    EXPECT_EQ(vc->respawnCount(), 1);
}

TEST_F(Respawn, TheRespawnBindingAsksForOne) {
    platform::WriteDefaultBindings(rt.settings());
    // The driver was created in SetUp, before these bindings were stored, so it has to read them
    // again.
    Driver(car)->RefreshBindings();
    rt.Tap(engine::Key::H);
    rt.Step();
    EXPECT_TRUE(vc->b_CarIsRespawning()) << "in the frame the key went down";
    EXPECT_EQ(vc->respawnCount(), 1);
}

TEST_F(Respawn, TheKeyboardSteeringComesBackStraight) {
    platform::WriteDefaultBindings(rt.settings());
    Driver(car)->RefreshBindings();
    rt.Press(engine::Key::RightArrow);
    rt.StepSeconds(0.5);
    ASSERT_FLOAT_EQ(vc->intent.steer, 1.0f);
    ASSERT_TRUE(vc->Respawn());
    rt.Step();
    // The key is still down, so steering restarts from 0 and gains one frame's share, 0.02 s of
    // keySteerIn. Without the reset it would still read 1.
    EXPECT_FLOAT_EQ(vc->intent.steer, Driver(car)->keySteerIn * 0.02f) << "eased in again from straight on";
}

TEST_F(Respawn, AnUpturnedCarIsBackOnItsWheelsSoon) {
    for (float roll : {180.0f, 150.0f, 95.0f}) {
        SCOPED_TRACE(roll);
        car->GetComponent<engine::Body3D>()->Teleport({0, 1.5f, 50}, engine::maths::FromEuler({0, 0, roll}), true);
        rt.StepSeconds(4.0);
        // An up.y of 0.95 allows a tilt of about 18 degrees. Either way of recovering will do, so
        // the respawn count is not checked.
        EXPECT_GT(car->transform()->up().y, 0.95f) << "righted itself or was put back";
        EXPECT_EQ(vc->groundedWheels(), 4);
    }
}

}  // namespace
}  // namespace racingkit_test
