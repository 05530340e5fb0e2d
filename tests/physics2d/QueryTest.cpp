// The queries' choices among several colliders: the line cast's nearest collider of its mask
// behind nearer ones outside it (with one collider on the mask's layers or several), and the
// overlap probe's first collider, the same one the full list begins with.
#include <optional>

#include "Physics2DFixture.h"

namespace physics2d_test {
namespace {

class Queries : public World2D {};

// Balls of radius 0.25 at x = -2 (Player), 0 (Ground), 2 (Player) on the line y = 0.
TEST_F(Queries, LineCastMeetsTheNearestColliderOfItsMask) {
    SceneObject* left = AddBall({-2.0f, 0.0f});
    SceneObject* middle = AddBall({0.0f, 0.0f});
    middle->SetLayer(ground);
    SceneObject* right = AddBall({2.0f, 0.0f});
    const LayerMask players = Layers::Bit(player), grounds = Layers::Bit(ground);
    struct Case {
        const char* what;
        vec2 from, to;
        LayerMask mask;
        SceneObject* hit;  // null: nothing
        float x;           // where it is met
    } cases[] = {
        {"from the left, players", {-5, 0}, {5, 0}, players, left, -2.25f},
        {"from the right, players", {5, 0}, {-5, 0}, players, right, 2.25f},
        {"from the left, ground only", {-5, 0}, {5, 0}, grounds, middle, -0.25f},
        {"from between, players", {-1, 0}, {5, 0}, players, right, 1.75f},
        {"both layers", {-1, 0}, {5, 0}, players | grounds, middle, -0.25f},
        {"short of the ball", {-1, 0}, {1.5f, 0}, players, nullptr, 0.0f},
        {"from inside a ball, players", {-2, 0}, {5, 0}, players, left, -2.0f},
        {"from inside the only ground ball", {0.1f, 0}, {5, 0}, grounds, middle, 0.1f},
        {"back from the right, ground only", {5, 0}, {-5, 0}, grounds, middle, 0.25f},
        {"a layer nobody is on", {-5, 0}, {5, 0}, Layers::Bit(7), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        const std::optional<RaycastHit2D> hit = world().Linecast(c.from, c.to, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr) << c.what;
        if (!hit) continue;
        EXPECT_EQ(hit->object.get(), c.hit) << c.what;
        EXPECT_NEAR(hit->point.x, c.x, 1e-4f) << c.what;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f) << c.what;
        const float length = glm::distance(c.from, c.to);
        EXPECT_NEAR(hit->distance, std::abs(c.x - c.from.x), 1e-4f) << c.what;
        EXPECT_NEAR(hit->fraction * length, hit->distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit->normal.x, c.to.x > c.from.x ? -1.0f : 1.0f, 1e-4f) << c.what << ": faces the caster";
    }
    right->SetLive(false);
    EXPECT_FALSE(world().Linecast({-1, 0}, {5, 0}, players)) << "an inactive ball is not met";
    const std::optional<RaycastHit2D> last = world().Linecast({-5, 0}, {5, 0}, players);
    ASSERT_TRUE(last) << "the one ball left on the layer";
    EXPECT_EQ(last->object.get(), left);
    EXPECT_NEAR(last->point.x, -2.25f, 1e-4f);
}

// Two slabs overlapping on x = 0..1 at y = 0..1, a ball inside the first, and probes with masks.
TEST_F(Queries, OverlapCircleGivesTheFirstColliderOfTheFullList) {
    AddOutline({{-3, 1}, {1, 1}, {1, 0}, {-3, 0}});
    AddOutline({{0, 1}, {4, 1}, {4, 0}, {0, 0}});
    AddBall({-2.0f, 0.5f});
    const LayerMask all = kAllLayers, players = Layers::Bit(player), grounds = Layers::Bit(ground);
    struct Case {
        vec2 centre;
        float radius;
        LayerMask mask;
        std::size_t count;  // colliders in the full list
    } cases[] = {
        {{0.5f, 0.5f}, 0.1f, all, 2},      // inside both slabs, touching no edge
        {{0.5f, 1.0f}, 0.1f, all, 2},      // on both top edges
        {{-2.0f, 0.5f}, 0.1f, all, 2},     // the ball and the slab it sits in
        {{-2.0f, 0.5f}, 0.1f, players, 1}, // the ball only
        {{-2.0f, 0.5f}, 0.1f, grounds, 1}, // the slab only
        {{3.0f, 0.5f}, 0.1f, players, 0},
        {{0.5f, 3.0f}, 0.5f, all, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Shape2D*> list = world().OverlapCircleAll(c.centre, c.radius, c.mask);
        EXPECT_EQ(list.size(), c.count) << c.centre.x << ", " << c.centre.y;
        EXPECT_EQ(world().OverlapCircle(c.centre, c.radius, c.mask), list.empty() ? nullptr : list.front())
            << c.centre.x << ", " << c.centre.y;
    }
}

}  // namespace
}  // namespace physics2d_test
