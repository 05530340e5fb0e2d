// The local game services: initialisation that completes a moment later, the screen requests,
// and achievements and leaderboard entries kept in the stored settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryBackend.h"
#include "engine/testing/TestRuntime.h"
#include "platform/GameServices.h"

using engine::testing::TestRuntime;
using platform::GameServices;

namespace {

class Services : public ::testing::Test {
protected:
    GameServices& gs() { return GameServices::Of(rt.runtime()); }

    // Declared before the runtime because the store is built on it. It also lets a test open a
    // second runtime on the same data, as a later run of the game would.
    std::shared_ptr<progress_test::Disk> disk = std::make_shared<progress_test::Disk>();
    // A frame lasts 0.1 s, so the 0.5 s initialisation delay takes five steps.
    TestRuntime rt{1, 0.1f, progress_test::StoreOn(disk)};
};

// The second waiter arrives at 0.2 s and does not restart the delay: both are answered at 0.5 s,
// in the order they asked, not at 0.7 s.
TEST_F(Services, InitialisationCompletesAfterItsDelayAndCallsEveryWaiterOnce) {
    EXPECT_EQ(&gs(), &GameServices::Of(rt.runtime())) << "one service per runtime";
    std::vector<std::string> calls;
    gs().Initialise([&](bool ok) { calls.push_back(ok ? "first" : "failed"); });
    rt.Step(2);
    gs().Initialise([&](bool ok) { calls.push_back(ok ? "second" : "failed"); });  // joins the running one
    EXPECT_TRUE(gs().IsInitialising());
    EXPECT_FALSE(gs().IsInitialised());
    EXPECT_TRUE(calls.empty());

    rt.Step(2);  // 0.4 s of the 0.5 s delay
    EXPECT_TRUE(calls.empty());
    rt.Step();
    EXPECT_TRUE(gs().IsInitialised());
    EXPECT_FALSE(gs().IsInitialising());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// Six steps make 0.6 s, which is past the delay. The late callback runs inside Initialise itself,
// and the ten further frames show that it was not queued for a second call as well.
TEST_F(Services, OnceInitialisedAWaiterIsAnsweredAtOnceAndOnce) {
    gs().Initialise([](bool) {});
    rt.Step(6);
    ASSERT_TRUE(gs().IsInitialised());
    std::vector<std::string> calls;
    gs().Initialise([&](bool) { calls.push_back("late"); });
    EXPECT_EQ(calls, std::vector<std::string>{"late"}) << "already initialised: answered at once";
    rt.Step(10);
    EXPECT_EQ(calls.size(), 1u);
}

// The owner goes while initialisation is still running. That cancels its callback but not the
// initialisation, which completes for everyone else.
TEST_F(Services, ACallbackOfADestroyedOwnerIsSkipped) {
    engine::SceneObject* button = rt.Create("Button");
    auto* owner = button->AddComponent<engine::Component>();
    bool called = false;
    gs().Initialise([&](bool) { called = true; }, owner);
    rt->Destroy(button);
    rt.StepSeconds(1.0);
    EXPECT_TRUE(gs().IsInitialised());
    EXPECT_FALSE(called);
}

// Requests made too early are dropped, not saved up: after initialisation the counters stand at
// exactly 1, from the later calls alone.
TEST_F(Services, ScreensOpenOnlyOnceInitialised) {
    int leaderboards = 0, achievements = 0;
    gs().leaderboardScreenRequested.Add(this, [&] { ++leaderboards; });
    gs().achievementsScreenRequested.Add(this, [&] { ++achievements; });

    gs().ShowLeaderboardScreen();
    gs().ShowAchievementsScreen();
    EXPECT_EQ(leaderboards + achievements, 0);
    EXPECT_TRUE(rt.log().Contains("not initialised: the leaderboard screen is not shown"));

    gs().Initialise();
    rt.StepSeconds(1.0);
    gs().ShowLeaderboardScreen();
    gs().ShowAchievementsScreen();
    EXPECT_EQ(leaderboards, 1);
    EXPECT_EQ(achievements, 1);
    EXPECT_TRUE(rt.log().Contains("showing the achievements screen"));
}

// Initialise is not called here, as unlocking does not depend on it. Unlocking a name again still
// returns true but adds no second entry, while an empty name or one with a line break returns
// false and is logged.
TEST_F(Services, UnlockedAchievementsAreKeptAcrossRuns) {
    EXPECT_TRUE(gs().UnlockAchievement("50 LEVEL")) << "kept even before initialisation";
    EXPECT_TRUE(gs().UnlockAchievement("5 TANK DESTROYED"));
    EXPECT_TRUE(gs().UnlockAchievement("50 LEVEL"));
    EXPECT_FALSE(gs().UnlockAchievement(""));
    EXPECT_FALSE(gs().UnlockAchievement("two\nlines"));
    EXPECT_TRUE(rt.log().Contains("refused to unlock"));

    // The second runtime has its own service and reads what the first one stored, in the order of
    // unlocking.
    TestRuntime next(1, 0.1f, progress_test::StoreOn(disk));
    GameServices& later = GameServices::Of(next.runtime());
    EXPECT_FALSE(later.IsInitialised());
    EXPECT_EQ(later.UnlockedAchievements(), (std::vector<std::string>{"50 LEVEL", "5 TANK DESTROYED"}));
    EXPECT_TRUE(later.IsAchievementUnlocked("5 TANK DESTROYED"));
    // Names are compared whole, so the beginning of an unlocked name does not count as unlocked.
    EXPECT_FALSE(later.IsAchievementUnlocked("5 TANK"));
}

TEST_F(Services, TheLeaderboardKeepsTheBestDistinctTotals) {
    // The repeated 9 is kept once and the board is sorted from the highest down, whatever the
    // order of reporting.
    for (int s : {5, 9, 7, 9}) gs().ReportScore(s);
    EXPECT_EQ(gs().Leaderboard(), (std::vector<int>{9, 7, 5}));
    EXPECT_TRUE(gs().Leaderboard("race").empty()) << "boards are separate";

    // Ten new totals join 9, 7 and 5, making thirteen. The board keeps 19 down to 10 and pushes
    // the three old ones out, which is why a later 3 is refused.
    for (int s = 10; s < 20; ++s) gs().ReportScore(s);
    const auto board = gs().Leaderboard();
    ASSERT_EQ(board.size(), static_cast<std::size_t>(GameServices::LEADERBOARD_CAPACITY));
    EXPECT_EQ(board.front(), 19);
    EXPECT_EQ(board.back(), 10);
    EXPECT_FALSE(gs().ReportScore(3)) << "below the full board";

    TestRuntime next(1, 0.1f, progress_test::StoreOn(disk));
    EXPECT_EQ(GameServices::Of(next.runtime()).Leaderboard(), board);
}

// Writes the stored form directly: totals separated by commas, under the prefix plus the board's
// name. Leaderboard() without an argument reads the board named total. The part x7 is dropped as a
// whole rather than read as 7, and its neighbours survive.
TEST_F(Services, ADamagedBoardEntryIsSkippedWithALogLine) {
    rt.settings().SetString(std::string(GameServices::LEADERBOARD_KEY_PREFIX) + "total", "12,x7,3");
    EXPECT_EQ(gs().Leaderboard(), (std::vector<int>{12, 3}));
    EXPECT_TRUE(rt.log().Contains("damaged entry"));
}

}  // namespace
