// Keyed counters unlocking achievements: the name tables, the reversed list and its first
// match, and what reaches the game services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "platform/GameServices.h"
#include "progress/AchievementUnlocker.h"
#include "progress/ScoreManager.h"

using engine::testing::TestRuntime;
using progress::AchievementUnlocker;
using progress::ScoreAchievement;
using progress::ScoreManager;

namespace {

// Keeps the list's current order and does not sort, so a test can see which way round the entries
// stand after a reversal.
std::vector<int> Thresholds(const AchievementUnlocker& a) {
    std::vector<int> out;
    for (const auto& e : a.achievements) out.push_back(e.scoreToUnlock);
    return out;
}

class Achievements : public ::testing::Test {
protected:
    // Fills the list inside the build callback, so the reversal made on enabling already finds the
    // entries: {10, 20, 30} in gives {30, 20, 10} afterwards. Tests pass thresholds in ascending
    // order for that reason.
    AchievementUnlocker* MakeUnlocker(std::vector<int> thresholds, bool disable = false) {
        return rt.Build("Achievements", [&](engine::SceneObject& o) {
                     auto* a = o.AddComponent<AchievementUnlocker>();
                     a->disable = disable;
                     for (int t : thresholds) a->achievements.push_back({"label", t});
                 })
            ->GetComponent<AchievementUnlocker>();
    }
    // Sets the keyed counter to `total` through the score manager's keyed addition.
    void Reach(int total, const std::string& key) {
        // One score manager is created at the first call and reused, so several calls in a test do
        // not add more managers to the runtime.
        if (!score) score = rt.Create("Score")->AddComponent<ScoreManager>();
        // AddScore adds to the stored value, so the counter goes back to "0" first. Without this,
        // a key left at 60 would end at 130 after Reach(70).
        rt.settings().SetString(key, "0");
        score->AddScore(total, key);
    }
    // Counts log lines whose whole text equals the argument; a partial match does not count. That
    // is why " acmName " finds only lines with an empty name and not " acmName 50 LEVEL".
    int Lines(const std::string& fragment) {
        int n = 0;
        for (const auto& l : rt.log().Lines()) n += l.text == fragment;
        return n;
    }
    platform::GameServices& services() { return platform::GameServices::Of(rt.runtime()); }

    // GoogleTest builds a new fixture for each test, so the runtime, and the services and log
    // reached through it, are not shared between tests.
    TestRuntime rt;
    ScoreManager* score = nullptr;
};

TEST(AchievementTables, AllNinetyTwoScoreThresholdsInAscendingOrder) {
    const std::vector<int> expected = {
        50000,   100000,  150000,  175000,  200000,  250000,  275000,  300000,  350000,  375000,  400000,
        450000,  475000,  500000,  550000,  575000,  600000,  650000,  675000,  700000,  750000,  775000,
        800000,  850000,  875000,  900000,  950000,  975000,  1000000, 1050000, 1075000, 1100000, 1150000,
        1175000, 1200000, 1250000, 1275000, 1300000, 1350000, 1375000, 1400000, 1450000, 1475000, 1500000,
        1550000, 1575000, 1600000, 1650000, 1675000, 1700000, 1750000, 1775000, 1800000, 1850000, 1875000,
        1900000, 1950000, 1975000, 2000000, 2050000, 2075000, 2100000, 2150000, 2175000, 2200000, 2250000,
        2275000, 2300000, 2350000, 2375000, 2400000, 2450000, 2475000, 2500000, 2550000, 2575000, 2600000,
        2650000, 2675000, 2700000, 2750000, 2775000, 2800000, 2850000, 2875000, 2900000, 2950000, 2975000,
        3000000, 5000000, 7000000, 10000000};
    // Guards the hand-written list itself: a dropped or doubled entry stops the test here, before
    // the table is compared with it.
    ASSERT_EQ(expected.size(), 92u);
    const auto table = AchievementUnlocker::Thresholds("score");
    EXPECT_EQ(std::vector<int>(table.begin(), table.end()), expected);
    // Sorted order alone would allow equal neighbours; adjacent_find reaching the end rules them
    // out, so the thresholds strictly ascend.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()) &&
                std::adjacent_find(table.begin(), table.end()) == table.end());
    for (int t : expected) EXPECT_EQ(AchievementUnlocker::GetNameOfAchievemnt(t, "score"), std::to_string(t) + " SCORE");
}

TEST(AchievementTables, NamesByKeyAndThreshold) {
    struct Case {
        int threshold;
        const char* key;
        const char* name;
    };
    // The words in a name cannot be worked out from the key: "MilitarySpecialForceDestroyedCount"
    // gives "MILITARYFORCE DESTROYED". A threshold or key that is not found gives an empty name.
    for (const Case& c : {
             Case{25, "level", "25 LEVEL"},
             Case{3000, "level", "3000 LEVEL"},
             Case{5, "TankDestroyedCount", "5 TANK DESTROYED"},
             Case{750, "VehicleDestroyedCount", "750 VEHICLE DESTROYED"},
             Case{15, "TransportDestroyedCount", "15 TRANSPORT DESTROYED"},
             Case{2500, "MissileLauncherDestroyedCount", "2500 MISSILELAUNCHER DESTROYED"},
             Case{10000, "MilitarySpecialForceDestroyedCount", "10000 MILITARYFORCE DESTROYED"},
             Case{60, "level", ""},              // not in the table
             Case{5, "level", ""},               // only in another table
             Case{25, "Level", ""},              // keys compare case-sensitively
             Case{50000, "WordsFound", ""},      // no table for this key
         }) {
        EXPECT_EQ(AchievementUnlocker::GetNameOfAchievemnt(c.threshold, c.key), c.name) << c.key << " " << c.threshold;
    }
    // The cases above only sample the tables; the sizes also show an entry added or lost elsewhere
    // in these two.
    EXPECT_EQ(AchievementUnlocker::Thresholds("level").size(), 16u);
    EXPECT_EQ(AchievementUnlocker::Thresholds("MilitarySpecialForceDestroyedCount").size(), 16u);
}

// Enabling turns the list into {100, 50, 25}. At 60 the entry 100 is not reached, 50 is the first
// that is, and the search ends there, so 25 is not reported although it is reached too.
TEST_F(Achievements, TheHighestReachedThresholdIsTheOnlyOneReported) {
    MakeUnlocker({25, 50, 100});
    Reach(60, "level");
    EXPECT_EQ(services().UnlockedAchievements(), (std::vector<std::string>{"50 LEVEL"}));
    EXPECT_EQ(Lines(" SCORE 60 acm.scoreToUnlock 50"), 1);
    EXPECT_EQ(Lines(" acmName 50 LEVEL"), 1);
}

TEST_F(Achievements, NoThresholdReachedUnlocksNothing) {
    MakeUnlocker({25, 50, 100});
    Reach(20, "level");
    // The name line is logged even when no entry matches, with nothing after the prefix.
    EXPECT_EQ(Lines(" acmName "), 1);
    EXPECT_TRUE(services().UnlockedAchievements().empty());
}

// The list and the name tables are separate: 60 is a valid entry and is matched, but "level" has
// no name for 60 and "CratesOpened" has no table at all.
TEST_F(Achievements, AThresholdWithoutANameSendsTheEmptyName) {
    MakeUnlocker({60});
    Reach(60, "level");
    Reach(70, "CratesOpened");
    EXPECT_EQ(Lines(" acmName "), 2);
    EXPECT_EQ(Lines(" SCORE 70 acm.scoreToUnlock 60"), 1);
    // The services receive it and refuse it, so no nameless achievement is stored.
    EXPECT_TRUE(rt.log().Contains("refused to unlock an achievement named \"\""));
    EXPECT_TRUE(services().UnlockedAchievements().empty());
}

// 30 is past the only threshold, so the silence comes from the flag alone. The component itself
// stays enabled, unlike in the SetEnabled case below.
TEST_F(Achievements, DisabledUnlockerIsSilent) {
    MakeUnlocker({25}, true);
    Reach(30, "level");
    EXPECT_FALSE(rt.log().Contains("acmName"));
    EXPECT_FALSE(rt.log().Contains("acm.scoreToUnlock"));
    EXPECT_TRUE(services().UnlockedAchievements().empty());
}

// The reversal works in place on the component's own list, so the order alternates: descending
// after the first enabling, ascending again after the second.
TEST_F(Achievements, EveryEnablingReversesTheList) {
    AchievementUnlocker* a = MakeUnlocker({10, 20, 30});
    EXPECT_EQ(Thresholds(*a), (std::vector<int>{30, 20, 10}));
    a->SetEnabled(false);
    Reach(40, "level");
    EXPECT_FALSE(rt.log().Contains("acmName")) << "a disabled component does not listen";
    a->SetEnabled(true);
    EXPECT_EQ(Thresholds(*a), (std::vector<int>{10, 20, 30}));

    // With an odd count the middle entry must keep its place: 3 stays at index 2 while the pairs
    // around it swap.
    std::vector<ScoreAchievement> odd = {{"", 1}, {"", 2}, {"", 3}, {"", 4}, {"", 5}};
    AchievementUnlocker::ReverseArray(odd);
    EXPECT_EQ(odd.front().scoreToUnlock, 5);
    EXPECT_EQ(odd[2].scoreToUnlock, 3);
    EXPECT_EQ(odd.back().scoreToUnlock, 1);
}

TEST_F(Achievements, ADuplicateListensUntilTheEndOfItsFrameAndThenGoes) {
    rt->scenes().Register("Level", [](engine::Runtime& r) {
        // A single entry reads the same in both directions, so the reversal has no effect on this
        // test.
        r.CreateObject("Achievements")->AddComponent<AchievementUnlocker>()->achievements = {{"", 25}};
    });
    rt->scenes().LoadNow("Level");
    AchievementUnlocker* first = AchievementUnlocker::Instance(rt.runtime());
    ASSERT_NE(first, nullptr);
    // Baseline with one unlocker alive. Comparing with it later shows that a duplicate's
    // subscription is gone, whatever the number is.
    const auto handlers = ScoreManager::ScoreUpdated.Of(rt.runtime()).Count();

    // The second unlocker is marked for destruction as soon as it is built, but removal waits for
    // the end of the frame, so one score change is logged twice until then.
    AchievementUnlocker* second = MakeUnlocker({25});
    EXPECT_EQ(AchievementUnlocker::Instance(rt.runtime()), first);
    EXPECT_TRUE(second->object()->destroying());
    Reach(30, "level");
    EXPECT_EQ(Lines(" acmName 25 LEVEL"), 2) << "both are subscribed within the frame";

    rt.Step();
    EXPECT_EQ(ScoreManager::ScoreUpdated.Of(rt.runtime()).Count(), handlers);
    EXPECT_EQ(rt->FindComponents<AchievementUnlocker>().size(), 1u);

    rt->scenes().Reload();
    rt.Step(2);  // the reloaded scene's duplicate is built at the end of one frame, gone after the next
    EXPECT_EQ(AchievementUnlocker::Instance(rt.runtime()), first) << "survives scene loads";
    EXPECT_EQ(ScoreManager::ScoreUpdated.Of(rt.runtime()).Count(), handlers);
}

}  // namespace
