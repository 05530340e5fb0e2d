// The achievements players earn: the catalog read from data/achievements.json (and what a
// damaged one loses), progress reported to the game services, added up by the score manager
// beside the shown score, and unlocked by the unlocker under the game services' key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "platform/GameServices.h"
#include "platform/StoredKeys.h"
#include "progress/AchievementCatalog.h"
#include "progress/AchievementUnlocker.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"

namespace {

using engine::testing::TestRuntime;
using progress::AchievementCatalog;
using progress::ScoreManager;

// Reads the game's real data file, so an edit to that file can fail this test even when the code
// is unchanged.
TEST(AchievementCatalog, TheGamesFileHasCountersFromTheFirstGameOnAndNamesInTheUnlockersForm) {
    engine::Log log;
    log.SetEcho(false);
    const AchievementCatalog c = AchievementCatalog::Load(AchievementCatalog::DefaultPath(), log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // These counters are reported to by key from game code; one missing from the file would have
    // no achievements to unlock.
    for (const char* key : {platform::keys::kHolesSunk, platform::keys::kHolesInOneGame, platform::keys::kGamesPlayed,
                            platform::keys::kCoinsCollected, platform::keys::kRacesFinished, platform::keys::kRacesWon})
        EXPECT_NE(c.Find(key), nullptr) << key;
    // A name is the threshold followed by the counter's name, so 10 gives 10 HOLES SUNK. The
    // instruction has its own wording for 1 and puts the number into the text for larger values.
    const progress::ProgressCounter& holes = *c.Find(platform::keys::kHolesSunk);
    EXPECT_EQ(holes.thresholds.front(), 1) << "the first hole already earns one";
    EXPECT_EQ(holes.AchievementName(10), "10 HOLES SUNK");
    EXPECT_EQ(holes.HowToEarn(1), "Sink your first hole");
    EXPECT_EQ(holes.HowToEarn(25), "Sink 25 holes");
    // Thresholds have to ascend, so the last one is the highest.
    EXPECT_LE(c.Find(platform::keys::kGamesPlayed)->thresholds.back(), 100) << "the last one within a hundred games";
}

TEST(AchievementCatalog, ADamagedCounterIsLeftOutWithWhereAndTheRestIsKept) {
    // The entry is the JSON text placed first in the counters list, and the message is a part of
    // the log line it must cause.
    struct Case {
        const char* entry;
        const char* message;
    };
    // The entries are raw strings, so the \n in one name reaches the JSON parser as an escape and
    // becomes a real line break there. A threshold of 0 is refused with the same message as a
    // falling list, so thresholds have to start above zero.
    const Case cases[] = {
        {R"({"name": "X", "how": "x", "thresholds": [1]})", "counters[0].key is missing"},
        {R"({"key": "k", "name": "", "how": "x", "thresholds": [1]})", "counters[0].name must be a non-empty string"},
        {R"({"key": "k", "name": "X", "how": "x", "thresholds": [5, 3]})", "counters[0].thresholds must ascend"},
        {R"({"key": "k", "name": "X", "how": "x", "thresholds": [0]})", "counters[0].thresholds must ascend"},
        {R"({"key": "k", "name": "X", "how": "x", "thresholds": []})", "counters[0].thresholds must be a non-empty"},
        {R"({"key": "k", "name": "X\nY", "how": "x", "thresholds": [1]})", "counters[0].name must be one line"},
        {R"({"key": "good", "name": "X", "how": "x", "thresholds": [1]})", "counters[1].key \"good\" is used twice"},
        {R"(7)", "counters[0] is not an object"},
    };
    for (const Case& k : cases) {
        engine::Log log;
        log.SetEcho(false);
        // A valid counter with the key good follows the damaged one. In the duplicate case the
        // tested entry is itself valid and comes first, so the second one is refused, which is why
        // that message names counters[1].
        const std::string text = std::string(R"({"counters": [)") + k.entry +
                                 R"(, {"key": "good", "name": "GOOD", "how": "Do {n}", "thresholds": [2, 4]}]})";
        const AchievementCatalog c = AchievementCatalog::Parse(text, "test.json", log);
        EXPECT_TRUE(log.Contains(k.message)) << k.entry;
        ASSERT_NE(c.Find("good"), nullptr) << k.entry;
        // One counter is left in every case, the duplicate included: there the earlier entry with
        // that key stays.
        EXPECT_EQ(c.counters.size(), 1u) << k.entry;
    }
    engine::Log log;
    log.SetEcho(false);
    // Text that cannot be parsed gives an empty catalog and a log line that starts with the source
    // name passed in, so callers get an object either way.
    EXPECT_TRUE(AchievementCatalog::Parse("{not json", "bad.json", log).counters.empty());
    EXPECT_TRUE(log.Contains("bad.json: not a JSON object"));
}

class Progress : public ::testing::Test {
protected:
    // Builds the score manager and the unlocker, then runs one frame so that their start-up is
    // over before a test adds anything. The score manager resets itself in its first frame.
    Progress() {
        rt.log().SetEcho(false);
        score = rt.Create("Score")->AddComponent<ScoreManager>();
        unlocker = rt.Create("Unlocker")->AddComponent<progress::AchievementUnlocker>();
        // Fills the unlocker's list from its fixed table for the score. The names stay empty here
        // and just the thresholds are given.
        for (int t : progress::AchievementUnlocker::Thresholds("score")) unlocker->achievements.push_back({"", t});
        rt.Step();
        // Records the names announced for new unlocks, to be compared with the stored list.
        services().achievementUnlocked.Add(this, [this](const std::string& name) { banners.push_back(name); });
    }
    platform::GameServices& services() { return platform::GameServices::Of(rt.runtime()); }
    std::vector<std::string> Stored() { return services().UnlockedAchievements(); }

    TestRuntime rt;
    ScoreManager* score = nullptr;
    progress::AchievementUnlocker* unlocker = nullptr;
    std::vector<std::string> banners;
};

TEST_F(Progress, ReportedProgressIsCountedBesideTheShownScoreAndUnlocksUnderTheServicesKey) {
    // Gives the shown score and the best a value other than zero first, so a counter leaking into
    // either of them would be noticed.
    score->AddScore(4);
    const int shown = score->Score(), best = score->HighScore();
    // Takes the count so far, so that warnings from the setup do not matter to the final check.
    const auto warnings = rt.log().Count(engine::LogLevel::Warning);
    // Without an amount, a report adds 1. That brings the counter to 1, which is the first
    // threshold.
    services().ReportProgress(platform::keys::kHolesSunk);
    EXPECT_EQ(score->Score(), shown) << "a progress counter is not the score";
    EXPECT_EQ(score->HighScore(), best);
    EXPECT_EQ(rt.settings().GetString(platform::keys::kHolesSunk), "1");
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 HOLES SUNK"});
    EXPECT_NE(rt.settings().GetString(platform::keys::kAchievements).find("1 HOLES SUNK"), std::string::npos);
    // Nine more reports bring the counter to 10. The totals from 2 to 9 lie between two thresholds
    // and unlock nothing new.
    for (int i = 0; i < 9; ++i) services().ReportProgress(platform::keys::kHolesSunk);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1 HOLES SUNK", "10 HOLES SUNK"}));
    EXPECT_EQ(banners, Stored()) << "each new unlock is announced once";
    EXPECT_EQ(rt.log().Count(engine::LogLevel::Warning), warnings) << "progress is counted without warnings";
}

// Going from 0 to 120 in one addition passes 50 and 100 together, and both are unlocked, the lower
// first. The counter follows coins gained rather than the balance, so it stays at 120 after 100
// are spent.
TEST_F(Progress, AnAdditionPassingTwoThresholdsUnlocksBothAndCoinsGainedCount) {
    auto* coins = rt.Create("Coins")->AddComponent<progress::CoinManager>();
    rt.Step();
    coins->AddCoins(120);
    coins->RemoveCoins(100);  // spending counts nothing
    EXPECT_EQ(rt.settings().GetString(platform::keys::kCoinsCollected), "120");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"50 COINS COLLECTED", "100 COINS COLLECTED"}));
}

TEST_F(Progress, WithoutAScoreManagerNothingIsCountedAndTheFixedTablesKeepTheirOwnList) {
    // With its object not live, the score manager cannot take the report. The count is lost with a
    // log line; it is not made up for when the manager comes back.
    score->object()->SetLive(false);
    services().ReportProgress(platform::keys::kGamesPlayed);
    EXPECT_TRUE(rt.settings().GetString(platform::keys::kGamesPlayed).empty());
    EXPECT_TRUE(rt.log().Contains("no score manager keeps the progress"));
    score->object()->SetLive(true);
    // The key score uses the list filled in the constructor, not the catalog. One jump to 50000
    // stores a single achievement, named from the number and the key in capitals.
    score->AddScore(50000, "score");
    EXPECT_EQ(Stored(), std::vector<std::string>{"50000 SCORE"});
}

}  // namespace
