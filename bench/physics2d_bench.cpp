// Cost of one 2D physics step of the shot game's world: one ball rolling over three terrain
// outlines of 23 points, each with a parabolic hole and its bottom 10,000 units down.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Circle2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/testing/TestRuntime.h"

namespace {

using namespace engine;

// The segment outline with the game's default tuning: 10 surface points, 5 per hole side,
// width 20, hole 2 wide and 3 deep, random heights in [-0.5, 0.5].
std::vector<vec2> SegmentOutline(Random& random) {
    const int lc = 10, coh = 5, s = 7, n = lc + 2 * coh + 3;
    const float width = 20.0f, hW = 2.0f, hH = 3.0f, ratio = (hH / 2) / ((hW / 2) * (hW / 2));
    const float step = width / (lc - 1);
    const vec2 p0(-width / 2, 0.0f);
    std::vector<vec2> v(n);
    v[0] = v[1] = p0;
    for (int d = 2; d <= lc + 2 * coh - 1; ++d) {
        const int b = d - 1;
        const float h = random.FloatInclusive(-0.5f, 0.5f);
        v[d] = d <= s ? p0 + vec2(step * b, h) : (d <= s + 2 * coh ? v[s] : p0 + vec2(step * (b - 2 * coh), h));
    }
    const int m = s + coh;
    const float r = hW / (2.0f * coh);
    const vec2 rim = v[s], low = rim + vec2(hW / 2, -hH);
    v[s + 1] = rim + vec2(0, -hH / 2);
    for (int i = s + 2; i < m; ++i) v[i] = low + vec2(-r * (m + 1 - i), ratio * r * (m + 1 - i) * r * (m + 1 - i));
    v[m] = low;
    for (int k = m + 1; k < s + 2 * coh; ++k) v[k] = low + vec2(r * (k - m + 1), ratio * r * (k - m + 1) * r * (k - m + 1));
    v[s + 2 * coh] = rim + vec2(hW, 0);
    v[lc + 2 * coh] = p0 + vec2(width, 0);
    v[lc + 2 * coh + 1] = p0 + vec2(width, -10000.0f);
    v[lc + 2 * coh + 2] = p0 + vec2(0, -10000.0f);
    return v;
}

struct ShotWorld {
    testing::TestRuntime rt{7, 0.02f};
    SceneObject* ball = nullptr;
    Body2D* body = nullptr;
    int steps = 0;

    ShotWorld() {
        for (int i = 0; i < 3; ++i)
            rt.Build("Ground" + std::to_string(i + 1), [&](SceneObject& o) {
                o.transform()->SetPosition(vec3(20.0f * i, 0.0f, 10.0f * (i == 2)));
                o.AddComponent<Polygon2D>()->SetPoints(SegmentOutline(rt->random()));
            });
        ball = rt.Build("Ball", [](SceneObject& o) {
            o.AddComponent<Body2D>()->SetAllowSleep(false);
            o.AddComponent<Circle2D>()->SetRadius(0.25f);
        });
        body = ball->GetComponent<Body2D>();
        Relaunch();
        rt.Step();
    }

    // Keeps the ball rolling: back to the start with a push every few seconds.
    void Relaunch() {
        ball->transform()->SetPosition({-9.0f, 1.5f, 5.0f});
        body->SetVelocity({6.0f, 0.0f});
    }
};

void ShotWorldPhysicsStep(benchmark::State& state) {
    ShotWorld w;
    Physics2DWorld& world = Physics2DWorld::Of(w.rt.runtime());
    double speed = 0.0;
    for (auto _ : state) {
        world.OnPhysicsStep(0.02f);
        world.OnAfterPhysicsStep();
        speed += glm::length(w.body->velocity());
        if (++w.steps % 200 == 0) w.Relaunch();
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["mean_ball_speed"] = speed / static_cast<double>(state.iterations());
}
BENCHMARK(ShotWorldPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same world inside a whole headless frame (one physics step a frame).
void ShotWorldFrame(benchmark::State& state) {
    ShotWorld w;
    for (auto _ : state) {
        w.rt.Step();
        if (++w.steps % 200 == 0) w.Relaunch();
    }
}
BENCHMARK(ShotWorldFrame)->Unit(benchmark::kMicrosecond);

// The ground probe and the hole-line cast the shot game makes every frame.
void ShotWorldQueries(benchmark::State& state) {
    ShotWorld w;
    Physics2DWorld& world = Physics2DWorld::Of(w.rt.runtime());
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.OverlapCircle({0.0f, -0.05f}, 0.1f));
        benchmark::DoNotOptimize(world.Linecast({5.0f, -2.7f}, {5.8f, -2.7f}, Layers::Bit(0)));
    }
}
BENCHMARK(ShotWorldQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
