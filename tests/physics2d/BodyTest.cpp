// Rigid bodies: forces over the physics step, transforms both ways, sleeping, and the body's
// life following the component's and the object's.
#include <cmath>

#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

// Pushes its object's body with a force every physics step or every frame.
class Pusher : public Component {
public:
    vec2 force{0.0f};
    bool everyStep = true;
    // Pushes left. It counts down, so a test sets exactly how many forces are added.
    int pushes = 0;

protected:
    // Both hooks call Push, but `everyStep` lets just one of them through.
    void OnPhysicsStep() override { Push(everyStep); }
    void OnFrame() override { Push(!everyStep); }

private:
    void Push(bool now) {
        // The order of the test matters: when `now` is false the count is not touched, so the idle
        // hook uses up no pushes. With a count of 1, the first call sees 1 and pushes, and the
        // next sees 0 and returns.
        if (!now || pushes-- <= 0) return;
        object()->GetComponent<Body2D>()->Push(force);
    }
};

using Bodies = World2D;

TEST_F(Bodies, ContinuousForceIsAppliedOverThePhysicsStep) {
    struct Case {
        const char* what;
        bool everyStep;
        int pushes;
        float frameTime;
        // Force times step length times number of pushes: 3 N x 0.02 s x 50 = 3. At 100 frames a
        // second two pushes gather for each step, so 100 of them give 6, although they too last
        // one second.
        float momentum;  // expected, in N·s along x, for a force of 3 N
    };
    const Case cases[] = {
        {"every physics step for one second", true, 50, 0.02f, 3.0f},
        {"once", false, 1, 0.02f, 3.0f * 0.02f},
        // Forces added in frames without a physics step wait for the next one, so a force
        // added once a frame pushes harder at a higher frame rate.
        {"every frame at 100 frames a second, for one second", false, 100, 0.01f, 3.0f * 0.02f * 100},
    };
    for (const Case& c : cases) {
        // Each case needs its own frame time, so it gets its own runtime and leaves the fixture's
        // one alone.
        engine::testing::TestRuntime local{1, c.frameTime};
        SceneObject* o = local.Build("Box", [&](SceneObject& obj) {
            auto* rb = obj.AddComponent<Body2D>();
            rb->SetMass(2.0f);
            rb->SetGravityFactor(0.0f);
            obj.AddComponent<Circle2D>();
            auto* p = obj.AddComponent<Pusher>();
            p->force = {3.0f, 0.0f};
            p->everyStep = c.everyStep;
            p->pushes = c.pushes;
        });
        // The longest case pushes for one second; the rest of the time shows that the velocity
        // then stays as it is.
        local.StepSeconds(1.2);
        auto* rb = o->GetComponent<Body2D>();
        EXPECT_NEAR(rb->mass() * rb->velocity().x, c.momentum, 1e-3f) << c.what;
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f) << c.what;
    }
}

TEST_F(Bodies, AnImpulseChangesTheVelocityAtOnce) {
    SceneObject* ball = AddBall({0, 10});
    Body(ball)->SetGravityFactor(0.0f);
    Body(ball)->SetMass(0.5f);
    rt.Step();
    Body(ball)->Push({1.0f, 2.0f}, PushKind2D::Impulse);
    // Impulse divided by mass: 1 / 0.5 = 2 and 2 / 0.5 = 4. No step runs in between, so the
    // velocity must change inside the call.
    EXPECT_NEAR(Body(ball)->velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(Body(ball)->velocity().y, 4.0f, 1e-5f);
}

TEST_F(Bodies, AZeroForceDoesNotWakeASleepingBody) {
    SceneObject* ball = AddBall({0, 10});
    Body(ball)->SetGravityFactor(0.0f);
    rt.Step();
    Body(ball)->Sleep();
    Body(ball)->Push({0, 0});
    rt.Step();
    EXPECT_TRUE(Body(ball)->IsSleeping()) << "a zero force must not wake the body";
}

TEST_F(Bodies, TransformWrittenByCodeTeleportsTheBody) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 0.25f});
    // The ball has to be asleep first, or the test would not show that the move wakes it.
    ASSERT_TRUE(rt.StepUntil([&] { return Body(ball)->IsSleeping(); }, 500));

    ball->transform()->SetPosition({7.0f, 3.0f, 5.0f});
    rt.Step();
    EXPECT_NEAR(Body(ball)->position().x, 7.0f, 1e-4f);
    // One step of falling from rest covers about 9.81 x 0.02 x 0.02 = 0.004, so the ball is just
    // under 3 and far above 2.9.
    EXPECT_LT(Body(ball)->position().y, 3.0f) << "the teleported body woke and falls";
    EXPECT_GT(Body(ball)->position().y, 2.9f);
    EXPECT_FALSE(Body(ball)->IsSleeping());
    EXPECT_EQ(vec2(ball->transform()->position()), Body(ball)->position()) << "and its transform follows it";

    // A lone collider follows its transform too.
    EXPECT_TRUE(world().OverlapCircle({0, -0.5f}, 0.1f, Layers::Bit(ground)));
    SceneObject* g = rt->Find("Ground");
    g->transform()->SetPosition({0.0f, -20.0f, 0.0f});
    // No step runs between the move and this query, so the query itself has to see the new
    // transform. The slab is 1 thick, which puts its middle at -0.5 before and -20.5 after.
    EXPECT_FALSE(world().OverlapCircle({0, -0.5f}, 0.1f, Layers::Bit(ground)));
    EXPECT_TRUE(world().OverlapCircle({0, -20.5f}, 0.1f, Layers::Bit(ground)));
}

TEST_F(Bodies, MovingGroundWakesTheBallSleepingOnIt) {
    SceneObject* g = AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 0.25f});
    ASSERT_TRUE(rt.StepUntil([&] { return Body(ball)->IsSleeping(); }, 500));
    g->transform()->SetPosition({0.0f, -2.0f, 0.0f});
    rt.StepSeconds(1.0);
    // The top is now at -2 and the radius is 0.25, so the ball rests at -1.75. A fall of 2 takes
    // about 0.64 seconds, well within the second given.
    EXPECT_NEAR(Pos(ball).y, -1.75f, 0.02f) << "the ball fell onto the lowered ground";

    // So does reshaping the ground under it.
    ASSERT_TRUE(rt.StepUntil([&] { return Body(ball)->IsSleeping(); }, 500));
    // The points are relative to the object, which still stands at y = -2. A top at -1 is
    // therefore -3 in the world, and the ball comes to rest at -2.75.
    g->GetComponent<Polygon2D>()->SetPoints(std::vector<vec2>{{-50, -1}, {50, -1}, {50, -2}, {-50, -2}});
    rt.StepSeconds(1.0);
    EXPECT_NEAR(Pos(ball).y, -2.75f, 0.02f);
}

TEST_F(Bodies, RotationIsWrittenBackAboutZ) {
    SceneObject* ball = AddBall({0, 0});
    Body(ball)->SetGravityFactor(0.0f);
    // Drag would slow the spin, and the angle would end short of 90 degrees.
    Body(ball)->SetAngularDrag(0.0f);
    Body(ball)->SetAngularVelocity(90.0f);
    rt.Step(50);  // one second
    EXPECT_NEAR(Body(ball)->rotation(), 90.0f, 0.5f);
    EXPECT_NEAR(ball->transform()->angles().z, 90.0f, 0.5f);
    // AddBall puts the ball at z = 5, and writing the body back must keep that depth.
    EXPECT_FLOAT_EQ(ball->transform()->position().z, 5.0f);

    Body(ball)->SetTurnLock(true);
    // At 90 degrees a second an unlocked body would turn another 45 degrees in this time.
    rt.StepSeconds(0.5);
    EXPECT_NEAR(ball->transform()->angles().z, 90.0f, 0.5f) << "a frozen body does not turn";
}

TEST_F(Bodies, SleepingFollowsTheAllowFlag) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 0.25f});
    Body(ball)->SetAllowSleep(false);
    rt.StepSeconds(3.0);
    EXPECT_FALSE(Body(ball)->IsSleeping());
    Body(ball)->SetAllowSleep(true);
    EXPECT_TRUE(rt.StepUntil([&] { return Body(ball)->IsSleeping(); }, 100));
    Body(ball)->WakeUp();
    EXPECT_FALSE(Body(ball)->IsSleeping());
}

TEST_F(Bodies, AnInactiveObjectHasNoBodyUntilItIsLiveAgain) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 5.0f});
    rt.Step();
    const int withBall = world().bodyCount();
    const LayerMask playerMask = Layers::Bit(player);
    // Reads the ball's position on each call, so the line still crosses it after it has moved. The
    // mask keeps the ground out of the answer.
    auto castThroughBall = [&] { return world().Linecast(Pos(ball) - vec2(2, 0), Pos(ball) + vec2(2, 0), playerMask); };
    ASSERT_TRUE(castThroughBall());

    ball->SetLive(false);
    // Checked before any step: the body goes as soon as the object is switched off.
    EXPECT_EQ(world().bodyCount(), withBall - 1);
    EXPECT_FALSE(castThroughBall()) << "an inactive object has no body";
    const vec2 at = Pos(ball);
    ball->SetLive(true);
    rt.Step();
    EXPECT_TRUE(castThroughBall());
    // Only x is compared, since the ball has started falling again.
    EXPECT_NEAR(Pos(ball).x, at.x, 1e-4f);
}

TEST_F(Bodies, DestroyingTheObjectRemovesItsBody) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 5.0f});
    rt.Step();
    const int withBall = world().bodyCount();
    const LayerMask playerMask = Layers::Bit(player);
    // Kept as a value, because the ball must not be asked for its position once it is destroyed.
    const vec2 at = Pos(ball);
    ASSERT_TRUE(world().Linecast(at - vec2(2, 0), at + vec2(2, 0), playerMask));
    rt->Destroy(ball);
    rt.Step();
    EXPECT_EQ(world().bodyCount(), withBall - 1);
    EXPECT_FALSE(world().Linecast(at - vec2(2, 0), at + vec2(2, 0), playerMask));
    // Also looks at the height where a ball resting on the ground would be, in case its shape was
    // left behind there.
    EXPECT_FALSE(world().Linecast({-3, 0.25f}, {3, 0.25f}, playerMask));
}

// Without its rigid body the collider stays, still, on a static body of its own.
TEST_F(Bodies, ADisabledBodyLeavesItsShapeStandingStill) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 5.0f});
    rt.Step();
    const LayerMask playerMask = Layers::Bit(player);
    auto castThroughBall = [&] { return world().Linecast(Pos(ball) - vec2(2, 0), Pos(ball) + vec2(2, 0), playerMask); };
    Body(ball)->SetEnabled(false);
    const vec2 held = Pos(ball);
    rt.Step(10);
    // Compared exactly: a body that was still simulated would have moved in ten steps.
    EXPECT_EQ(Pos(ball), held);
    EXPECT_TRUE(castThroughBall());
    Body(ball)->SetEnabled(true);
    rt.Step(10);
    EXPECT_LT(Pos(ball).y, held.y) << "with its rigid body back the ball falls again";
}

TEST_F(Bodies, LayerMatrixDecidesWhatTouches) {
    AddFlatGround();
    SceneObject* ball = AddBall({0.0f, 1.0f});
    world().SetLayersCollide(player, ground, false);
    rt.StepSeconds(1.0);
    // The slab is 1 thick, so below -1 the ball is right through it and not merely sunk in.
    EXPECT_LT(Pos(ball).y, -1.0f) << "the ball fell through ground it may not touch";
    world().SetLayersCollide(player, ground, true);
    // The pair is asked for in the other order, since the setting holds both ways round.
    EXPECT_TRUE(world().LayersCollide(ground, player));
}

}  // namespace
}  // namespace physics2d_test
