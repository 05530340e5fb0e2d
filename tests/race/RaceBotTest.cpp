// The race bot as a stand-in at a person's controls: it holds them through the car's player
// driver (never through the keys) and leaves the computer's cars alone.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "race/RaceBot.h"

namespace racetest {
namespace {

TEST(RaceBot, HoldsAPersonsControlsThroughItsDriverAndAsksForARespawnWhenStuck) {
    RaceScene s;
    race::RaceBot::Enable(s.tr.runtime());
    s.tr.Step(2);
    const platform::PlayerDriver* person = s.driver(1);
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(person->standIn.accelerate);
    EXPECT_FALSE(s.tr.runtime().input().KeyHeld(engine::Key::UpArrow)) << "no key is pressed for it";
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Computer(s.slot(n)));
        EXPECT_FALSE(s.driver(n)->standIn.accelerate);
    }
    // The bare car never moves: once the race runs it is stuck, and a respawn is asked for.
    const float stuck = s.tr.runtime().GetService<race::RaceBot>()->stuckSeconds;
    s.tr.StepSeconds(3.0 + stuck - 0.5);  // the countdown, then nearly as long as the bot waits
    ASSERT_TRUE(s.lap->startTimer);
    EXPECT_EQ(s.slot(1)->respawnCount(), 0);
    s.tr.StepSeconds(1.0);
    EXPECT_EQ(s.slot(1)->respawnCount(), 1);
    EXPECT_EQ(s.slot(2)->respawnCount(), 0);
}

}  // namespace
}  // namespace racetest
