// The ball: the launch and its force, the strokes, the rest check, the death check and its two
// waits, and the wind in the air.
#include <cmath>

#include "ShotFixture.h"
#include "engine/render/SpriteDrawer.h"

namespace shot_test {
namespace {

// A ball floating at rest in the air (no gravity), so a launch shows as its velocity.
struct FloatingBall : ShotScene {
    FloatingBall() : ShotScene(Ground::None) {
        body->SetGravityFactor(0.0f);
        rt.Step();
        gm->StartGame();
        rt.StepUntil([&] { return control->canDrag && frames() > 20; }, 200);
    }
};

TEST(PlayerController, ADragLaunchesAlongTheArrowWithForceTimesDragLength) {
    FloatingBall s;
    ASSERT_TRUE(s.control->canDrag);
    const int strokes = s.control->hitcount;
    EXPECT_EQ(strokes, 5) << "numberOfStroke at the start";
    // Drag 1.5 world units along (0.6, 0.8), starting anywhere on the screen.
    const vec2 from(300.0f, 200.0f);
    const vec2 to = from + vec2(0.6f, 0.8f) * 1.5f * s.PixelsPerUnit();
    s.Drag(from, to);
    EXPECT_NEAR(glm::length(s.control->newPosition - s.control->lastPosition), 1.5f, 1e-3f);
    EXPECT_EQ(s.control->hitcount, strokes - 1);
    s.rt.Step(2);  // the force is applied over the next physics step: F × step / mass
    const vec2 force = s.body->velocity() * s.body->mass() / s.runtime().time().stepSeconds;
    EXPECT_NEAR(force.x, 180.0f, 0.5f);
    EXPECT_NEAR(force.y, 240.0f, 0.5f);
}

TEST(PlayerController, ReleasesThatMayNotLaunchSpendNothing) {
    struct Case {
        const char* what;
        void (*arrange)(ShotScene&);
    };
    const Case cases[] = {
        {"no strokes left", [](ShotScene& s) { s.control->hitcount = 0; }},
        {"the ball is moving", [](ShotScene& s) { s.control->canDrag = false; s.control->startTime = 1e9; }},
        {"the hole holds the ball", [](ShotScene& s) { s.control->canHit = false; }},
    };
    for (const Case& c : cases) {
        FloatingBall s;
        c.arrange(s);
        const int strokes = s.control->hitcount;
        s.Drag({300, 200}, {400, 300});
        s.rt.Step(2);
        EXPECT_EQ(s.control->hitcount, strokes) << c.what;
        EXPECT_EQ(s.body->velocity(), vec2(0.0f)) << c.what;
        EXPECT_FALSE(s.gm->dragArrow->live()) << c.what << ": the arrow goes away on release";
    }
}

TEST(PlayerController, AReleaseWithoutAPressSpendsNoStroke) {
    // The press that started the game, made before the ball was controlled, ends here.
    FloatingBall s;
    s.control->SetEnabled(false);
    s.rt.Pointer({300, 200});
    s.rt.Press(Key::Mouse0);
    s.rt.Step(2);
    s.control->SetEnabled(true);
    s.rt.Pointer({500, 400});
    s.rt.Step(2);
    s.rt.Release(Key::Mouse0);
    s.rt.Step(3);
    EXPECT_EQ(s.control->hitcount, 5);
    EXPECT_EQ(s.body->velocity(), vec2(0.0f));
}

TEST(PlayerController, TheArrowShowsWhetherALaunchIsPossible) {
    FloatingBall s;
    auto* bodyObj = s.gm->dragArrow->transform()->Find("Body")->object();
    auto* sprite = bodyObj->AddComponent<engine::SpriteDrawer>();
    s.gm->isMoving = engine::Color(0, 1, 0, 1);
    s.control->isMoving = s.gm->isMoving;
    s.control->isNotMoving = engine::Color(1, 0, 0, 1);
    s.rt.Pointer({300, 200});
    s.rt.Press(Key::Mouse0);
    s.rt.Step();
    s.rt.Pointer({400, 200});
    s.rt.Step();
    EXPECT_TRUE(s.gm->dragArrow->live());
    EXPECT_EQ(sprite->color, s.control->isMoving);
    EXPECT_NEAR(bodyObj->transform()->localScale().x, 100.0f / s.PixelsPerUnit(), 1e-3f) << "the body grows with the drag";
    s.control->hitcount = 0;
    s.rt.Step();
    EXPECT_EQ(sprite->color, s.control->isNotMoving);
}

TEST(PlayerController, TheRestCheckComparesOnlyTheDistancesFromTheOrigin) {
    FloatingBall s;
    s.body->SetBodyType(engine::BodyType2D::Kinematic);
    // Along a circle around the origin the check passes; straight out from it, it does not.
    struct Case {
        const char* what;
        vec3 (*path)(float t);
        bool rests;
    };
    const Case cases[] = {
        {"circling the origin", [](float t) { return vec3(5.0f * std::cos(t), 5.0f * std::sin(t), 5.0f); }, true},
        {"moving away from it", [](float t) { return vec3(1.0f + t, 0.0f, 5.0f); }, false},
    };
    for (const Case& c : cases) {
        float t = 0.0f;
        bool everFalse = false, everTrue = false;
        for (int i = 0; i < 90; ++i) {
            t += 0.05f;
            s.ball->transform()->SetPosition(c.path(t));
            s.rt.Step();
            if (i > 30) (s.control->canDrag ? everTrue : everFalse) = true;  // after the jump onto the path
        }
        EXPECT_EQ(everTrue, c.rests) << c.what;
        EXPECT_EQ(everFalse, !c.rests) << c.what;
    }
}

TEST(PlayerController, ABallStillCreepingWhenTheRestCheckRunsIsNotAtRest) {
    // The check compares how far the ball is from the origin now and one check earlier (0.2 s,
    // give or take a frame): less than 0.0008 units of change is rest. The ball is moved
    // straight out from the origin at a steady speed.
    struct Case {
        float unitsPerSecond;
        bool rests;
    };
    const Case cases[] = {{0.0f, true}, {0.002f, true}, {0.006f, false}, {0.02f, false}, {0.5f, false}};
    for (const Case& c : cases) {
        FloatingBall s;
        s.body->SetBodyType(engine::BodyType2D::Kinematic);
        const vec3 out = glm::normalize(vec3(3.0f, 0.0f, 4.0f));
        double t = 0.0;
        bool everRested = false, everMoving = false;
        for (int i = 0; i < 90; ++i) {
            s.ball->transform()->SetPosition(out * static_cast<float>(5.0 + c.unitsPerSecond * t));
            s.rt.Step();
            t += s.rt.frameTime();
            if (i > 30) (s.control->canDrag ? everRested : everMoving) = true;  // after the jump onto the path
        }
        EXPECT_EQ(everRested, c.rests) << c.unitsPerSecond << " units a second";
        EXPECT_EQ(everMoving, !c.rests) << c.unitsPerSecond << " units a second";
    }
}

TEST(PlayerController, PlayerDiedComesOnceAboutASecondAfterTheLastStrokeRests) {
    ShotScene s;  // on the floor
    s.rt.Step();
    s.StartAndSettle();
    int deaths = 0;
    shot::PlayerController::PlayerDied.Of(s.runtime()).Add(&deaths, [&] { ++deaths; });
    s.control->hitcount = 0;
    const double restAt = s.runtime().time().time;
    ASSERT_TRUE(s.rt.StepUntil([&] { return deaths > 0; }, 200));
    const double after = s.runtime().time().time - restAt;
    EXPECT_GE(after, 1.0 - 1e-6) << "two waits of half a second";
    EXPECT_LE(after, 1.1);
    s.rt.StepSeconds(3.0);
    EXPECT_EQ(deaths, 1) << "however many death checks were started";
    EXPECT_EQ(s.gm->gameState(), platform::GameState::GameOver);
}

TEST(PlayerController, StrokesAddedBeforeTheSecondWaitPreventTheDeath) {
    ShotScene s;
    s.rt.Step();
    s.StartAndSettle();
    int deaths = 0;
    shot::PlayerController::PlayerDied.Of(s.runtime()).Add(&deaths, [&] { ++deaths; });
    s.control->hitcount = 0;
    s.rt.StepSeconds(0.7);  // past the first wait of the first checks
    s.control->hitcount = 3;  // a hole was completed
    s.rt.StepSeconds(2.0);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(s.gm->gameState(), platform::GameState::Playing);
}

TEST(PlayerController, TheWindPushesOnlyInTheAir) {
    {
        FloatingBall s;
        s.gm->windForce = 3.0f;
        s.rt.Step(60);
        // (-3, 0) each frame, applied at the next physics step as force × step / mass.
        const float perFrame = -3.0f * s.runtime().time().stepSeconds;
        EXPECT_LE(s.body->velocity().x, 59 * perFrame + 1e-3f);
        EXPECT_GE(s.body->velocity().x, 61 * perFrame - 1e-3f);
        EXPECT_FALSE(s.control->isGrounded);
    }
    {
        ShotScene s;  // resting on the floor
        s.rt.Step();
        s.StartAndSettle();
        s.gm->windForce = 3.0f;
        s.rt.Step(60);
        EXPECT_TRUE(s.control->isGrounded);
        EXPECT_NEAR(s.body->velocity().x, 0.0f, 1e-4f);
    }
}

TEST(PlayerController, APressWhileTheCameraMovesIsIgnoredUntilReleased) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.rt.Step();
    s.StartAndSettle();
    s.follow->isMoving = true;
    s.rt.Press(Key::Mouse0);
    s.rt.StepSeconds(0.5);
    EXPECT_TRUE(s.control->isHoldingMouse);
    EXPECT_FALSE(s.control->canDrag);
    s.follow->isMoving = false;
    s.rt.Release(Key::Mouse0);
    s.rt.Step(2);
    EXPECT_FALSE(s.control->isHoldingMouse);
    EXPECT_EQ(s.control->hitcount, 5);
}

}  // namespace
}  // namespace shot_test
