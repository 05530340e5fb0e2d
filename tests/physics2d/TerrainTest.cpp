// The shot game's ground: a concave outline with a parabolic hole, a ball that rolls into it,
// the hole-line cast, the ground probe, and a fast ball against thin ground.
#include <cmath>

#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

class Terrain : public World2D {
protected:
    // Slopes down towards the hole from the left, flat after it.
    Segment SlopedSegment() const {
        Segment seg;
        seg.height = [s = seg.s](int d) { return d <= s ? 0.15f * static_cast<float>(s - d) : 0.0f; };
        return seg;
    }
};

TEST_F(Terrain, BallRollsIntoTheHoleAndComesToRest) {
    const Segment seg = SlopedSegment();
    const std::vector<vec2> outline = seg.Outline();
    AddOutline(outline);
    SceneObject* ball = AddBall(outline[3] + vec2(0.0f, 0.6f));

    const vec2 left = outline[static_cast<std::size_t>(seg.middle() - 2)];
    const vec2 right = outline[static_cast<std::size_t>(seg.middle() + 2)];
    const LayerMask playerMask = Layers::Bit(player);
    EXPECT_FALSE(world().Linecast(left, right, playerMask)) << "the ball is not in the hole yet";

    const bool rested = rt.StepUntil(
        [&] { return Body(ball)->IsSleeping() || (rt.frame() > 200 && glm::length(Body(ball)->velocity()) < 0.01f); },
        30 * 50);
    ASSERT_TRUE(rested) << "the ball never came to rest; it is at " << Pos(ball).x << ", " << Pos(ball).y;

    const vec2 p = Pos(ball);
    const vec2 rim = outline[static_cast<std::size_t>(seg.s)];
    EXPECT_GT(p.x, rim.x);
    EXPECT_LT(p.x, rim.x + seg.holeWidth);
    EXPECT_LT(p.y, rim.y - seg.holeHeight / 2) << "the ball rests in the hole, not on its rim";
    EXPECT_GT(p.y, rim.y - seg.holeHeight) << "the ball stays above the hole's lowest point";
    EXPECT_FLOAT_EQ(ball->transform()->position().z, 5.0f) << "physics keeps the object's depth";

    // The hole line across the hole's lower part meets the ball only on the "Player" layer.
    auto hit = world().Linecast(left, right, playerMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), ball);
    EXPECT_GT(hit->fraction, 0.0f);
    EXPECT_LT(hit->fraction, 1.0f);
    EXPECT_NEAR(hit->distance, hit->fraction * glm::distance(left, right), 1e-4f);
    EXPECT_NEAR(glm::distance(hit->point, p), 0.25f, 0.01f) << "the hit lies on the ball's edge";
    EXPECT_FALSE(world().Linecast(left, right, rt->layers().Mask({"Interface"})));
    EXPECT_FALSE(world().Linecast(left + vec2(0, 5), right + vec2(0, 5), playerMask)) << "a line above misses";
}

TEST_F(Terrain, GroundProbeOverlapsOnlyTheGroundLayerAndTheSolidInside) {
    const Segment seg = SlopedSegment();
    const std::vector<vec2> outline = seg.Outline();
    AddOutline(outline);
    const vec2 surface = outline[14];  // flat, right of the hole
    const LayerMask groundMask = Layers::Bit(ground);

    struct Case {
        const char* what;
        vec2 centre;
        LayerMask mask;
        bool overlaps;
    };
    const Case cases[] = {
        {"probe on the surface", surface + vec2(0, 0.05f), groundMask, true},
        {"the same probe, another layer", surface + vec2(0, 0.05f), rt->layers().Mask({"Interface", "Player"}), false},
        {"probe in the air", surface + vec2(0, 1.0f), groundMask, false},
        {"probe deep inside the ground", surface + vec2(0, -5000.0f), groundMask, true},
        {"probe below the bottom", surface + vec2(0, -10001.0f), groundMask, false},
        {"probe in the empty hole", outline[static_cast<std::size_t>(seg.middle())] + vec2(0, 1.0f), groundMask, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world().OverlapCircle(c.centre, 0.1f, c.mask) != nullptr, c.overlaps) << c.what;
        EXPECT_EQ(world().OverlapCircleAll(c.centre, 0.1f, c.mask).size(), c.overlaps ? 1u : 0u) << c.what;
    }
}

TEST_F(Terrain, OutlineIsReadBackExactlyAsGiven) {
    const std::vector<vec2> outline = Segment().Outline();
    SceneObject* g = AddOutline(outline);
    rt.Step();
    auto* c = g->GetComponent<Polygon2D>();
    ASSERT_EQ(c->pointCount(), 23);
    EXPECT_EQ(c->GetPoints(), outline) << "clockwise order and the repeated first point are kept";
    EXPECT_EQ(c->GetPoint(22), outline[22]);
    EXPECT_EQ(c->GetPoint(23), vec2(0.0f));
    EXPECT_TRUE(rt.log().Contains("out of range"));
}

TEST_F(Terrain, FastBallNeverTunnelsThroughThinGround) {
    // A slab 0.02 units thick and a ball at the highest speed Box2D allows (2 units a step).
    AddOutline({{-50, 0}, {50, 0}, {50, -0.02f}, {-50, -0.02f}});
    SceneObject* ball = AddBall({0.3f, 3.0f}, 0.1f);
    Body(ball)->SetVelocity({0.0f, -100.0f});
    rt.Step(100);
    EXPECT_GT(Pos(ball).y, 0.0f) << "the ball passed through the slab";

    // The same against the terrain's surface, arriving at a slant.
    const std::vector<vec2> outline = Segment().Outline();
    AddOutline(outline, vec2(200.0f, 0.0f));
    SceneObject* fast = AddBall({195.0f, 5.0f}, 0.1f, nullptr, "Fast");
    Body(fast)->SetVelocity({40.0f, -90.0f});
    rt.Step(100);
    EXPECT_GT(Pos(fast).y, -3.5f) << "the ball went into the ground";
}

}  // namespace
}  // namespace physics2d_test
