// The 3D physics bridge under race load: one physics step with four car-sized bodies driving
// round a closed ring road of 20,000 triangles (about 1 km a lap), each car casting four short
// wheel rays a step; plus the cost of preparing the road's collision mesh and of the rays alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/CollisionMesh.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

constexpr int kRoadLayer = 8;
constexpr float kLapLength = 1000.0f;
constexpr float kRingRadius = kLapLength / (2.0f * maths::kPi);
constexpr float kRoadWidth = 14.0f;
constexpr int kAlong = 1000;  // segments round the ring
constexpr int kAcross = 10;   // strips across the road: 2 × 1000 × 10 = 20,000 triangles

float RoadHeight(float angle) { return 1.5f * std::sin(angle * 5.0f); }  // gentle hills

std::vector<vec3> RingVertices() {
    std::vector<vec3> v;
    v.reserve(kAlong * (kAcross + 1));
    for (int i = 0; i < kAlong; ++i) {
        const float a = 2.0f * maths::kPi * static_cast<float>(i) / kAlong;
        for (int j = 0; j <= kAcross; ++j) {
            const float r = kRingRadius - kRoadWidth / 2 + kRoadWidth * static_cast<float>(j) / kAcross;
            v.emplace_back(r * std::cos(a), RoadHeight(a), r * std::sin(a));
        }
    }
    return v;
}

std::vector<std::uint32_t> RingIndices() {
    std::vector<std::uint32_t> idx;
    idx.reserve(kAlong * kAcross * 6);
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>((i % kAlong) * (kAcross + 1) + j); };
    for (int i = 0; i < kAlong; ++i)
        for (int j = 0; j < kAcross; ++j)
            idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    return idx;
}

// A bare raycast-wheel car: a spring and damper per wheel ray, a drive force holding a cruising
// speed, sideways grip, and a yaw rate that keeps it on the middle of the ring.
class RingDriver final : public Component {
public:
    float cruise = 25.0f;  // world units per second
    int airborneWheelSteps = 0;

protected:
    void OnPhysicsStep() override {
        auto* rb = object()->GetComponent<Body3D>();
        Physics3DWorld& world = Physics3DWorld::Of(runtime());
        const Transform* t = transform();
        const vec3 up = t->up();
        static const vec3 kWheels[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        constexpr float kRay = 0.9f, kSpring = 30000.0f, kDamper = 3000.0f;
        for (const vec3& local : kWheels) {
            const vec3 mount = t->ToWorldPoint(local);
            const auto hit = world.Raycast(mount, -up, kRay, Layers::Bit(kRoadLayer));
            if (!hit) {
                ++airborneWheelSteps;
                continue;
            }
            const float compression = kRay - hit->distance;
            const float closing = glm::dot(rb->VelocityAt(mount), up);
            rb->PushAt(up * (compression * kSpring - closing * kDamper), mount);
        }
        const vec3 local = rb->localVelocity();
        rb->PushLocal({-local.x * rb->mass() * 5.0f, 0.0f, (cruise - local.z) * rb->mass() * 0.5f});

        // Aim along the ring (anticlockwise seen from above), pulled back to the middle lane.
        const vec3 p = t->position();
        const vec3 out = glm::normalize(vec3(p.x, 0.0f, p.z));
        const vec3 tangent(-out.z, 0.0f, out.x);
        const float drift = glm::length(vec3(p.x, 0.0f, p.z)) - kRingRadius;
        const vec3 aim = glm::normalize(tangent - out * (0.1f * drift));
        const vec3 w = rb->angularVelocity();
        rb->SetAngularVelocity({w.x, maths::SignedAngle(t->forward(), aim, {0, 1, 0}) * 4.0f, w.z});
    }
};

void BuildRace(engine::testing::TestRuntime& rt, std::vector<SceneObject*>& cars) {
    auto mesh = CollisionMesh::Create(RingVertices(), RingIndices());
    rt.Build("Road", [&](SceneObject& o) {
        o.SetLayer(kRoadLayer);
        o.AddComponent<MeshShape3D>()->mesh = mesh;
    });
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * maths::kPi / 2.0f;
        cars.push_back(rt.Build("Car" + std::to_string(i + 1), [&](SceneObject& o) {
            o.SetTag("Car");
            const vec3 out(std::cos(a), 0.0f, std::sin(a));
            o.transform()->SetPosition(out * kRingRadius + vec3(0, RoadHeight(a) + 1.1f, 0));
            o.transform()->SetRotation(maths::LookRotation(vec3(-out.z, 0.0f, out.x)));
            auto* rb = o.AddComponent<Body3D>();
            rb->SetMass(1200.0f);
            rb->SetCenterOfMass({0.0f, -0.3f, 0.0f});
            o.AddComponent<Box3D>()->size = {1.8f, 1.2f, 4.0f};
            auto* nose = o.AddComponent<Capsule3D>();
            nose->direction = 0;
            nose->radius = 0.3f;
            nose->height = 1.6f;
            nose->center = {0.0f, 0.0f, 2.0f};
            o.AddComponent<RingDriver>();
        }));
    }
}

// Every car must still be on the road, cruising, or the figure means nothing.
bool CarsOnRoad(const std::vector<SceneObject*>& cars) {
    for (SceneObject* car : cars) {
        const vec3 p = car->transform()->position();
        const float r = glm::length(vec3(p.x, 0.0f, p.z));
        if (std::abs(r - kRingRadius) > kRoadWidth / 2 || std::abs(p.y - 1.1f) > 3.0f) return false;
        if (car->GetComponent<Body3D>()->localVelocity().z < 20.0f) return false;
    }
    return true;
}

void RaceStepFourCars(benchmark::State& state) {
    engine::testing::TestRuntime rt(1, 0.02f);  // one physics step a frame
    std::vector<SceneObject*> cars;
    BuildRace(rt, cars);
    rt.Step(250);  // up to speed
    for (auto _ : state) rt.Step();
    if (!CarsOnRoad(cars)) state.SkipWithError("a car left the road or slowed down");
    int airborne = 0;
    for (SceneObject* car : cars) airborne += car->GetComponent<RingDriver>()->airborneWheelSteps;
    state.counters["airborne_wheel_steps"] = airborne;
    state.counters["laps"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.02 * 25.0 / kLapLength);
}
BENCHMARK(RaceStepFourCars)->Unit(benchmark::kMicrosecond);

void SixteenWheelRays(benchmark::State& state) {
    engine::testing::TestRuntime rt(1, 0.02f);
    std::vector<SceneObject*> cars;
    BuildRace(rt, cars);
    rt.Step(10);
    Physics3DWorld& world = Physics3DWorld::Of(rt.runtime());
    int hits = 0;
    for (auto _ : state)
        for (SceneObject* car : cars)
            for (float x : {-0.8f, 0.8f})
                for (float z : {-1.4f, 1.4f}) {
                    const vec3 mount = car->transform()->ToWorldPoint({x, -0.3f, z});
                    hits += world.Raycast(mount, -car->transform()->up(), 0.9f, Layers::Bit(kRoadLayer)).has_value();
                }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(SixteenWheelRays)->Unit(benchmark::kMicrosecond);

void PrepareRoadMesh(benchmark::State& state) {
    const auto vertices = RingVertices();
    const auto indices = RingIndices();
    for (auto _ : state) benchmark::DoNotOptimize(CollisionMesh::Create(vertices, indices));
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(PrepareRoadMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
