// Cutting outlines into what Box2D accepts, and polygon colliders on moving bodies.
#include "engine/physics2d/PolygonOutline.h"

#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

using namespace engine::physics2d_detail;

// Takes a flat list with three corners per triangle. The areas are signed, so a triangle wound the
// wrong way lowers the sum instead of hiding in it.
float TrianglesArea(const std::vector<vec2>& t) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) area += SignedArea(std::span<const vec2>(t.data() + i, 3));
    return area;
}

TEST(Outline, TerrainOutlineIsCleanedAndCutWithoutLosingArea) {
    const std::vector<vec2> outline = Segment().Outline();  // clockwise, first point repeated
    std::vector<vec2> loop;
    CleanLoop(outline, 0.005f, loop);
    // Only the repeated first point may go: 10 + 2 x 5 + 3 = 23 points become 22.
    EXPECT_EQ(loop.size(), outline.size() - 1);
    EXPECT_GT(SignedArea(loop), 0.0f) << "wound counter-clockwise";
    // The outline runs clockwise and has a negative area, hence the minus sign. The area is near
    // 200,000, so a difference of 1 is small.
    EXPECT_NEAR(SignedArea(loop), -SignedArea(outline), 1.0f);

    std::vector<vec2> triangles;
    ASSERT_TRUE(Triangulate(loop, 1e-5f, triangles));
    EXPECT_NEAR(TrianglesArea(triangles), SignedArea(loop), SignedArea(loop) * 1e-5f);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        EXPECT_GT(SignedArea(std::span<const vec2>(triangles.data() + i, 3)), 0.0f) << "triangle " << i / 3;

    const Segment seg;
    // Index 6 + 5 = 11, the lowest point of the hole. Just below it is solid ground, just above it
    // is open air.
    const vec2 bottomOfHole = outline[static_cast<std::size_t>(seg.middle())];
    EXPECT_TRUE(ContainsPoint(outline, bottomOfHole - vec2(0, 0.1f)));
    EXPECT_FALSE(ContainsPoint(outline, bottomOfHole + vec2(0, 0.1f)));
    EXPECT_FALSE(ContainsPoint(outline, {0.0f, -10000.5f}));
}

using DynamicPolygons = World2D;

TEST_F(DynamicPolygons, ConcaveBodyGetsMassFromItsAreaAndLandsOnTheGround) {
    AddFlatGround();
    SceneObject* u = rt.Build("U", [](SceneObject& o) {
        o.transform()->SetPosition({0.0f, 2.0f, 0.0f});
        auto* rb = o.AddComponent<Body2D>();
        rb->SetMassFromShapes(true);
        auto* c = o.AddComponent<Polygon2D>();
        // A U shape, 3 x 2 with a 1 x 1.5 notch: area 6 - 1.5.
        c->SetPoints(std::vector<vec2>{{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {0.5f, 2}, {0.5f, 0.5f}, {-0.5f, 0.5f},
                                       {-0.5f, 2}, {-1.5f, 2}});
        c->SetDensity(2.0f);
    });
    rt.StepSeconds(2.0);
    // Area 4.5 times density 2. The mass must come from the cut pieces together, without the
    // notch.
    EXPECT_NEAR(Body(u)->mass(), 9.0f, 1e-3f);
    EXPECT_NEAR(Pos(u).y, 0.0f, 0.02f) << "it rests on its flat bottom";
    // Solid for queries: the notch is empty, the arms are not.
    EXPECT_FALSE(world().OverlapCircle(Pos(u) + vec2(0, 1.5f), 0.1f));
    // The answer is the collider itself, not one of the pieces it was cut into.
    EXPECT_EQ(world().OverlapCircle(Pos(u) + vec2(1, 1.5f), 0.1f), u->GetComponent<Polygon2D>());
}

TEST_F(DynamicPolygons, OutlinesWithoutAreaGiveNoShapeAndAWarning) {
    // Two of the three points are the same, which leaves two distinct corners and no area.
    SceneObject* o = AddOutline({{0, 0}, {0, 0}, {1, 1}});
    rt.Step();
    EXPECT_TRUE(rt.log().Contains("fewer than 3 distinct corners"));
    EXPECT_FALSE(world().OverlapCircle({0.5f, 0.5f}, 0.2f));
    // The collider keeps the points as they were given, even though no shape came of them.
    EXPECT_EQ(o->GetComponent<Polygon2D>()->pointCount(), 3);
}

}  // namespace
}  // namespace physics2d_test
