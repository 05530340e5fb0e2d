// Rigid bodies: forces, moves, teleports, triggers, contacts and shared materials.
#include <cmath>

#include "Fixture.h"

namespace physics3d_test {
namespace {

// Pushes its body with a force every physics step, as a car's engine would.
class Pusher final : public Component {
public:
    // Tests fill these in after adding the component; left at zero, it pushes with no force.
    vec3 force{0.0f};
    PushKind mode = PushKind::Force;

protected:
    // Looks the body up on its own object at each physics step, so the object needs a Body3D
    // before the first step runs.
    void OnPhysicsStep() override { object()->GetComponent<Body3D>()->Push(force, mode); }
};

TEST_F(Physics3D, ForcesChangeVelocityByTheirMode) {
    struct Case {
        PushKind mode;
        bool everyStep;  // else applied once before the first step
        float expected;  // x velocity after one second, 2 kg body
    };
    // The same push of 10 along x serves each case. Mass divides only Force and Impulse, 10 / 2 =
    // 5; Acceleration and SpeedChange leave the 2 kg out and give 10.
    const Case cases[] = {
        {PushKind::Force, true, 5.0f},          // 10 N / 2 kg for 1 s
        {PushKind::Acceleration, true, 10.0f},  // 10 m/s² for 1 s
        {PushKind::Impulse, false, 5.0f},       // 10 N s / 2 kg
        {PushKind::SpeedChange, false, 10.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        SceneObject* ball = Ball("Ball" + std::to_string(n), {0, 0, 10.0f * n}, 0.5f, 2.0f, false);
        ++n;
        auto* rb = ball->GetComponent<Body3D>();
        if (c.everyStep) {
            auto* p = ball->AddComponent<Pusher>();
            p->force = {10, 0, 0};
            p->mode = c.mode;
        } else {
            // Pushed once, before any step: an impulse or a speed change is not multiplied by the
            // step time, so one call gives the whole change.
            rb->Push({10, 0, 0}, c.mode);
        }
        rt.Step(50);  // one second
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
        EXPECT_NEAR(ball->transform()->position().y, 0.0f, 1e-6f) << "no gravity asked";
        rt->DestroyNow(ball);
    }
}

TEST_F(Physics3D, GravityAndDragShapeAFall) {
    SceneObject* plain = Ball("Plain", {0, 100, 0}, 0.5f);
    SceneObject* draggy = Ball("Draggy", {5, 100, 0}, 0.5f);
    draggy->GetComponent<Body3D>()->SetDrag(2.0f);
    rt.Step(50);
    EXPECT_NEAR(plain->GetComponent<Body3D>()->velocity().y, -9.81f, 1e-3f);
    // Stepping falls a little further than the exact curve: with speed updated before position, 50
    // steps give 9.81 × 0.0004 × 1275 ≈ 5.00 instead of 4.905. The tolerance covers that gap of
    // about 0.1.
    EXPECT_NEAR(plain->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    // Drag 2/s settles towards the terminal speed g / 2 ≈ 4.9.
    EXPECT_GT(draggy->GetComponent<Body3D>()->velocity().y, -4.91f);
    // After one second the speed is near 4.905 × (1 - e^-2) ≈ 4.24, so the two bounds bracket it:
    // slower than the terminal speed, yet most of the way there.
    EXPECT_LT(draggy->GetComponent<Body3D>()->velocity().y, -3.5f);
}

TEST_F(Physics3D, LocalAndPointVelocitiesFollowTheBody) {
    SceneObject* car = DynamicBox("Car", {0, 0, 0}, {1.8f, 1.2f, 4.0f}, 1200.0f);
    car->transform()->SetRotation(maths::AngleAxis(90.0f, {0, 1, 0}));  // facing +x
    auto* rb = car->GetComponent<Body3D>();
    rb->SetGravityOn(false);
    rb->SetVelocity({2, 0, 0});
    // Angular velocity is given and read in degrees per second; the point velocity below needs it
    // in radians, 90 degrees being pi/2.
    rb->SetAngularVelocity({0, 90, 0});
    // The quarter turn lays the car's own z axis along world x, so the world velocity (2, 0, 0)
    // reads as 2 along local z.
    EXPECT_NEAR(rb->localVelocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->localVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 90.0f, 1e-3f);
    // A point 1 unit ahead along world z swings at (pi/2) rad/s about y.
    const vec3 v = rb->VelocityAt({0, 0, 1});
    EXPECT_NEAR(v.x, 2.0f + maths::kPi / 2.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);

    // A force off the centre turns the body as well as pushing it.
    rb->SetAngularVelocity({0, 0, 0});
    // No step runs before the checks, because an impulse changes the velocities at once: 1200 /
    // 1200 kg = 1 along z. The lever (1, 0, 0) crossed with the impulse gives (0, -1200, 0), hence
    // the negative spin about y.
    rb->PushAt({0, 0, 1200}, {1, 0, 0}, PushKind::Impulse);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(rb->angularVelocity().y, -1.0f) << "a push on the right side's +z turns it anticlockwise seen from above";
}

TEST_F(Physics3D, AMovedCentreOfMassIsWhatTheBodyTurnsAbout) {
    SceneObject* car = DynamicBox("Car", {0, 1, 0}, {2, 1, 4}, 100.0f);
    auto* rb = car->GetComponent<Body3D>();
    rb->SetGravityOn(false);
    rb->SetAngularDrag(0.0f);
    // The offset is in the object's own space: from an origin at (0, 1, 0) it puts the centre at
    // (0, 0.5, 0.5) in the world.
    rb->SetCenterOfMass({0, -0.5f, 0.5f});
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - vec3(0, 0.5f, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb->position() - vec3(0, 1, 0)), 0.0f, 1e-5f) << "moving the centre leaves the object";
    // A spin about the centre of mass carries the object's origin round it.
    rb->SetAngularVelocity({0, 180, 0});
    // One second at 180 degrees a second is half a turn. The origin starts 0.5 behind the centre
    // in z and ends 0.5 ahead of it, at 0.5 + 0.5 = 1. Angular drag is zero above so that the turn
    // is not cut short.
    rt.Step(50);
    EXPECT_NEAR(car->transform()->position().z, 1.0f, 0.02f);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - vec3(0, 0.5f, 0.5f)), 0.0f, 1e-4f);
}

TEST_F(Physics3D, ATurnLockedAxisTakesNoSpin) {
    SceneObject* car = DynamicBox("Car", {0, 1, 0}, {2, 1, 4}, 100.0f);
    auto* rb = car->GetComponent<Body3D>();
    rb->SetGravityOn(false);
    rb->SetTurnLock({true, false, true});
    rb->Twist({500, 500, 500}, PushKind::Impulse);
    // A copy taken before the step, so the lock has to act on the twist itself and not only when
    // the world next steps.
    const vec3 w = rb->angularVelocity();
    rt.Step();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_GT(w.y, 0.0f);
}

TEST_F(Physics3D, ATransformWrittenByCodeTeleportsTheBody) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        SceneObject* ball = Ball("Ball", {0, 10, 0}, 0.5f, 1.0f, false);
        auto* rb = ball->GetComponent<Body3D>();
        rb->clearVelocityOnTeleport = clear;
        rb->SetVelocity({0, 0, 5});
        rt.Step(10);
        // Only the transform is written; the body takes the new place over in the next step.
        ball->transform()->SetPosition({50, 20, 0});
        rt.Step();
        EXPECT_NEAR(rb->position().x, 50.0f, 1e-4f);
        EXPECT_NEAR(rb->position().y, 20.0f, 1e-4f);
        // The step that takes the teleport over also moves the body: a kept velocity of 5 adds 5 ×
        // 0.02 = 0.1 in z, a cleared one adds nothing.
        EXPECT_NEAR(rb->position().z, clear ? 0.0f : 0.1f, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, clear ? 0.0f : 5.0f, 1e-4f);
        EXPECT_EQ(world().Raycast({50, 20, -10}, {0, 0, 1})->object, ball) << "rays see the new place";
        rt->DestroyNow(ball);
    }
}

TEST_F(Physics3D, RespawnPlacesAndStopsTheBodyAtOnce) {
    SceneObject* car = DynamicBox("Car", {0, 5, 0}, {1.8f, 1.2f, 4.0f}, 1200.0f);
    auto* rb = car->GetComponent<Body3D>();
    rt.Step(20);
    rb->SetAngularVelocity({30, 0, 0});
    // This waits for a step that comes only after the teleport. Kept as a force, it would add 1e6
    // / 1200 × 0.02 ≈ 16.7 to the x velocity.
    rb->Push({1e6f, 0, 0});
    const quat facing = maths::AngleAxis(180.0f, {0, 1, 0});
    rb->Teleport({10, 1, 10}, facing);
    // Checked before any step: Teleport must move the transform and what rays see at once, unlike
    // a position written to the transform.
    EXPECT_NEAR(glm::length(car->transform()->position() - vec3(10, 1, 10)), 0.0f, 1e-5f);
    EXPECT_EQ(world().Raycast({10, 10, 10}, {0, -1, 0})->object, car);
    rt.Step();
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f) << "forces added before the respawn are dropped";
    // Exactly one step of gravity, about -0.196. The 20 steps of falling before the teleport,
    // about -3.9, must be gone.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(maths::AngleBetween(car->transform()->rotation(), facing), 0.01f);
}

TEST_F(Physics3D, KinematicBodiesFollowMoves) {
    SceneObject* lift = rt.Build("Lift", [](SceneObject& o) {
        o.AddComponent<Body3D>()->SetKinematic(true);
        o.AddComponent<Box3D>()->size = {4, 0.5f, 4};
    });
    auto* rb = lift->GetComponent<Body3D>();
    // The rider starts in exact contact: half the lift's height plus half its own is 0.25 + 0.5 =
    // 0.75. It should keep that distance, ending at 1.75.
    SceneObject* rider = DynamicBox("Rider", {0, 0.75f, 0}, {1, 1, 1});
    for (int i = 1; i <= 50; ++i) {
        // Each target is for the step that follows, so it is renewed every frame; the body's
        // velocity comes from the move, 0.02 / 0.02 s = 1.
        rb->GlideTo({0, 0.02f * i, 0});  // 1 unit per second upward
        rt.Step();
    }
    EXPECT_NEAR(lift->transform()->position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);
    EXPECT_NEAR(rider->transform()->position().y, 1.75f, 0.05f) << "the lift carries what stands on it";
    rb->Push({0, 1e6f, 0});
    rt.Step();
    EXPECT_NEAR(lift->transform()->position().y, 1.0f, 1e-4f) << "forces do not move a kinematic body";
}

TEST_F(Physics3D, TriggerCallsEntryOnceAndExitOnceOnBothObjects) {
    SceneObject* line = StaticBox("StartLine", {0, 0, 0}, {10, 4, 1}, 0, true);
    auto* lineCalls = line->AddComponent<Recorder>();
    // A car of two colliders (a body box and a nose capsule) both crossing the line.
    SceneObject* car = rt.Build("Car", [](SceneObject& o) {
        o.transform()->SetPosition({0, 0, -5});
        auto* rb = o.AddComponent<Body3D>();
        rb->SetGravityOn(false);
        rb->SetVelocity({0, 0, 5});
        o.AddComponent<Box3D>()->size = {1.8f, 1.2f, 4.0f};
        auto* nose = o.AddComponent<Capsule3D>();
        nose->direction = 0;
        nose->radius = 0.3f;
        nose->center = {0, 0, 2};
    });
    auto* carCalls = car->AddComponent<Recorder>();

    // The car is now at z = 0. The nose's centre, at z = 2, is beyond the line's far face at 0.5
    // while the box still overlaps. Entries and exits are counted per object, not per collider, so
    // there is one entry and no exit yet.
    rt.StepSeconds(1.0);  // overlapping the line
    EXPECT_EQ(lineCalls->entries, 1);
    EXPECT_EQ(carCalls->entries, 1);
    EXPECT_EQ(lineCalls->last.other, car);
    EXPECT_EQ(carCalls->last.other, line);
    EXPECT_EQ(lineCalls->exits + carCalls->exits, 0);

    rt.StepSeconds(2.0);  // well past it
    EXPECT_EQ(lineCalls->entries, 1);
    EXPECT_EQ(lineCalls->exits, 1);
    EXPECT_EQ(carCalls->exits, 1);
    EXPECT_EQ(lineCalls->contacts + carCalls->contacts, 0) << "a trigger does not make contacts";
    EXPECT_NEAR(car->GetComponent<Body3D>()->velocity().z, 5.0f, 1e-4f) << "a trigger does not push";

    // Driving back through is a new entry.
    car->GetComponent<Body3D>()->SetVelocity({0, 0, -5});
    // From z = 10 back to -5, right through the line, which adds both an entry and an exit.
    rt.StepSeconds(3.0);
    EXPECT_EQ(lineCalls->entries, 2);
    EXPECT_EQ(carCalls->exits, 2);
}

TEST_F(Physics3D, LeavingTheWorldInsideATriggerIsAnExit) {
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* zoneCalls = zone->AddComponent<Recorder>();
    SceneObject* ball = Ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false);
    rt.Step();
    ASSERT_EQ(zoneCalls->entries, 1);

    ball->SetLive(false);
    rt.Step();
    EXPECT_EQ(zoneCalls->exits, 1);
    EXPECT_EQ(zoneCalls->last.other, ball);
    ball->SetLive(true);
    rt.Step();
    EXPECT_EQ(zoneCalls->entries, 2) << "coming back inside is a new entry";

    rt->Destroy(ball);
    rt.Step(2);
    // The ball was inside when destroyed, so entries stay one ahead of exits. Code that pairs the
    // two calls can't count on an exit for a destroyed object.
    EXPECT_EQ(zoneCalls->exits, 1) << "a destroyed object is not named in calls";
}

TEST_F(Physics3D, ATriggerOnABodyChildReachesBothObjects) {
    SceneObject* car = rt.Build("Car", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0, -5});
        auto* rb = o.AddComponent<Body3D>();
        rb->SetGravityOn(false);
        rb->SetVelocity({0, 0, 5});
        o.AddComponent<Box3D>()->size = {1, 1, 1};
        // The sensor is a child without a body of its own; it moves with the car's body.
        SceneObject* sensor = rt->CreateObject("Sensor", o.transform());
        auto* zone = sensor->AddComponent<Sphere3D>();
        zone->radius = 2.0f;
        zone->trigger = true;
    });
    SceneObject* sensor = car->transform()->Find("Sensor")->object();
    auto* sensorCalls = sensor->AddComponent<Recorder>();
    auto* carCalls = car->AddComponent<Recorder>();
    SceneObject* wall = StaticBox("Cone", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* wallCalls = wall->AddComponent<Recorder>();

    // At 0.6 s the car is at z = -2: the sensor reaches z = 0, past the cone's near face at -0.25,
    // while the body's front is only at -1.5.
    rt.StepSeconds(0.6);  // the sensor reaches the cone before the body does
    EXPECT_EQ(sensorCalls->entries, 1);
    EXPECT_EQ(carCalls->entries, 1);
    EXPECT_EQ(wallCalls->entries, 1);
    // The cone is told of the object that holds the body, not of the child that holds the
    // collider.
    EXPECT_EQ(wallCalls->last.other, car);
    EXPECT_EQ(sensorCalls->last.other, wall);
}

TEST_F(Physics3D, CollidingBodiesReportTheirClosingSpeedOnBoth) {
    SceneObject* a = Ball("A", {-2, 0, 0}, 0.5f, 1.0f, false);
    SceneObject* b = Ball("B", {2, 0, 0}, 0.5f, 1.0f, false);
    a->GetComponent<Body3D>()->SetVelocity({3, 0, 0});
    b->GetComponent<Body3D>()->SetVelocity({-4, 0, 0});
    auto* ac = a->AddComponent<Recorder>();
    auto* bc = b->AddComponent<Recorder>();
    rt.StepSeconds(1.0);
    ASSERT_EQ(ac->contacts, 1);
    ASSERT_EQ(bc->contacts, 1);
    EXPECT_EQ(ac->last.other, b);
    EXPECT_EQ(bc->last.other, a);
    // The speeds before the impact, 3 + 4 = 7, not what is left after it.
    EXPECT_NEAR(ac->last.relativeSpeed, 7.0f, 0.1f);
    EXPECT_NEAR(bc->last.relativeSpeed, 7.0f, 0.1f);
    EXPECT_NEAR(ac->last.normal.x, -1.0f, 1e-3f) << "the normal points towards the receiver";
    EXPECT_NEAR(bc->last.normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(ac->last.point.x, bc->last.point.x, 1e-5f);
    EXPECT_LT(a->GetComponent<Body3D>()->velocity().x, 0.0f) << "the impact turned A back";
}

TEST_F(Physics3D, EditingACommonMaterialChangesEveryUser) {
    auto bouncy = std::make_shared<Surface3D>();
    bouncy->bounce = 0.0f;
    world().defaultMaterial().bounce = 1.0f;  // the ground: its value multiplies the balls'
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* balls[2] = {Ball("Left", {-2, 3, 0}, 0.5f), Ball("Right", {2, 3, 0}, 0.5f)};
    // Both colliders hold the same material object, so the later edit needs no second assignment.
    for (SceneObject* ball : balls) ball->GetComponent<Shape3D>()->material = bouncy;
    rt.StepSeconds(1.5);
    for (SceneObject* ball : balls) EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    // Multiplied by the ground's 1, this gives 0.9. A drop of 2.5 should rise to about 0.81 × 2.5
    // + 0.5 ≈ 2.5, well over the 1.5 asked below.
    bouncy->bounce = 0.9f;
    for (SceneObject* ball : balls) ball->transform()->SetPosition({ball->transform()->position().x, 3, 0});
    // Heights count only after the first impact, as the starting height of 3 would pass the check
    // without any bounce.
    float highest[2] = {0, 0};
    for (int i = 0; i < 100; ++i) {
        rt.Step();
        // After the first impact (about 0.7 s) both rise again.
        if (i > 45)
            for (int k = 0; k < 2; ++k) highest[k] = std::max(highest[k], balls[k]->transform()->position().y);
    }
    EXPECT_GT(highest[0], 1.5f);
    EXPECT_GT(highest[1], 1.5f);
}

TEST_F(Physics3D, BadMassIsRefusedWithALogLine) {
    SceneObject* ball = Ball("Ball", {0, 0, 0}, 0.5f, 3.0f);
    ball->GetComponent<Body3D>()->SetMass(-1.0f);
    // A refused mass leaves the earlier one in place.
    EXPECT_EQ(ball->GetComponent<Body3D>()->mass(), 3.0f);
    EXPECT_TRUE(rt.log().Contains("mass -1.000000 refused"));
}

}  // namespace
}  // namespace physics3d_test
