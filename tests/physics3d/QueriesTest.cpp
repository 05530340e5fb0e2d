// Ray casts, layers, static meshes and the life of bodies in the 3D world.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Fixture.h"

namespace physics3d_test {
namespace {

constexpr int kNear = 8;
constexpr int kFar = 9;

// Two walls across the +z axis: the near one (layer 8) faces the origin at z = 4.5, the far one
// (layer 9) at z = 9.5.
class Physics3DWalls : public Physics3D {
protected:
    void SetUp() override {
        nearWall = StaticBox("Near", {0, 0, 5}, {10, 10, 1}, kNear);
        farWall = StaticBox("Far", {0, 0, 10}, {10, 10, 1}, kFar);
    }
    SceneObject* nearWall = nullptr;
    SceneObject* farWall = nullptr;
};

TEST_F(Physics3DWalls, RayHitsTheNearestWallTheMaskAllows) {
    struct Case {
        const char* what;
        LayerMask mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"all layers", kAllLayers, 100.0f, "Near", 4.5f},
        {"near layer masked out", ~Layers::Bit(kNear), 100.0f, "Far", 9.5f},
        {"only the near layer", Layers::Bit(kNear), 100.0f, "Near", 4.5f},
        {"neither layer", Layers::Bit(0), 100.0f, nullptr, 0.0f},
        {"too short", kAllLayers, 4.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A direction that is not unit length is normalised.
        const auto hit = world().Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit->collider, hit->object->GetComponent<Box3D>());
        EXPECT_EQ(hit->body, nullptr);
    }
}

TEST_F(Physics3DWalls, RaycastAllListsBothWallsNearestFirst) {
    const auto hits = world().RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.front().object, nearWall);
    EXPECT_EQ(hits.back().object, farWall);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(Physics3DWalls, TriggersAndIgnoredLayersAreSeenOnlyWhenAsked) {
    StaticBox("Gate", {0, 0, 2}, {10, 10, 1}, 0, true);
    StaticBox("Glass", {0, 0, 3}, {10, 10, 1}, rt->layers().NameToLayer("Rayproof"));
    EXPECT_EQ(world().Raycast({0, 0, 0}, {0, 0, 1})->object, nearWall);
    EXPECT_EQ(world().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers)->object->name(), "Glass");
    EXPECT_EQ(world().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, QueryTriggers::Collide)->object->name(), "Gate");
}

// Rays see the world's members as they are after each change: a wall that comes, turns into a
// trigger and back, moves onto a body, and goes.
TEST_F(Physics3DWalls, RaysFollowCollidersThatComeChangeAndGo) {
    const vec3 origin(0, 0, 0), ahead(0, 0, 1);
    auto seen = [&](QueryTriggers triggers = QueryTriggers::Ignore) {
        const auto hit = world().Raycast(origin, ahead, 100.0f, kAllLayers, triggers);
        return hit ? hit->object->name() : std::string("nothing");
    };
    SceneObject* gate = StaticBox("Gate", {0, 0, 2}, {10, 10, 1});
    EXPECT_EQ(seen(), "Gate");
    auto* box = gate->GetComponent<Box3D>();
    box->trigger = true;
    box->Refresh();
    EXPECT_EQ(seen(), "Near");
    EXPECT_EQ(seen(QueryTriggers::Collide), "Gate");
    box->trigger = false;
    box->Refresh();
    EXPECT_EQ(seen(), "Gate");
    gate->AddComponent<Body3D>()->SetGravityOn(false);
    EXPECT_EQ(seen(), "Gate");
    const auto hit = world().Raycast(origin, ahead);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, gate->GetComponent<Body3D>());
    nearWall->SetLive(false);
    rt->Destroy(gate);
    rt.Step();
    EXPECT_EQ(seen(QueryTriggers::Collide), "Far");
}

TEST_F(Physics3DWalls, BadRaysHitNothingAndSaySo) {
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, NAN}).has_value());
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, -1.0f).has_value());
    EXPECT_TRUE(rt.log().Contains("ray cast with a zero or non-finite"));
}

TEST_F(Physics3DWalls, MovingAStaticShapeMovesItsShape) {
    nearWall->transform()->SetPosition({0, 0, 3});
    rt.Step();
    EXPECT_NEAR(world().Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
}

TEST_F(Physics3D, DestroyingAnObjectRemovesItsBody) {
    SceneObject* ball = Ball("Ball", {0, 0, 5}, 0.5f, 1.0f, false);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value());

    ball->SetLive(false);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value());
    EXPECT_EQ(world().bodyCount(), 0);
    ball->SetLive(true);
    EXPECT_EQ(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f)->object, ball);

    rt->Destroy(ball);
    rt.Step();
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value());
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().colliderCount(), 0);
}

TEST_F(Physics3D, ACompoundCarAnswersRaysWithThePartHit) {
    // A car: box body on the root, a capsule nose on a child object on another layer.
    SceneObject* car = rt.Build("Car", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 1, 0});
        o.AddComponent<Body3D>()->SetGravityOn(false);
        o.AddComponent<Box3D>()->size = {1.8f, 1.2f, 4.0f};
        SceneObject* nose = rt->CreateObject("Nose", o.transform());
        nose->SetLayer(kNear);
        nose->transform()->SetLocalPosition({0, 0, 2.5f});
        auto* cap = nose->AddComponent<Capsule3D>();
        cap->radius = 0.4f;
        cap->height = 1.6f;
        cap->direction = 0;
    });
    SceneObject* nose = car->transform()->Find("Nose")->object();
    auto* rb = car->GetComponent<Body3D>();
    EXPECT_EQ(nose->GetComponent<Shape3D>()->ownerBody(), rb);

    const auto front = world().Raycast({0, 1, 10}, {0, 0, -1});
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->object, nose);
    EXPECT_EQ(front->body, rb);
    EXPECT_NEAR(front->point.z, 2.9f, 1e-3f);

    const auto side = world().Raycast({10, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->object, car);
    EXPECT_NEAR(side->point.x, 0.9f, 1e-3f);

    // With the nose's layer masked out the front ray reaches the body box behind it.
    const auto masked = world().Raycast({0, 1, 10}, {0, 0, -1}, 100.0f, ~Layers::Bit(kNear));
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->object, car);
    EXPECT_NEAR(masked->point.z, 2.0f, 1e-3f);
}

TEST_F(Physics3D, LayerMatrixLetsChosenLayersPassThrough) {
    world().SetLayerCollision(kNear, kFar, false);
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, kFar);
    SceneObject* ghost = Ball("Ghost", {-2, 1, 0}, 0.5f, 1.0f, true, kNear);
    SceneObject* solid = Ball("Solid", {2, 1, 0}, 0.5f, 1.0f, true, 0);
    rt.StepSeconds(1.5);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
    EXPECT_FALSE(world().LayersCollide(kFar, kNear));

    // Turning the pair back on applies from the next step.
    world().SetLayerCollision(kNear, kFar, true);
    ghost->transform()->SetPosition({-2, 1, 0});
    ghost->GetComponent<Body3D>()->SetVelocity({0, 0, 0});
    rt.StepSeconds(1.5);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Physics3D, ABoxRestsOnAStaticMesh) {
    const auto mesh = GroundMesh(40.0f, 40);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 40 * 40 * 2);
    // Two colliders share one mesh: the second, raised and scaled, answers rays on its own.
    rt.Build("Road", [&](SceneObject& o) { o.AddComponent<MeshShape3D>()->mesh = mesh; });
    rt.Build("Bridge", [&](SceneObject& o) {
        o.transform()->SetPosition({100, 5, 0});
        o.transform()->SetLocalScale({0.5f, 1, 0.5f});
        o.AddComponent<MeshShape3D>()->mesh = mesh;
    });
    SceneObject* box = DynamicBox("Box", {0.3f, 2.0f, 0.2f}, {1, 1, 1}, 10.0f);
    auto* recorder = box->AddComponent<Recorder>();

    rt.StepSeconds(3.0);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform()->position().x, 0.3f, 0.05f);
    EXPECT_LT(glm::length(box->GetComponent<Body3D>()->velocity()), 0.05f);
    EXPECT_EQ(recorder->contacts, 1) << "a resting contact is reported once, not every step";
    EXPECT_NEAR(recorder->last.relativeSpeed, std::sqrt(2.0f * 9.81f * 1.5f), 0.3f);
    EXPECT_NEAR(recorder->last.normal.y, 1.0f, 1e-3f);

    const auto bridge = world().Raycast({105, 10, 5}, {0, -1, 0});
    ASSERT_TRUE(bridge.has_value());
    EXPECT_EQ(bridge->object->name(), "Bridge");
    EXPECT_NEAR(bridge->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(bridge->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(world().Raycast({115, 10, 0}, {0, -1, 0}).has_value()) << "the bridge is 20 units wide";
}

// Far from a mesh's triangles (inside the mesh's box: the post makes it tall) a body's contact
// search is passed by; it must still take the body's leaving (the old contact points go) and
// its coming back (new ones are made).
TEST_F(Physics3D, ABoxLiftedOffAMeshFallsFreelyAndLandsAgain) {
    rt.Build("Road", [&](SceneObject& o) { o.AddComponent<MeshShape3D>()->mesh = GroundMesh(40.0f, 40, 10.0f); });
    SceneObject* box = DynamicBox("Box", {0.3f, 0.6f, 0.2f}, {1, 1, 1}, 10.0f);
    auto* rb = box->GetComponent<Body3D>();
    rb->clearVelocityOnTeleport = true;
    auto* recorder = box->AddComponent<Recorder>();
    rt.StepSeconds(1.0);
    ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    ASSERT_EQ(recorder->contacts, 1);

    box->transform()->SetPosition({0.3f, 3.0f, 0.2f});
    rt.Step(10);  // 0.2 s of free fall, nothing holding it up
    EXPECT_NEAR(box->transform()->position().y, 3.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
    float lowest = box->transform()->position().y;
    for (int i = 0; i < 100; ++i) {
        rt.Step();
        lowest = std::min(lowest, box->transform()->position().y);
    }
    EXPECT_GT(lowest, 0.3f) << "the landing is met before the box sinks in";
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_EQ(recorder->contacts, 2) << "the landing is a new contact";
}

// A small world answers closest-hit rays without the broadphase (and short rays reach a mesh's
// triangles through its grid); past a few dozen objects the broadphase and the mesh tree's walk
// answer. Both must give the same hit, to the bit.
class Physics3DRays : public Physics3D {
protected:
    struct Ray {
        vec3 origin, direction;
        float length;
        LayerMask mask = kAllLayers;
        QueryTriggers triggers = QueryTriggers::Ignore;
    };
    std::vector<std::optional<RaycastHit>> Cast(const std::vector<Ray>& rays) {
        std::vector<std::optional<RaycastHit>> out;
        for (const Ray& r : rays) out.push_back(world().Raycast(r.origin, r.direction, r.length, r.mask, r.triggers));
        return out;
    }
    // The same rays once far boxes have made the world large.
    void ExpectLargeWorldAgrees(const std::vector<Ray>& rays, const std::vector<std::optional<RaycastHit>>& small) {
        for (int i = 0; i < 60; ++i) StaticBox("Far" + std::to_string(i), {500.0f + 3.0f * i, 0, 500}, {1, 1, 1}, 30);
        rt.Step();
        const auto large = Cast(rays);
        for (std::size_t i = 0; i < rays.size(); ++i) {
            SCOPED_TRACE("ray " + std::to_string(i));
            ASSERT_EQ(large[i].has_value(), small[i].has_value());
            if (!large[i]) continue;
            EXPECT_EQ(large[i]->collider, small[i]->collider);
            EXPECT_EQ(large[i]->body, small[i]->body);
            EXPECT_EQ(large[i]->distance, small[i]->distance);
            EXPECT_EQ(large[i]->normal, small[i]->normal);
            EXPECT_EQ(large[i]->point, small[i]->point);
        }
    }
};

TEST_F(Physics3DRays, SmallAndLargeWorldsAnswerAlike) {
    const int barrier = kNear, car = kFar;
    const auto mesh = GroundMesh(60.0f, 30);
    rt.Build("Road", [&](SceneObject& o) { o.AddComponent<MeshShape3D>()->mesh = mesh; });
    StaticBox("Wall", {0, 1, 8}, {20, 2, 0.5f}, barrier);
    StaticBox("Gate", {0, 1, -6}, {20, 3, 1}, 0, true);
    SceneObject* body = rt.Build("Car", [&](SceneObject& o) {
        o.SetLayer(car);
        o.transform()->SetPosition({0, 0.8f, 0});
        o.AddComponent<Body3D>()->SetGravityOn(false);
        o.AddComponent<Box3D>()->size = {1.8f, 1.0f, 4.0f};
    });
    Ball("Ball", {5, 0.5f, 3}, 0.5f, 1.0f, false, barrier);
    rt.Step();
    const LayerMask notCar = Physics3DWorld::kDefaultRaycastLayers & ~Layers::Bit(car);
    const LayerMask obstacles = Layers::Bit(barrier) | Layers::Bit(car);
    const std::vector<Ray> rays = {
        {{0.5f, 2, 0.5f}, {0, -1, 0}, 3.0f, notCar},           // through the car to the road
        {{0.5f, 2, 0.5f}, {0, -1, 0}, 3.0f},                   // the car's roof
        {{0.5f, 2, 0.5f}, {0, -1, 0}, 0.5f},                   // short of the roof
        {{0, 0.8f, 3}, {0, 0, 1}, 6.0f, obstacles},            // the wall
        {{0, 0.8f, -3}, {0, 0, 1}, 6.0f, obstacles},           // the car's tail
        {{0, 0.8f, -3}, {0, 0, -1}, 6.0f, kAllLayers, QueryTriggers::Collide},  // the trigger
        {{0, 0.8f, -3}, {0, 0, -1}, 6.0f},                     // nothing
        {{10, 0.5f, 3}, {-1, 0.01f, 0}, 20.0f},                // the ball before the car
        {{-20, 3, -20}, {1, -0.1f, 1}, 80.0f, notCar},         // a long slant down to the road
    };
    const auto small = Cast(rays);
    ASSERT_TRUE(small[0] && small[0]->object->name() == "Road");
    ASSERT_TRUE(small[1] && small[1]->object == body);
    ASSERT_TRUE(small[3] && small[3]->object->name() == "Wall");
    ASSERT_TRUE(small[5] && small[5]->object->name() == "Gate");
    ASSERT_TRUE(small[7] && small[7]->object->name() == "Ball");
    ExpectLargeWorldAgrees(rays, small);
}

// A bumpy mesh, moved and turned, under short rays in many directions, some straight through its
// vertices and edges, where neighbouring triangles meet the ray at once.
TEST_F(Physics3DRays, MeshRaysMatchTheTreeWalkOnEdgesAndVertices) {
    std::vector<vec3> v;
    std::vector<std::uint32_t> idx;
    constexpr int kCells = 24;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            v.emplace_back(x * 2.0f - kCells, 0.7f * std::sin(x * 0.9f) * std::cos(z * 1.3f), z * 2.0f - kCells);
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    const auto mesh = CollisionMesh::Create(v, idx);
    ASSERT_NE(mesh, nullptr);
    rt.Build("Hills", [&](SceneObject& o) {
        o.transform()->SetPosition({3, -1, 2});
        o.transform()->SetRotation(maths::FromEuler({0, 30, 0}));
        o.AddComponent<MeshShape3D>()->mesh = mesh;
    });
    rt.Build("Flat", [&](SceneObject& o) { o.AddComponent<MeshShape3D>()->mesh = GroundMesh(40.0f, 20); });
    rt.Step();
    std::vector<Ray> rays;
    for (int i = -18; i <= 18; i += 2)
        for (int j = -18; j <= 18; j += 3) {
            const vec3 over(static_cast<float>(i), 3.0f, static_cast<float>(j));
            rays.push_back({over, {0, -1, 0}, 5.0f});                           // on the flat mesh's vertices
            rays.push_back({over + vec3(0.5f, 0, 0), {0, -1, 0}, 5.0f});        // on its edges
            rays.push_back({over + vec3(0.3f, -2.5f, 0.7f), {0.4f, -1, 0.2f}, 2.0f});
            rays.push_back({over + vec3(0, -3.2f, 0), {1, 0.05f, -0.5f}, 4.0f});  // along the slopes
            rays.push_back({over, {1, -0.45f, 0.7f}, 10.0f});                   // across several cells
        }
    const auto small = Cast(rays);
    int hits = 0;
    for (const auto& h : small) hits += h.has_value();
    EXPECT_GT(hits, static_cast<int>(rays.size()) / 2);
    ExpectLargeWorldAgrees(rays, small);
}

// Two objects hit at exactly the same distance: either may answer, at that distance.
TEST_F(Physics3D, TwinObjectsHitAtOnceStillAnswer) {
    StaticBox("Twin1", {0, 0, 5}, {4, 4, 1});
    StaticBox("Twin2", {0, 0, 5}, {4, 4, 1});
    const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->object->name() == "Twin1" || hit->object->name() == "Twin2");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(Physics3DMesh, RefusesUnusableGeometry) {
    struct Case {
        const char* what;
        std::vector<vec3> vertices;
        std::vector<std::uint32_t> indices;
        const char* error;
    };
    const std::vector<vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const Case cases[] = {
        {"empty", {}, {}, "no triangles"},
        {"partial triangle", tri, {0, 1}, "not a multiple of 3"},
        {"index past the end", tri, {0, 1, 3}, "past the last vertex"},
        {"non-finite vertex", {{0, 0, 0}, {1, 0, 0}, {0, NAN, 1}}, {0, 1, 2}, "not a finite point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(CollisionMesh::Create(c.vertices, c.indices, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_NE(CollisionMesh::Create(tri, {0, 1, 2}), nullptr);
}

TEST_F(Physics3D, BadShapeFieldsAreReportedAndCollideWithNothing) {
    SceneObject* flat = StaticBox("Flat", {0, 0, 5}, {10, 10, 0});
    rt.Build("NoMesh", [](SceneObject& o) { o.AddComponent<MeshShape3D>(); });
    EXPECT_TRUE(rt.log().Contains("Box3D on \"Flat\" has a size that is not positive"));
    EXPECT_TRUE(rt.log().Contains("MeshShape3D on \"NoMesh\" has no mesh"));
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}).has_value());

    // Fixed fields take effect on Refresh.
    flat->GetComponent<Box3D>()->size = {10, 10, 1};
    flat->GetComponent<Box3D>()->Refresh();
    EXPECT_NEAR(world().Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace physics3d_test
