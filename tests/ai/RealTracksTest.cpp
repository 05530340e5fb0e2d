// Four computer cars on every track of the game, at every difficulty: they must get round
// without help from anyone (the game's own respawn after the fourth stall is allowed).
#include <gtest/gtest.h>

#include <cstdio>

#include "AiFixture.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace ai_test {
namespace {

using namespace engine;

// Loads each catalogued track in a fresh runtime, puts four computer cars on its grid and steps
// the game until all have done their laps or time runs out. The scene options hold callbacks that
// fit the drivers, place the cars and wire the zones, and RunTrack then polls the lap counters and
// returns the totals in a TrackRun. The test judges only the finish times.
struct TrackRun {
    std::vector<double> finish;  // seconds per slot, 0 when not finished
    int respawns = 0, backups = 0;
};

// Four computer cars (each slot's first car) on the grid of `scene`, `laps` laps at `level`.
TrackRun RunTrack(const std::string& scene, int level, int laps, double limit) {
    // Steps are 1/60 s, which the step limit passed to StepUntil below relies on.
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    tr.log().SetEcho(false);
    Runtime& rt = tr.runtime();
    // Sized before loading because the race callback fills it by index through a reference.
    std::vector<Ref<platform::VehicleController>> cars(4);
    scenes::TrackSceneOptions options;
    options.cars = [](SceneObject& car, const scenes::CarDesign&, int) {
        Runtime& r = car.runtime();
        race::FitComputerDriver(car, Layers::Bit(r.layers().Define("Barrier")) | Layers::Bit(r.layers().Define("Car")),
                                nullptr, nullptr);
    };
    options.race = [&](Runtime& r, const scenes::TrackBuild& build) {
        r.CreateObject("Game_Manager")->AddComponent<race::DifficultyManager>();
        const auto& catalog = scenes::CarCatalog::Of(r);
        for (std::size_t i = 0; i < 4; ++i) {
            const Transform* spawn = build.spawnPoints[i]->transform();
            SceneObject* car = r.MakeCopy(catalog.slots[i].front().name, spawn->position() + vec3(0, 0.15f, 0),
                                             spawn->rotation());
            cars[i] = car->GetComponent<platform::VehicleController>();
            cars[i]->playerNumber = static_cast<int>(i) + 1;
        }
        // Zones come after the cars, since InitTriggersAI is handed the filled list.
        for (const auto& zone : build.zones) {
            auto* t = zone.object->AddComponent<race::TriggersAI>();
            SetZoneLists(*t, zone.data->allowRandomValue, zone.data->targetsValues, zone.data->successRate);
            t->InitTriggersAI(cars);
        }
        return true;
    };
    scenes::RegisterTracks(rt, options);
    // Set before LoadNow, so the chosen level is already there when the scene is built.
    rt.settings().SetInt("DifficultyChoise", level);
    rt.scenes().LoadNow(scene);
    TrackRun run;
    run.finish.assign(4, 0.0);
    // A limit of 400 s gives 24000 steps; running out shows up as a finish still at 0.
    tr.StepUntil(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < 4; ++i) {
                auto* vc = cars[i].get();
                auto* path = vc ? vc->object()->GetComponent<platform::PathFollower>() : nullptr;
                // With laps at 3, the time is taken once the counter passes 3; the check for 0
                // keeps later steps from overwriting it.
                if (path && run.finish[i] == 0.0 && path->iLapCounter > laps) run.finish[i] = rt.time().time;
                // A car that is gone keeps its 0, so the run then lasts to the limit.
                all = all && run.finish[i] > 0.0;
            }
            return all;
        },
        static_cast<int>(limit * 60));
    for (const auto& c : cars)
        if (auto* vc = c.get()) {
            run.respawns += vc->respawnCount();
            run.backups += vc->object()->GetComponent<race::CarAI>()->backups();
        }
    return run;
}

TEST(RealTracks, FourComputerCarsGetRoundEveryTrackAtEveryLevel) {
    engine::testing::TestRuntime probe;
    probe.log().SetEcho(false);
    const auto& tracks = scenes::TrackCatalog::Of(probe.runtime()).tracks;
    // Without this an empty catalogue would skip the loops and pass.
    ASSERT_FALSE(tracks.empty());
    for (const auto& track : tracks)
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(track.scene + " level " + std::to_string(level));
            const TrackRun r = RunTrack(track.scene, level, 3, 400.0);
            for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(r.finish[i], 0.0) << "slot " << i + 1;
            // Respawns and backups are printed for information, with no bound on either.
            std::printf("%s level %d: three laps in %.1f / %.1f / %.1f / %.1f s, %d respawns, %d backups\n",
                        track.scene.c_str(), level, r.finish[0], r.finish[1], r.finish[2], r.finish[3], r.respawns,
                        r.backups);
        }
}

}  // namespace
}  // namespace ai_test
