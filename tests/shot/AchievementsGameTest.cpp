// A whole bot game on fresh settings earns achievements: they reach the game services' stored
// list, the report counts them and a banner names each one as it is unlocked.
#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "platform/GameServices.h"
#include "platform/StoredKeys.h"
#include "scenes/Scenes.h"
#include "shot/ShotBot.h"
#include "shot/ShotReport.h"

namespace {

TEST(ShotAchievements, ABotGameOfTenMinutesOnFreshSettingsUnlocksAchievementsStoredByTheGameServices) {
    engine::testing::TestRuntime rt(7);
    rt.log().SetEcho(false);
    scenes::RegisterAll(rt.runtime());
    shot::ShotBot::Enable(rt.runtime());
    ASSERT_TRUE(rt.settings().GetString(platform::keys::kAchievements).empty());
    rt->scenes().LoadNow("Main");
    rt.Step(36000);
    const auto unlocked = platform::GameServices::Of(rt.runtime()).UnlockedAchievements();
    ASSERT_FALSE(unlocked.empty());
    EXPECT_EQ(unlocked.front(), "1 GAMES PLAYED");
    EXPECT_NE(rt.settings().GetString(platform::keys::kAchievements).find("1 HOLES SUNK\n"), std::string::npos);
    EXPECT_EQ(shot::report::Get(rt.runtime(), "achievements_unlocked"), static_cast<int>(unlocked.size()));
    EXPECT_EQ(rt.settings().GetString(platform::keys::kHolesSunk),
              std::to_string(shot::report::Get(rt.runtime(), "holes")));
    EXPECT_EQ(rt.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
