// The racing kit on the game's tracks: one physics step with four cars driving round each
// track (target ≤ 150 µs), the track's load (preparation on the worker plus the scene's build,
// target ≤ 0.2 s) and the preparation alone, and the peak memory of the process (VmHWM).
// Cars are driven through their intent by a simple rule towards their path targets.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/PathFollower.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"
#include "scenes/tracks/TrackGeometry.h"
#include "scenes/tracks/TrackScenes.h"

namespace {

using engine::SceneObject;
using engine::vec3;

using bench::PeakMegabytes;

void SteerAtTarget(platform::VehicleController& vc, platform::PathFollower& f) {
    auto* target = f.obj_TargetPart2.get();
    if (!target) return;
    const engine::Transform* t = vc.object()->transform();
    const float angle = engine::maths::SignedAngle(t->forward(), target->transform()->position() - t->position(), {0, 1, 0});
    vc.intent.steer = angle > 2.0f ? 1.0f : (angle < -2.0f ? -1.0f : 0.0f);
    const bool sharp = std::abs(angle) > 20.0f && vc.localForwardSpeed() > 16.0f;
    vc.intent.throttle = sharp ? 0.0f : 1.0f;
    vc.intent.brake = sharp ? 1.0f : 0.0f;
}

// Drives every car of the scene at its target, once a physics step.
class BenchDriver final : public engine::Component {
protected:
    void OnPhysicsStep() override {
        auto* vc = object()->GetComponent<platform::VehicleController>();
        auto* f = object()->GetComponent<platform::PathFollower>();
        if (vc && f) SteerAtTarget(*vc, *f);
    }
};

const std::vector<std::string>& TrackNames() {
    static const std::vector<std::string> names = [] {
        engine::testing::TestRuntime rt;
        rt.log().SetEcho(false);
        std::vector<std::string> out;
        for (const auto& t : scenes::TrackCatalog::Of(rt.runtime()).tracks) out.push_back(t.scene);
        return out;
    }();
    return names;
}

// A track scene with the free-drive car and three more from the other slots on the grid.
std::vector<SceneObject*> FourCars(engine::testing::TestRuntime& rt, const std::string& track) {
    rt.log().SetEcho(false);
    scenes::RegisterTracks(rt.runtime(), {});
    rt->scenes().LoadNow(track);
    std::vector<SceneObject*> cars{rt->FindTagged("Car")};
    const auto& catalog = scenes::CarCatalog::Of(rt.runtime());
    for (int slot = 2; slot <= 4; ++slot) {
        const engine::Transform* spawn = rt->Find("Start_Position_0" + std::to_string(slot))->transform();
        SceneObject* car = rt->MakeCopy(catalog.slots[static_cast<std::size_t>(slot - 1)][0].name,
                                           spawn->position() + vec3(0, 0.15f, 0), spawn->rotation());
        car->GetComponent<platform::VehicleController>()->playerNumber = slot;
        cars.push_back(car);
    }
    for (SceneObject* car : cars) {
        car->GetComponent<platform::PlayerDriver>()->SetEnabled(false);  // the rule alone writes the intent
        car->AddComponent<BenchDriver>();
    }
    return cars;
}

void BM_PhysicsStepFourCars(benchmark::State& state) {
    const std::string& track = TrackNames().at(static_cast<std::size_t>(state.range(0)));
    engine::testing::TestRuntime rt(1, 0.02f);  // one physics step a frame
    const std::vector<SceneObject*> cars = FourCars(rt, track);
    rt.StepSeconds(8.0);  // off the grid and up to speed
    for (auto _ : state) rt.Step();
    float speed = 0.0f;
    int respawns = 0;
    for (SceneObject* car : cars) {
        auto* vc = car->GetComponent<platform::VehicleController>();
        speed += std::abs(vc->localForwardSpeed()) / 4.0f;
        respawns += vc->respawnCount();
    }
    state.SetLabel(track);
    state.counters["mean_speed"] = speed;
    state.counters["respawns"] = respawns;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PhysicsStepFourCars)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// What a loading screen waits for: the preparation on the worker thread and the scene's build.
void BM_TrackLoad(benchmark::State& state) {
    const std::string& track = TrackNames().at(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<engine::testing::TestRuntime> rt;
    for (auto _ : state) {
        state.PauseTiming();
        rt.reset();
        rt = std::make_unique<engine::testing::TestRuntime>();
        rt->log().SetEcho(false);
        scenes::RegisterTracks(rt->runtime(), {});
        state.ResumeTiming();
        (*rt)->scenes().LoadNow(track);
    }
    state.SetLabel(track);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_TrackLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TrackPrepare(benchmark::State& state) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    const scenes::TrackData& t = scenes::TrackCatalog::Of(rt.runtime()).tracks.at(static_cast<std::size_t>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        auto prepared = scenes::PrepareTrack(t, nullptr);
        triangles = prepared->road.triangles().size() / 3 + prepared->barriers.triangles().size() / 3 +
                    prepared->ground.triangles().size() / 3 + prepared->scenery.triangles().size() / 3 +
                    prepared->horizon.triangles().size() / 3;
        benchmark::DoNotOptimize(prepared.get());
    }
    state.SetLabel(t.scene);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TrackPrepare)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
