// The terrain: hole profiles, the outline's fan, the first builds, the hole line, a completed
// hole and where the next segment goes, the ball put back from out of view, the third segment
// and the ground registry.
#include <array>
#include <set>

#include "ShotFixture.h"
#include "engine/render/MeshDrawer.h"
#include "engine/settings/SettingsStore.h"

namespace shot_test {
namespace {

// Compares x and y only, so z is free. The size is asserted first because the loop indexes got by
// want's length; a fatal failure leaves this helper but not the test that called it.
void ExpectPoints(std::span<const vec3> got, std::span<const vec2> want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << what << " point " << i;
    }
}

TEST(HoleProfiles, CupAndFirstBuildPointByPoint) {
    // hW 2, hH 3, coh 5, the left rim at (0, 0).
    std::array<vec3, 11> v{};
    // Eleven points are 2 × coh + 1. Each wall drops straight to half the depth, and between the
    // walls the floor is the parabola y = -3 + 1.5 (x - 1)². At x 0.2 that is -3 + 1.5 × 0.64 =
    // -2.04.
    shot::TerrainSegment::CupProfile(v, 0, 5, 2.0f, 3.0f);
    const vec2 cup[] = {{0, 0},    {0, -1.5f},  {0.2f, -2.04f}, {0.4f, -2.46f}, {0.6f, -2.76f}, {1, -3},
                        {1.4f, -2.76f}, {1.6f, -2.46f}, {1.8f, -2.04f}, {2, -1.5f}, {2, 0}};
    ExpectPoints(v, cup, "cup");

    // Wipes the cup's points, so a point the second profile fails to write cannot pass on a
    // leftover value.
    v.fill(vec3(0.0f));
    shot::TerrainSegment::FirstBuildProfile(v, 0, 5, 2.0f, 3.0f);
    // The same parabola, but sampled every 0.2 across the width with no point spent on a left
    // wall. The list ends at half depth on the right side, (2, -1.5), so the right rim is not
    // among these eleven points.
    const vec2 first[] = {{0, 0},       {0.2f, -2.04f}, {0.4f, -2.46f}, {0.6f, -2.76f}, {0.8f, -2.94f}, {1, -3},
                          {1.2f, -2.94f}, {1.4f, -2.76f}, {1.6f, -2.46f}, {1.8f, -2.04f}, {2, -1.5f}};
    ExpectPoints(v, first, "first build");
}

TEST(HoleProfiles, TheFanSharesTheBottomLeftCorner) {
    // An outline of 23 points gives 23 - 2 = 21 triangles, hence 63 indices. Triangle k is (k, k +
    // 1, 22), and the last one, (20, 21, 22), closes the fan at the two bottom corners.
    const std::vector<int> fan = shot::TerrainSegment::FanTriangles(23);
    ASSERT_EQ(fan.size(), 63u);
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(fan[3 * k], k);
        EXPECT_EQ(fan[3 * k + 1], k + 1);
        EXPECT_EQ(fan[3 * k + 2], 22);
    }
}

TEST(Terrain, FirstBuildsFollowTheCameraWidthAndPutTheBallOnTheStartPlatform) {
    ShotScene s(ShotScene::Ground::Terrain);
    // The first step makes the camera write the width and builds both segments from it, so
    // everything below is read after it.
    s.rt.Step();
    const float width = s.gm->width;
    EXPECT_NEAR(width, 2.0f * kOrtho * s.runtime().display().aspect(), 1e-4f) << "the camera wrote the view's width";
    // The casts to the common base give the list a single element type.
    for (const shot::TerrainSegment* seg : {static_cast<shot::TerrainSegment*>(s.g1), static_cast<shot::TerrainSegment*>(s.g2)}) {
        ASSERT_TRUE(seg->vertices);
        EXPECT_EQ(seg->vertices->size(), 23u);
        // Points 0 to 20 are the surface from left to right, 21 is the bottom right corner and 22
        // the bottom left one.
        const auto& v = *seg->vertices;
        EXPECT_NEAR(v[20].x - v[0].x, width, 1e-3f) << "one view wide";
        EXPECT_FLOAT_EQ(v[20].y, v[0].y) << "the surface ends at its start height";
        EXPECT_FLOAT_EQ(v[21].y, v[0].y - 10000.0f);
        EXPECT_FLOAT_EQ(v[22].y, v[0].y - 10000.0f);
        const auto& points = seg->pCollider->GetPoints();
        ASSERT_EQ(points.size(), 23u);
        // Exact equality: the collider has the same outline as the vertices, with z dropped.
        for (std::size_t i = 0; i < 23; ++i) EXPECT_EQ(points[i], vec2(v[i].x, v[i].y));
        EXPECT_EQ(seg->mesh->triangles().size(), 63u);
    }
    const auto& v2 = *s.g2->vertices;
    EXPECT_EQ(v2[0], vec3(-width / 2, 5000, 0));
    EXPECT_EQ(v2[1], vec3(-width / 2 + 3.0f, 5000, 0)) << "the start platform";
    EXPECT_GE(s.g2->startHolePoint, 6);
    EXPECT_LE(s.g2->startHolePoint, 9);
    EXPECT_GE(s.g1->startHolePoint, 5);
    EXPECT_LE(s.g1->startHolePoint, 8);
    // Points 0 and 1 still both exist, at the same place, so the point count is the same with and
    // without a platform.
    EXPECT_EQ((*s.g1->vertices)[0], (*s.g1->vertices)[1]) << "the preview has no platform";
    const vec3 ball = s.ball->transform()->position();
    // The middle of a platform 3 wide that starts at the view's left edge: 3 / 2 = 1.5.
    EXPECT_NEAR(ball.x, -width / 2 + 1.5f, 1e-4f);
    EXPECT_NEAR(ball.y, 5000.0f + kRadius, 1e-3f) << "resting on the platform";
    EXPECT_EQ(ball.z, 5.0f);
    EXPECT_EQ(s.g2->playerStartPos, ball);
}

TEST(Terrain, TheWindOfANewSegmentIsCalmOrOneOfTheTwoDirections) {
    std::set<float> seen;
    std::set<int> holes;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        ShotScene s(ShotScene::Ground::Terrain, seed);
        // Equal limits leave a single strength, so the set can hold just calm and the two signs.
        // They are set before the step because the first build picks the wind.
        s.gm->minWindForce = s.gm->maxWindForce = 2.0f;
        s.rt.Step();
        seen.insert(s.gm->windForce);
        holes.insert(s.g2->startHolePoint);
    }
    EXPECT_EQ(seen, (std::set<float>{-2.0f, 0.0f, 2.0f}));
    // Both ends of the range have to turn up over the 60 seeds, not merely stay within bounds.
    EXPECT_EQ(holes, (std::set<int>{6, 7, 8, 9}));
}

TEST(Terrain, TheHoleLineSpansTheHolesLowerPartAndSeesOnlyTheBall) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.rt.Step();
    s.StartAndSettle();
    // The line runs between the outline points two to either side of the middle one, taken in
    // world space.
    const int m = s.g2->middlePoint;
    const vec3 left = ShotScene::World(*s.g2, m - 2), right = ShotScene::World(*s.g2, m + 2);
    s.rt.Step();
    EXPECT_EQ(s.g2->w, left);
    EXPECT_EQ(s.g2->e, right);
    EXPECT_FALSE(s.g2->hit) << "the ball is on the platform";
    EXPECT_FALSE(s.g1->hit) << "only the current segment looks";

    // Something else in the hole is not the ball.
    auto* pebble = s.runtime().CreateObject("Pebble");
    pebble->SetLayer(s.runtime().layers().NameToLayer("Ground"));
    // Halfway along the line, where the ball itself would be seen.
    pebble->transform()->SetPosition((left + right) * 0.5f);
    pebble->AddComponent<Circle2D>()->SetRadius(0.3f);
    s.rt.Step(2);
    EXPECT_FALSE(s.g2->hit);
    // Touching the line would have cleared canHit, so this shows that the pebble had no effect on
    // play either.
    EXPECT_TRUE(s.control->canHit);
}

struct Completed : ShotScene {
    // Plays one hole to its end while being constructed. The stored score has to be written before
    // the first step, and the rims, the surface and the stroke count have to be noted before the
    // drop, because completing the hole levels the vertices and adds strokes.
    Completed() : ShotScene(Ground::Terrain) {
        rt.settings().SetString("WordsFound", "7");
        rt.Step();
        StartAndSettle();
        lc = gm->levelComplicated;
        s = g2->startHolePoint;
        eH = g2->endHolePoint;
        rimLeft = World(*g2, s);
        rimRight = World(*g2, eH);
        for (int i = eH + 1; i <= g2->endPoint; ++i) after.push_back(World(*g2, i));
        strokes = control->hitcount;
        DropIntoHole();
        // ASSERT macros cannot be used in a constructor, so the outcome is kept in a flag that
        // each test asserts first. The wait gives up after 300 steps.
        completed = rt.StepUntil([&] { return grounds->currentGround == 1; }, 300);
    }
    int lc = 0, s = 0, eH = 0, strokes = 0;
    vec3 rimLeft{0.0f}, rimRight{0.0f};
    std::vector<vec3> after;  // the old segment's surface after its hole, world
    bool completed = false;
};

TEST(Terrain, ABallRestingInTheHoleCompletesIt) {
    Completed c;
    ASSERT_TRUE(c.completed) << "the hole was never completed";
    EXPECT_TRUE(c.g2->isCheck);
    EXPECT_FALSE(c.g1->isCheck);
    EXPECT_EQ(c.control->hitcount, c.strokes + 3) << "strokeAdd";
    EXPECT_TRUE(c.follow->isMoving) << "the camera pans and launches wait";
    EXPECT_FALSE(c.control->canHit);
    // The score is the running total in the stored settings.
    EXPECT_EQ(c.score->Score(), 8);
    EXPECT_EQ(c.score->HighScore(), 8);
    EXPECT_EQ(c.rt.settings().GetString("WordsFound"), "8");
    // The hole is filled in the drawn mesh only.
    const auto& v = *c.g2->vertices;
    // The vertex array is level from rim to rim, and so is the mesh.
    for (int i = c.s; i <= c.eH; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)].y, v[static_cast<std::size_t>(c.s)].y);
    EXPECT_EQ(c.g2->mesh->vertices()[static_cast<std::size_t>(c.s + 5)].y, v[static_cast<std::size_t>(c.s)].y);
    // The collider still has the hole, about 3 deep, so the ball goes on resting at its bottom.
    EXPECT_LT(c.g2->pCollider->GetPoints()[static_cast<std::size_t>(c.s + 5)].y, v[static_cast<std::size_t>(c.s)].y - 2.9f);
}

TEST(Terrain, TheNextSegmentBeginsAtTheCompletedHoleAndRepeatsItsSurface) {
    Completed c;
    ASSERT_TRUE(c.completed);
    const shot::TerrainSegment& y = *c.g1;
    // Its platform spans exactly the old hole's opening, at the rim's height.
    EXPECT_NEAR(ShotScene::World(y, 0).x, c.rimLeft.x, 1e-3f);
    EXPECT_NEAR(ShotScene::World(y, 0).y, c.rimLeft.y, 1e-3f);
    EXPECT_NEAR(ShotScene::World(y, 1).x, c.rimRight.x, 1e-3f);
    EXPECT_NEAR(ShotScene::World(y, 1).y, c.rimLeft.y, 1e-3f);
    // Points 2 .. lc - s + 1 coincide with the old segment's points after its hole.
    ASSERT_EQ(static_cast<int>(c.after.size()), c.lc - c.s);
    // Point d pairs with after[d - 2], so point 2 matches the first old point behind the hole and
    // point lc - s + 1 matches the last. The size check above keeps the index in range.
    for (int d = 2; d <= c.lc - c.s + 1; ++d) {
        const vec3 p = ShotScene::World(y, d), q = c.after[static_cast<std::size_t>(d - 2)];
        EXPECT_NEAR(p.x, q.x, 1e-3f) << "point " << d;
        EXPECT_NEAR(p.y, q.y, 1e-3f) << "point " << d;
    }
    EXPECT_EQ(y.transform()->position().z, 5.0f);
    // Both segments stand at the same height, so a difference in level between them is carried by
    // their vertices.
    EXPECT_EQ(y.transform()->position().y, c.g2->transform()->position().y);
    // The ball waits on the new platform.
    const vec3 ball = c.ball->transform()->position();
    // Looser than the check on playerStartPos, since the ball is a simulated body and need not sit
    // exactly on its start.
    EXPECT_NEAR(ball.x, (c.rimLeft.x + c.rimRight.x) * 0.5f, 0.05f);
    EXPECT_NEAR(y.playerStartPos.y, c.rimLeft.y + kRadius, 1e-3f);
}

TEST(Terrain, ACompletedHoleScoresOnce) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.rt.Step();
    s.StartAndSettle();
    s.g2->isCheck = true;  // as if completed already
    s.DropIntoHole();
    // Long enough for a ball at rest to have completed the hole; isCheck is what holds the score
    // and the current ground where they were.
    s.rt.StepSeconds(2.0);
    EXPECT_EQ(s.grounds->currentGround, 2);
    EXPECT_EQ(s.score->Score(), 0);
    EXPECT_FALSE(s.control->canHit) << "the ball sits on the hole line";
}

TEST(Terrain, ABallThatTouchedTheHoleLineAndLeftMayPlayOn) {
    ShotScene s(ShotScene::Ground::Terrain);
    s.rt.Step();
    s.StartAndSettle();
    // Through the hole without resting in it (no rest check passes meanwhile).
    s.control->startTime = 1e9;
    s.control->canDrag = false;
    s.DropIntoHole();
    s.rt.Step(2);
    EXPECT_FALSE(s.control->canHit);
    // Takes the ball off the line by hand. No launch happens, so canHit has to come back just
    // because the contact has ended.
    s.ball->transform()->SetPosition(s.g2->playerStartPos);
    s.rt.Step(2);
    EXPECT_TRUE(s.control->canHit) << "not stuck without a launch";
    EXPECT_EQ(s.grounds->currentGround, 2);
}

TEST(Terrain, AStartPlatformWiderThanAStepIsReported) {
    ShotScene s(ShotScene::Ground::Terrain);
    // Set before the first step, since the build that checks it runs there. The usual platform is
    // 3 wide and fits.
    s.gm->startPointSize = 6.0f;  // the step is about 3.95
    s.rt.Step();
    EXPECT_TRUE(s.rt.log().Contains("make startPointSize smaller"));
}

TEST(Terrain, ABallLeavingTheViewIsPutBackWithItsStrokes) {
    // The edges themselves count as outside, 0 on the left and 1 on the right; 1.3 is well past
    // the right one.
    for (float edge : {0.0f, 1.0f, 1.3f}) {
        ShotScene s(ShotScene::Ground::Terrain);
        s.rt.Step();
        s.StartAndSettle();
        int resets = 0;
        // The event belongs to one runtime, so each pass of the loop counts the resets of its own
        // scene.
        shot::PlaneGen2::ResetPositionPlayer.Of(s.runtime()).Add(&resets, [&] { ++resets; });
        const int strokes = s.control->hitcount;
        vec3 out = s.cam->ViewToWorld({edge, 0.9f, 5.0f});
        // The depth given to ViewToWorld is measured from the camera, so the world z is set back
        // to the ball's plane.
        out.z = 5.0f;
        s.ball->transform()->SetPosition(out);
        s.body->SetVelocity({edge > 0.5f ? 20.0f : -20.0f, 0});  // still outward after the physics step
        s.rt.Step();
        EXPECT_EQ(resets, 1) << "viewport x " << edge;
        EXPECT_EQ(s.ball->transform()->position(), s.g2->playerStartPos) << "viewport x " << edge;
        EXPECT_EQ(s.body->velocity(), vec2(0.0f));
        // Being put back neither adds a stroke nor clears the count.
        EXPECT_EQ(s.control->hitcount, strokes);
    }
}

TEST(Terrain, TheThirdSegmentSharesTheArrayOfTheSegmentJustLeft) {
    Completed c;
    ASSERT_TRUE(c.completed);
    EXPECT_EQ(c.g3->mesh->vertexCount(), 0) << "nothing drawn before the first copy";
    // The copy is made 1 s after the hole is completed, so 1.05 s ends just past it.
    c.rt.StepSeconds(1.05);  // smoothTime × 0.5
    EXPECT_EQ(c.g3->vertices.get(), c.g2->vertices.get()) << "the same array, not a copy";
    const vec3 p2 = c.g2->transform()->position();
    // It takes the old segment's x and y but lies at z 10, apart from the segments in play at z 5.
    EXPECT_EQ(c.g3->transform()->position(), vec3(p2.x, p2.y, 10.0f));
    const auto& points = c.g3->pCollider->GetPoints();
    ASSERT_EQ(points.size(), 23u);
    // Unlike the collider of segment 2, which keeps its hole, this one is built from the levelled
    // points.
    for (int i = c.s; i <= c.eH; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)].y, c.rimLeft.y) << "its hole is filled";
    EXPECT_TRUE(c.g3->pCollider->enabled());

    // The next hole: the copy shows segment 1 at segment 1's place.
    ASSERT_TRUE(c.rt.StepUntil([&] { return !c.follow->isMoving && c.control->canDrag; }, 600));
    c.DropIntoHole();
    // The two segments take turns: 2, then 1, then 2 again.
    ASSERT_TRUE(c.rt.StepUntil([&] { return c.grounds->currentGround == 2; }, 300));
    c.rt.StepSeconds(1.05);
    EXPECT_EQ(c.g3->vertices.get(), c.g1->vertices.get());
    const vec3 p1 = c.g1->transform()->position();
    EXPECT_EQ(c.g3->transform()->position(), vec3(p1.x, p1.y, 10.0f));
    // 7 from the settings plus one for each of the two holes.
    EXPECT_EQ(c.score->Score(), 9);
}

TEST(GroundManager, CentreHeightLeavesOutTheBottomCorners) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    auto* grounds = rt.Create("Ground Generator")->AddComponent<shot::GroundManager>();
    auto* h1 = rt.Create("Ground1");
    // The last two points are the bottom corners. Without them the heights are 3, -2 and 1, giving
    // (3 - 2) / 2 = 0.5; with them the lowest would be -100 and the centre -48.5.
    const vec2 outline[] = {{0, 3}, {1, -2}, {2, 1}, {2, -100}, {0, -100}};
    h1->AddComponent<Polygon2D>()->SetPoints(outline);
    grounds->groundHolder1 = h1;
    grounds->groundHolder2 = rt.Create("Ground2");  // no collider
    rt.Step();
    EXPECT_EQ(grounds->currentGround, 2);
    EXPECT_FALSE(grounds->Measurable(1)) << "the colliders are taken after 0.1 s";
    rt.StepSeconds(0.12);
    EXPECT_TRUE(grounds->Measurable(1));
    EXPECT_FLOAT_EQ(grounds->GetCenterY(1), 0.5f);
    EXPECT_TRUE(rt.log().Contains("missing collider2"));
    EXPECT_FALSE(rt.log().Contains("missing collider1"));
    // Numbers other than 1 and 2 give -1, and so does a ground whose collider is missing.
    EXPECT_FLOAT_EQ(grounds->GetCenterY(0), -1.0f);
    EXPECT_FLOAT_EQ(grounds->GetCenterY(3), -1.0f);
    EXPECT_FLOAT_EQ(grounds->GetCenterY(2), -1.0f);
    // Leaving out two corners here would leave nothing to measure, so the answer is the height of
    // point 0, 4, and not the larger 9.
    const vec2 two[] = {{0, 4}, {1, 9}};
    EXPECT_FLOAT_EQ(shot::GroundManager::FindYMax(two), 4.0f) << "two points or fewer: point 0";
}

}  // namespace
}  // namespace shot_test
