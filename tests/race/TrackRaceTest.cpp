// Whole races on the first real track: the race objects built into the track scene, computer
// drivers in the cars, the bot at the wheel of the human cars, and the run watcher that ends
// the run and writes the report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TrackSceneFixture.h"

#include "engine/testing/TestRuntime.h"
#include "race/CarAI.h"
#include "race/DifficultyManager.h"
#include "race/RaceBot.h"
#include "race/RaceRun.h"
#include "scenes/RaceSetup.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace {

// Loads the first track for a race of `mode` with the run watcher and the bot; null without a
// track.
race::RaceRun* StartRace(engine::testing::TestRuntime& tr, const std::string& mode, int players, int laps) {
    tr.log().SetEcho(false);
    engine::Runtime& rt = tr.runtime();
    scenes::TrackSceneOptions options = tracktest::RaceTrackOptions();
    options.cars = [](engine::SceneObject& car, const scenes::CarDesign&, int) {
        engine::Runtime& r = car.runtime();
        const engine::LayerMask obstacles =
            engine::Layers::Bit(r.layers().Define("Barrier")) | engine::Layers::Bit(r.layers().Define("Car"));
        race::FitComputerDriver(car, obstacles, nullptr, nullptr);
    };
    scenes::RegisterTracks(rt, options);
    const auto& tracks = scenes::TrackCatalog::Of(rt).tracks;
    if (tracks.empty()) return nullptr;
    rt.settings().SetString("Which_GameMode", mode);
    rt.settings().SetInt("HowManyPlayers", players);
    rt.settings().SetInt("DifficultyChoise", 1);
    race::RaceRunSettings run;
    run.laps = laps;
    auto* watcher = rt.AddService<race::RaceRun>(rt, run);
    race::RaceBot::Enable(rt);
    rt.scenes().LoadNow(tracks.front().scene);
    return watcher;
}

nlohmann::json RunRace(const std::string& mode, int players, int laps, double& seconds) {
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    engine::Runtime& rt = tr.runtime();
    race::RaceRun* watcher = StartRace(tr, mode, players, laps);
    if (!watcher) return {};
    tr.StepUntil([&] { return rt.quitRequested() || rt.time().time > 600.0; }, 60 * 600);
    watcher->WriteReport();
    seconds = rt.time().time;
    return rt.report()["race"];
}

TEST(TrackRace, OnePlayerArcadeEndsWithFourCarsInDistinctPositions) {
    double seconds = 0.0;
    const nlohmann::json race = RunRace("Arcade", 1, 1, seconds);
    ASSERT_FALSE(race.is_null()) << "no track in the catalog";
    EXPECT_TRUE(race["finished"].get<bool>());
    ASSERT_EQ(race["cars"].size(), 4u) << race.dump(2);
    std::vector<int> positions;
    for (const auto& car : race["cars"]) {
        EXPECT_TRUE(car["finished"].get<bool>()) << car.dump();
        positions.push_back(car["position"].get<int>());
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4})) << race.dump(2);
    EXPECT_EQ(race["cars"][0]["driver"], "person");
    EXPECT_EQ(race["cars"][1]["driver"], "computer");
    EXPECT_EQ(race["current_score"].get<int>(), race["cars"][0]["time_ms"].get<int>());
    EXPECT_LT(seconds, 600.0);
}

TEST(TrackRace, TimeTrialHasOneCarAndStoresItsTime) {
    double seconds = 0.0;
    const nlohmann::json race = RunRace("TimeTrial", 1, 1, seconds);
    ASSERT_FALSE(race.is_null());
    EXPECT_TRUE(race["finished"].get<bool>()) << race.dump(2);
    ASSERT_EQ(race["cars"].size(), 1u);
    EXPECT_EQ(race["current_score"].get<int>(), race["cars"][0]["time_ms"].get<int>());
}

// The watcher reads the race every few frames and writes the section when the report is read
// out: mid-race it is there to read, and once the race's scene is gone it stays as it was.
TEST(TrackRace, TheRaceSectionIsThereWhenReadOutAndOutlivesTheRace) {
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    engine::Runtime& rt = tr.runtime();
    ASSERT_NE(StartRace(tr, "Arcade", 1, 1), nullptr) << "no track in the catalog";
    const std::string track = rt.scenes().activeName();
    rt.scenes().Register("Elsewhere", [](engine::Runtime&) {});
    tr.Step(40);
    const nlohmann::json during = rt.FinishReport()["race"];
    ASSERT_TRUE(during.is_object()) << rt.report().dump(2);
    EXPECT_EQ(during["track"], track);
    EXPECT_EQ(during["cars"].size(), 4u);

    rt.scenes().LoadNow("Elsewhere");
    tr.Step(40);
    EXPECT_EQ(rt.FinishReport()["race"], during);
}

}  // namespace
