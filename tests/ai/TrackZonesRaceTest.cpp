// A whole race on a real track as the game furnishes it: the track's computer-driver zones carry
// their lists and the race manager hands them the cars; every car must finish, and the
// positions must follow the finishing times.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "race/RaceBot.h"
#include "race/RaceRun.h"
#include "race/TriggersAI.h"
#include "scenes/Scenes.h"

namespace ai_test {
namespace {

using namespace engine;

// Runs a four-car, three-lap Arcade race from scene load to the last finish and checks it at both
// ends. Settings, bot and watcher service go in before the scene loads; two frames later every
// zone tagged TriggerAI must hold list entries for four cars. The race then steps until the
// watcher reports all finished, and the lap counter's times and positions are compared.
TEST(TrackZonesRace, HarbourHairpinsMediumEveryCarFinishesInTimeOrder) {
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    tr.log().SetEcho(false);
    Runtime& rt = tr.runtime();
    scenes::RegisterRaceTracks(rt);
    auto& s = rt.settings();
    s.SetString("Which_GameMode", "Arcade");
    s.SetInt("HowManyPlayers", 1);
    s.SetInt("DifficultyChoise", 1);
    for (int i = 0; i < 4; ++i) s.SetInt("Player_" + std::to_string(i) + "_CarLastSelection", 0);
    race::RaceBot::Enable(rt);
    race::RaceRunSettings run;
    run.difficulty = 1;
    run.laps = 3;
    run.endWhenDone = false;
    auto* watcher = rt.AddService<race::RaceRun>(rt, run);
    rt.scenes().LoadNow("Harbour_Hairpins");
    tr.Step(2);

    race::Game_Manager* gm = race::Game_Manager::instance(rt);
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->list_Cars.size(), 4u);
    const auto zones = rt.FindAllTagged("TriggerAI");
    ASSERT_FALSE(zones.empty());
    for (SceneObject* zone : zones) {
        SCOPED_TRACE(zone->name());
        const auto* t = zone->GetComponent<race::TriggersAI>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->l_Cars.size(), 4u);
        EXPECT_EQ(t->l_allowRandomValue.size(), 4u);
        EXPECT_EQ(t->l_targetsValues.size(), 4u);
        EXPECT_EQ(t->successRate_BestTargetPos.size(), 4u);
    }

    // At 1/60 s a frame the limit is 400 game seconds. Running into it is not checked here: a car
    // still driving fails its raceFinished check below.
    tr.StepUntil([&] { return watcher->allFinished(); }, 400 * 60);
    const race::LapCounter* lc = gm->lapcounter.get();
    ASSERT_NE(lc, nullptr);
    ASSERT_GE(lc->raceFinished.size(), 4u);
    std::vector<std::size_t> byTime(4);
    std::iota(byTime.begin(), byTime.end(), 0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(lc->raceFinished[i]) << "slot " << i + 1;
    // Sorts slot indices, not times: times of 90, 85, 88 and 95 give {1, 2, 0, 3}, so slot 2 must
    // hold position 1.
    std::sort(byTime.begin(), byTime.end(), [&](std::size_t a, std::size_t b) { return lc->carTime[a] < lc->carTime[b]; });
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(lc->carPosition[byTime[k]], static_cast<int>(k) + 1) << "slot " << byTime[k] + 1;
}

}  // namespace
}  // namespace ai_test
