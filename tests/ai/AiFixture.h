#pragma once
// Small race scenes for the computer driver: a flat ground, a stadium-shaped closed road with
// barriers on both sides and its racing line on "Track_Path", and cars made like the real ones
// (rigid body, four wheel mounts, nose, right-flank pivots, player driver, vehicle controller,
// path follower, computer driver, contact component). AiScene at the end is the one fixture
// every test here starts from. No test framework here: the benchmark builds it too.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Shape3D.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/CarAI.h"
#include "race/CheckOtherCarCollision.h"
#include "race/DifficultyManager.h"
#include "race/TriggersAI.h"

namespace ai_test {

using namespace engine;
using TestRuntime = engine::testing::TestRuntime;

struct Layout {
    int road = 0, barrier = 0, car = 0;
    LayerMask obstacles() const { return Layers::Bit(barrier) | Layers::Bit(car); }
};

inline Layout DefineLayers(Runtime& rt) {
    Layout l;
    l.road = rt.layers().Define("Road");
    l.barrier = rt.layers().Define("Barrier");
    l.car = rt.layers().Define("Car");
    return l;
}

// A stadium: two straights of `straight` units along z at x = ±radius joined by half circles,
// driven anticlockwise seen from above (left turns), starting at (radius, 0, -straight / 2).
struct Stadium {
    float radius = 25.0f;
    float straight = 60.0f;
    float halfWidth = 6.0f;
    float spacing = 3.0f;  // between path points, world units

    std::vector<vec3> Points() const {
        std::vector<vec3> p;
        const int along = static_cast<int>(straight / spacing);
        const int round = static_cast<int>(maths::kPi * radius / spacing);
        for (int i = 0; i < along; ++i) p.emplace_back(radius, 0.0f, -straight / 2 + straight * i / along);
        for (int i = 0; i < round; ++i) {
            const float a = maths::kPi * static_cast<float>(i) / round;
            p.emplace_back(radius * std::cos(a), 0.0f, straight / 2 + radius * std::sin(a));
        }
        for (int i = 0; i < along; ++i) p.emplace_back(-radius, 0.0f, straight / 2 - straight * i / along);
        for (int i = 0; i < round; ++i) {
            const float a = maths::kPi + maths::kPi * static_cast<float>(i) / round;
            p.emplace_back(radius * std::cos(a), 0.0f, -straight / 2 + radius * std::sin(a));
        }
        return p;
    }
};

inline SceneObject* StaticBox(TestRuntime& rt, const std::string& name, int layer, const vec3& position,
                              const quat& rotation, const vec3& size) {
    return rt.Build(name, [&](SceneObject& o) {
        o.SetLayer(layer);
        o.transform()->SetPose(position, rotation);
        o.AddComponent<Box3D>()->size = size;
    });
}

inline void Ground(TestRuntime& rt, const Layout& l, float size = 400.0f) {
    StaticBox(rt, "Ground", l.road, {0.0f, -0.5f, 0.0f}, quat(1, 0, 0, 0), {size, 1.0f, size});
}

// The road's racing line on "Track_Path", and barriers along both edges when asked.
inline void BuildTrack(TestRuntime& rt, const Layout& l, const Stadium& s, bool barriers = true) {
    const std::vector<vec3> points = s.Points();
    if (barriers) {
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const vec3 a = points[i], b = points[(i + 1) % n];
            const vec3 along = b - a;
            const float len = glm::length(along);
            const vec3 dir = along / len;
            const vec3 right(dir.z, 0.0f, -dir.x);
            const quat rot = maths::LookRotation(dir);
            for (float side : {-1.0f, 1.0f}) {
                const vec3 centre = (a + b) * 0.5f + right * (side * (s.halfWidth + 0.5f)) + vec3(0, 0.75f, 0);
                StaticBox(rt, "Barrier", l.barrier, centre, rot, {1.0f, 1.5f, len + 0.6f});
            }
        }
    }
    auto* path = rt.Build("Track_Path", [&](SceneObject&) {});
    auto* circuit = path->AddComponent<platform::TrackCircuit>();
    circuit->SetPath(points, std::vector<float>(points.size(), s.halfWidth));
}

// "Game_Manager" with the difficulty table (none when `table` is empty).
inline race::DifficultyManager* GameManager(TestRuntime& rt, std::vector<race::_difficulties> table) {
    race::DifficultyManager* dm = nullptr;
    rt.Build("Game_Manager", [&](SceneObject& o) {
        dm = o.AddComponent<race::DifficultyManager>();
        dm->file.clear();
        dm->difficulties = std::move(table);
    });
    return dm;
}

struct CarOptions {
    int playerNumber = 2;
    bool computer = true;
    bool kinematic = false;    // a car that stands where it is put (ray and steering checks)
    bool pathFollower = true;  // without one the test provides the steering target itself
};

// The parts of one car, as the tests look at them.
struct Car {
    SceneObject* root = nullptr;
    platform::VehicleController* controller = nullptr;
    platform::PathFollower* path = nullptr;
    race::CarAI* ai = nullptr;
    race::CheckOtherCarCollision* contact = nullptr;
};

// `Driver` is the computer driver's class (a benchmark derives one to time its step alone).
template <class Driver = race::CarAI>
Car BuildCar(TestRuntime& rt, const Layout& l, const std::string& name, const vec3& position, const quat& rotation,
             const CarOptions& o = {}) {
    Car car;
    car.root = rt.Build(name, [&](SceneObject& root) {
        root.SetTag("Car");
        root.SetLayer(l.car);
        root.transform()->SetPose(position, rotation);
        auto* rb = root.AddComponent<Body3D>();
        rb->SetKinematic(o.kinematic);
        root.AddComponent<Box3D>()->size = {1.8f, 0.7f, 3.8f};
        auto child = [&](const char* n, const vec3& local) {
            SceneObject* c = rt.Create(n, root.transform());
            c->SetLayer(l.car);
            c->transform()->SetLocalPosition(local);
            return c;
        };
        root.AddComponent<platform::PlayerDriver>();  // first: it writes the intent before the car reads it
        auto* vc = root.AddComponent<platform::VehicleController>();
        vc->playerNumber = o.playerNumber;
        vc->groundLayers = Layers::Bit(l.road);
        for (const vec3& m : {vec3(0.8f, -0.2f, 1.3f), vec3(-0.8f, -0.2f, 1.3f), vec3(0.8f, -0.2f, -1.3f),
                              vec3(-0.8f, -0.2f, -1.3f)})
            vc->RayCastWheels.emplace_back(child("Wheel", m));
        vc->frontCapsuleCollider = child("Nose", {0.0f, 0.0f, 1.95f});
        if (o.pathFollower) car.path = root.AddComponent<platform::PathFollower>();
        race::CarAI* ai = root.AddComponent<Driver>();
        ai->myLayerMask = l.obstacles();
        ai->obj_pivotCheckCarCollisionFrontRight = child("PivotFrontRight", {0.95f, 0.0f, 1.7f});
        ai->obj_pivotCheckCarCollisionRearRight = child("PivotRearRight", {0.95f, 0.0f, -1.7f});
        ai->SetEnabled(o.computer);
        car.contact = root.AddComponent<race::CheckOtherCarCollision>();
        car.controller = vc;
        car.ai = ai;
    });
    return car;
}

// Height of a car's origin standing on ground at y = 0.
constexpr float kRideHeight = 0.92f;

// Where car `slot` (1..4) waits on the stadium's grid: in pairs on the start straight.
inline vec3 GridPosition(const Stadium& s, int slot) {
    const float row = static_cast<float>((slot - 1) / 2);
    const float side = (slot % 2 == 1) ? -2.2f : 2.2f;
    return {s.radius + side, kRideHeight, -s.straight / 2 + 12.0f - 7.0f * row};
}

// One level whose lists all hold the same values.
inline race::_difficulties Level(float globalSpeed, int rate, float targetMin, float targetMax, float speedOffset,
                                 float rotationOffset) {
    race::_difficulties d;
    d.addGlobalSpeedOffset.assign(3, globalSpeed);
    d.waypointSuccesRate.assign(3, rate);
    d.waypointMinTarget.assign(3, targetMin);
    d.waypointMaxTarget.assign(3, targetMax);
    d.speedSuccesRate.assign(3, rate);
    d.speedOffset.assign(3, speedOffset);
    d.rotationSuccesRate.assign(3, rate);
    d.rotationOffset.assign(3, rotationOffset);
    return d;
}

// A zone's three per-car lists, by car index.
inline void SetZoneLists(race::TriggersAI& zone, std::vector<bool> allowRandom, std::vector<float> targets,
                         std::vector<int> rates) {
    zone.l_allowRandomValue = std::move(allowRandom);
    zone.l_targetsValues = std::move(targets);
    zone.successRate_BestTargetPos = std::move(rates);
}

// The scene every computer-driver test starts from: a runtime (one physics step of 0.02 s a
// frame unless asked otherwise) whose log is kept quiet, the layers and the flat ground. Test
// fixtures derive from it beside ::testing::Test.
struct AiScene {
    explicit AiScene(std::uint64_t seed = 1, float frameSeconds = 0.02f)
        : rt(seed, frameSeconds), layers(DefineLayers(rt.runtime())) {
        rt.log().SetEcho(false);
        Ground(rt, layers);
    }

    // A car facing +z at `position`.
    template <class Driver = race::CarAI>
    Car AddCar(const std::string& name, const vec3& position, const CarOptions& o = {}) {
        return BuildCar<Driver>(rt, layers, name, position, quat(1, 0, 0, 0), o);
    }
    // Car `slot` on the stadium's grid, with that player number.
    template <class Driver = race::CarAI>
    Car OnGrid(const Stadium& s, int slot, CarOptions o = {}) {
        o.playerNumber = slot;
        return AddCar<Driver>("Car" + std::to_string(slot), GridPosition(s, slot), o);
    }
    // A barrier box turned `yaw` degrees about the vertical.
    SceneObject* Barrier(const vec3& at, const vec3& size, float yaw = 0.0f) {
        return StaticBox(rt, "Barrier", layers.barrier, at, maths::AngleAxis(yaw, {0, 1, 0}), size);
    }
    void Track(const Stadium& s) { BuildTrack(rt, layers, s); }

    TestRuntime rt;
    Layout layers;
};

}  // namespace ai_test
