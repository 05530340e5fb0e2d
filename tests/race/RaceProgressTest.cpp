// A finished race counts towards the players' achievements through the game services and the
// score manager: every finish, and a win only in first place of an arcade race.
#include <gtest/gtest.h>

#include "platform/GameServices.h"
#include "platform/StoredKeys.h"
#include "progress/AchievementUnlocker.h"
#include "progress/ScoreManager.h"
#include "RaceFixture.h"

namespace {

using racetest::RaceOptions;
using racetest::RaceScene;

TEST(RaceProgress, AFinishCountsAndAWinOnlyInFirstPlaceOfAnArcadeRace) {
    struct Case {
        const char* mode;
        float otherTime;  // a rival's finishing time; player 1 takes 50 s
        bool won;
    };
    const Case cases[] = {{"Arcade", 60.0f, true}, {"Arcade", 40.0f, false}, {"TimeTrial", 60.0f, false}};
    for (const Case& k : cases) {
        RaceScene s(RaceOptions{k.mode, 1});
        s.tr.Create("Score")->AddComponent<progress::ScoreManager>();
        s.tr.Create("Unlocker")->AddComponent<progress::AchievementUnlocker>();
        s.tr.StepSeconds(1.0);
        s.lap->raceFinished.assign(4, false);
        s.lap->carTime.assign(4, 0.0f);
        s.lap->raceFinished[0] = s.lap->raceFinished[1] = true;
        s.lap->carTime[0] = 50.0f;
        s.lap->carTime[1] = k.otherTime;
        s.gm->RaceIsFinished();
        auto& settings = s.tr.settings();
        EXPECT_EQ(settings.GetString(platform::keys::kRacesFinished), "1") << k.mode << " " << k.otherTime;
        EXPECT_EQ(settings.GetString(platform::keys::kRacesWon), k.won ? "1" : "") << k.mode << " " << k.otherTime;
        auto& services = platform::GameServices::Of(s.tr.runtime());
        EXPECT_TRUE(services.IsAchievementUnlocked("1 RACES FINISHED"));
        EXPECT_EQ(services.IsAchievementUnlocked("1 RACES WON"), k.won);
    }
}

}  // namespace
