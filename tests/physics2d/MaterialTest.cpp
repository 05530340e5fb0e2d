// Physics materials shared between colliders.
#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

using Materials = World2D;

// A and B hold the same material object, while C has a separate one with equal values. Any
// difference between them after the change therefore comes from the sharing alone.
TEST_F(Materials, ChangingACommonMaterialChangesEveryShapeUsingIt) {
    auto shared = std::make_shared<Surface2D>(0.4f, 0.0f);
    auto own = std::make_shared<Surface2D>(0.4f, 0.0f);
    AddFlatGround();
    SceneObject* a = AddBall({-20, 3}, 0.25f, shared, "A");
    SceneObject* b = AddBall({-10, 3}, 0.25f, shared, "B");
    SceneObject* c = AddBall({10, 3}, 0.25f, own, "C");
    rt.Step();  // the shapes exist with the old values
    shared->SetBounce(0.9f);
    EXPECT_FLOAT_EQ(b->GetComponent<Circle2D>()->bounce(), 0.9f);

    // Highest point of each ball after its first landing. The start value is far below the scene,
    // and heights before the landing are left out, or the drop from 3 would count as a bounce.
    float top[3] = {-1e9f, -1e9f, -1e9f};
    SceneObject* balls[3] = {a, b, c};
    bool landed[3] = {false, false, false};
    for (int frame = 0; frame < 100; ++frame) {
        rt.Step();
        for (int i = 0; i < 3; ++i) {
            if (Pos(balls[i]).y < 0.3f) landed[i] = true;
            if (landed[i]) top[i] = std::max(top[i], Pos(balls[i]).y);
        }
    }
    // A bounce of 0.9 keeps about 0.81 of the drop of 2.75, so the ball should rise to nearly 2.5.
    EXPECT_GT(top[0], 1.5f) << "A bounces";
    EXPECT_GT(top[1], 1.5f) << "B bounces";
    EXPECT_LT(top[2], 0.3f) << "C, with a material of its own, does not";

    // Friction too, also on contacts that already exist: without friction the balls slide
    // without turning.
    shared->SetBounce(0.0f);
    // Asleep means the balls are lying on the ground, so their contacts exist before the friction
    // changes.
    ASSERT_TRUE(rt.StepUntil([&] { return Body(a)->IsSleeping() && Body(b)->IsSleeping(); }, 1000));
    shared->SetFriction(0.0f);
    for (SceneObject* o : {a, b}) {
        Body(o)->SetVelocity({3.0f, 0.0f});
        Body(o)->SetAngularVelocity(0.0f);
    }
    rt.StepSeconds(2.0);
    for (SceneObject* o : {a, b}) {
        EXPECT_NEAR(std::abs(Body(o)->angularVelocity()), 0.0f, 1.0f) << o->name() << " slides without rolling";
        EXPECT_NEAR(Body(o)->velocity().x, 3.0f, 0.1f) << o->name() << " keeps its speed";
    }
}

TEST_F(Materials, ValuesAreKeptInRange) {
    Surface2D m;
    EXPECT_FLOAT_EQ(m.friction(), 0.4f);
    EXPECT_FLOAT_EQ(m.bounce(), 0.0f);
    // Taken before the changes; the number has to grow when values change.
    const auto v = m.version();
    m.SetFriction(-1.0f);
    m.SetBounce(3.0f);
    // Values outside 0 to 1 are moved to the nearest end: -1 becomes 0 and 3 becomes 1.
    EXPECT_FLOAT_EQ(m.friction(), 0.0f);
    EXPECT_FLOAT_EQ(m.bounce(), 1.0f);
    EXPECT_GT(m.version(), v);
}

}  // namespace
}  // namespace physics2d_test
