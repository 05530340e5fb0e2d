// Computer cars driving the fixture track on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "AiFixture.h"
#include "race/TriggersAI.h"

namespace ai_test {
namespace {

class DriverOnTrack : public ::testing::Test, protected AiScene {
protected:
    Stadium stadium;

    void SetUp() override { Track(stadium); }
};

TEST_F(DriverOnTrack, CompletesLapsWithoutHelp) {
    GameManager(rt, {});
    Car car = OnGrid(stadium, 2);
    ASSERT_TRUE(rt.StepUntil([&] { return car.path->iLapCounter >= 3; }, 50 * 60));
    EXPECT_EQ(car.controller->respawnCount(), 0);
    EXPECT_EQ(car.ai->backups(), 0);
}

TEST_F(DriverOnTrack, AZoneOnTheTrackSetsTheLineOfTheCarDrivingThrough) {
    GameManager(rt, {});
    Car car = OnGrid(stadium, 2);
    race::TriggersAI* zone = nullptr;
    // Across the road at the end of the start straight.
    rt.Build("Zone", [&](SceneObject& o) {
        o.SetTag("TriggerAI");
        o.transform()->SetPosition({stadium.radius, 1.0f, stadium.straight / 2 - 5.0f});
        auto* box = o.AddComponent<Box3D>();
        box->size = {2 * stadium.halfWidth, 2.0f, 1.0f};
        box->trigger = true;
        zone = o.AddComponent<race::TriggersAI>();
        SetZoneLists(*zone, {false}, {2.5f}, {100});
    });
    zone->InitTriggersAI({nullptr, car.controller, nullptr, nullptr});
    ASSERT_TRUE(rt.StepUntil([&] { return car.root->transform()->position().z > stadium.straight / 2; }, 50 * 10));
    EXPECT_FLOAT_EQ(car.ai->Target->transform()->localPosition().x, 2.5f);
    EXPECT_FALSE(car.ai->allowRandomValues);
    // The car follows the line it was given.
    rt.StepSeconds(3.0);
    EXPECT_GT(car.path->lateralOffset(), 1.0f);
}

// Four computer cars, three laps, at every level of the shipped table; slot 1 (no table values)
// is the yardstick.
struct RaceResult {
    std::vector<double> finish;  // seconds per slot, 0 when not finished
    int respawns = 0, backups = 0;
};

RaceResult RunRace(int level, int laps, double limitSeconds) {
    AiScene scene(static_cast<std::uint64_t>(level + 1));
    TestRuntime& rt = scene.rt;
    const Stadium stadium;
    scene.Track(stadium);
    rt.settings().SetInt("DifficultyChoise", level);
    GameManager(rt, *race::DifficultyManager::Load(race::DifficultyManager::DefaultPath(), rt.log()));
    std::vector<Car> cars;
    for (int slot = 1; slot <= 4; ++slot) cars.push_back(scene.OnGrid(stadium, slot));
    RaceResult r;
    r.finish.assign(4, 0.0);
    rt.StepUntil(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < cars.size(); ++i) {
                if (r.finish[i] == 0.0 && cars[i].path->iLapCounter > laps) r.finish[i] = rt->time().time;
                all = all && r.finish[i] > 0.0;
            }
            return all;
        },
        static_cast<int>(limitSeconds * 50));
    for (const Car& c : cars) {
        r.respawns += c.controller->respawnCount();
        r.backups += c.ai->backups();
    }
    return r;
}

TEST(DriversRace, FourCarsFinishThreeLapsAtEveryLevel) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const RaceResult r = RunRace(level, 3, 180.0);
        for (std::size_t i = 0; i < r.finish.size(); ++i) EXPECT_GT(r.finish[i], 0.0) << "slot " << i + 1;
        std::printf("level %d: three laps in %.1f / %.1f / %.1f / %.1f s, %d respawns, %d backups\n", level,
                    r.finish[0], r.finish[1], r.finish[2], r.finish[3], r.respawns, r.backups);
        // Bumps happen on a tight track with four cars, but nobody needs carrying round.
        EXPECT_LE(r.respawns, 1);
    }
}

}  // namespace
}  // namespace ai_test
