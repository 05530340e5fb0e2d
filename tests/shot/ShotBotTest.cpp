// The bot: its flight model against the real physics, its aim into a hole through slope and
// wind, and a game it plays through the pointer like a person.
#include "ShotFixture.h"
#include "shot/ShotBot.h"
#include "shot/ShotReport.h"

namespace shot_test {
namespace {

// Flat ground at y 0 from x -20 to 40 with a cup-shaped hole whose left rim is at x `hole`.
shot::AimProblem FlatWithHole(float hole, float wind = 0.0f) {
    // The result has thirteen points and twelve ground edges: one flat run up to the left rim, ten
    // edges of the cup, and one flat run from the right rim. Callers may add edges, but must
    // extend `ground` and `holeEdge` together, because the two are matched by index.
    shot::AimProblem p;
    p.ball = {0.0f, kRadius};
    // The game pushes the ball by (-wind, 0) each frame, and each push adds force × 0.02 / mass,
    // so 60 pushes make an acceleration of 1.2 × wind. A wind of 2.5 gives -3 units per second
    // squared: positive wind blows to the left.
    p.wind = {-wind * 1.2f, 0.0f};  // 60 frames a second, 50 steps
    std::vector<vec3> cup(11);
    cup[0] = vec3(hole, 0, 0);
    shot::TerrainSegment::CupProfile(cup, 0, 5, 2.0f, 3.0f);
    std::vector<vec2> pts = {{-20, 0}};
    for (const vec3& c : cup) pts.push_back({c.x, c.y});
    pts.push_back({40, 0});
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        p.ground.push_back({pts[i], pts[i + 1]});
        // Point 0 is the far left end and points 1 to 11 are the cup, so edges 1 to 10 join cup
        // points to each other and only those count as the hole.
        p.holeEdge.push_back(i >= 1 && i < 11 ? 1 : 0);
    }
    p.rimLeft = {hole, 0};
    p.rimRight = {hole + 2, 0};
    p.viewLeft = -20;
    p.viewRight = 40;
    return p;
}

TEST(ShotBot, TheFlightModelMatchesThePhysics) {
    for (float wind : {0.0f, 2.0f, -2.5f}) {
        ShotScene s;  // the floor's top is y 0
        s.rt.Step();
        s.StartAndSettle();
        s.gm->windForce = wind;
        const vec2 velocity(6.0f, 8.0f);
        // The hole at 1000 is just a placeholder. Ground and flags are replaced below by one long
        // edge, so the first contact is with flat floor, as in the scene.
        shot::AimProblem p = FlatWithHole(1000.0f, wind);
        // The ball's settled position is used, since a small offset at the start would shift the
        // predicted landing point.
        p.ball = {s.ball->transform()->position().x, s.ball->transform()->position().y};
        p.ground = {{{-500, 0}, {500, 0}}};
        p.holeEdge = {0};
        const shot::Flight predicted = shot::Fly(p, velocity);
        ASSERT_TRUE(predicted.contact);

        // The same launch through the pointer: a drag of |v| / (force × step / mass) units.
        const float drag = glm::length(velocity) / (s.gm->force * 0.02f);
        const vec2 from(400, 300);
        s.Drag(from, from + glm::normalize(velocity) * drag * s.PixelsPerUnit());
        // The ball starts at landing height, so the landing test counts only after it has risen
        // above y 1; otherwise the wait would end on its first check.
        bool up = false;
        ASSERT_TRUE(s.rt.StepUntil([&] {
            const float y = s.ball->transform()->position().y;
            if (y > 1.0f) up = true;
            return up && y < kRadius + 0.05f;
        }, 600));
        EXPECT_NEAR(s.ball->transform()->position().x, predicted.point.x, 0.2f) << "wind " << wind;
    }
}

TEST(ShotBot, AimsIntoTheHoleThroughTheWind) {
    struct Case {
        float hole, wind;
    };
    // The cases cover near and far holes, a headwind and a tailwind of the same strength, and a
    // shot to the left with the wind behind it.
    const Case cases[] = {{8, 0}, {20, 0}, {14, 2.5f}, {14, -2.5f}, {-12, 1.5f}, {4, 0}};
    for (const Case& c : cases) {
        const shot::AimProblem p = FlatWithHole(c.hole, c.wind);
        const shot::AimResult aim = shot::Aim(p);
        EXPECT_TRUE(aim.intoHole) << "hole at " << c.hole << ", wind " << c.wind;
        EXPECT_EQ(aim.direction.x > 0.0f, c.hole > 0.0f);
        EXPECT_TRUE(shot::Fly(p, aim.velocity).intoHole);
        // The drag length must reproduce the chosen speed through the launch formula, or a correct
        // aim would still miss when played.
        EXPECT_NEAR(aim.dragLength * p.force * p.fixedDt / p.mass, glm::length(aim.velocity), 1e-3f);
    }
}

TEST(ShotBot, AWallBeforeTheHoleCallsForAHigherShot) {
    shot::AimProblem p = FlatWithHole(12.0f);
    const shot::AimResult open = shot::Aim(p);
    p.ground.push_back({{6, 0}, {6, 6}});  // a thin wall halfway
    p.holeEdge.push_back(0);
    const shot::AimResult walled = shot::Aim(p);
    ASSERT_TRUE(walled.intoHole);
    EXPECT_GT(walled.direction.y, open.direction.y) << "over the wall";
}

TEST(ShotBot, PlaysHolesThroughThePointer) {
    ShotScene s(ShotScene::Ground::Terrain, 7);
    shot::ShotBot::Enable(s.runtime());
    auto* bot = s.runtime().CreateObject("Shot Bot")->AddComponent<shot::ShotBot>();
    s.rt.Step();
    EXPECT_EQ(s.gm->gameState(), platform::GameState::Prepare);
    bool dragged = false;
    // The condition runs every frame, so it also latches `trackMouse`, which may be false again by
    // the time the third hole is scored.
    ASSERT_TRUE(s.rt.StepUntil([&] {
        dragged = dragged || s.control->trackMouse;
        return s.score->Score() >= 3;
    }, 60 * 60)) << "three holes in a minute";
    EXPECT_EQ(s.gm->gameState(), platform::GameState::Playing) << "the bot started the game";
    EXPECT_TRUE(dragged) << "it aims by dragging";
    EXPECT_EQ(shot::report::Get(s.runtime(), "holes"), 3);
    EXPECT_LE(bot->shots(), 5) << "most holes within a stroke or two";
    // Equal counts show that no release by the bot was refused and that no stroke was spent
    // without it.
    EXPECT_EQ(shot::report::Get(s.runtime(), "strokes_used"), bot->shots());
}

TEST(ShotBot, RestartsAfterGameOver) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    int builds = 0;
    shot::ShotBot::Enable(rt.runtime());
    // The restart reloads the scene through this builder, so `builds` reaching 2 proves a real
    // reload and not a reset in place.
    rt->scenes().Register("Shot", [&](engine::Runtime& r) {
        ++builds;
        r.CreateObject("Game Manager")->AddComponent<shot::GameManager>();
        auto* ball = r.CreateObject("Ball");
        ball->SetTag("Player");
        ball->AddComponent<shot::PlayerController>();
        r.CreateObject("Bot")->AddComponent<shot::ShotBot>();
    });
    rt->scenes().LoadNow("Shot");
    // The manager is looked up at each use because the reload replaces it; a pointer kept from the
    // first build would dangle.
    auto gm = [&] { return shot::GameManager::Instance(rt.runtime()); };
    ASSERT_TRUE(rt.StepUntil([&] { return gm()->gameState() == platform::GameState::Playing; }, 120));
    gm()->GameOver();
    ASSERT_TRUE(rt.StepUntil([&] { return builds == 2; }, 200));
    rt.Step();
    EXPECT_EQ(gm()->gameState(), platform::GameState::Playing);
    EXPECT_EQ(shot::report::Get(rt.runtime(), "restarts"), 1);
}

}  // namespace
}  // namespace shot_test
