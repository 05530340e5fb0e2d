// The score total: a running total under "WordsFound", keyed counters, their events, and the
// one instance that outlives scene loads.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "progress/ScoreManager.h"

using engine::testing::TestRuntime;
using progress::ScoreManager;

namespace {

class Score : public ::testing::Test {
protected:
    // The three events go into one list with a prefix each, so a test can check the order between
    // them as well as the values. The handlers are added before a manager exists.
    void SetUp() override {
        engine::Runtime& r = rt.runtime();
        ScoreManager::ScoreUpdatedOld.Of(r).Add(this, [this](int s) { events.push_back("old " + std::to_string(s)); });
        ScoreManager::ScoreUpdated.Of(r).Add(
            this, [this](int s, const std::string& k) { events.push_back("keyed " + std::to_string(s) + " " + k); });
        ScoreManager::HighscoreUpdated.Of(r).Add(this, [this](int s) { events.push_back("best " + std::to_string(s)); });
    }
    // A manager past its first frame (which resets it).
    ScoreManager* Start() {
        // A total that a test wants to find must be stored before this call, because the manager
        // reads it while starting. Clearing the list afterwards leaves just the events caused by
        // the test itself.
        auto* m = rt.Create("Managers")->AddComponent<ScoreManager>();
        rt.Step();
        events.clear();
        return m;
    }

    TestRuntime rt;
    std::vector<std::string> events;
};

TEST_F(Score, EventsStartWithOneHandlerThatDoesNothing) {
    // A separate runtime is needed because the fixture has already added its own handlers to the
    // other one. Handlers belong to one runtime, so the single handler counted here comes with the
    // event.
    TestRuntime fresh;
    EXPECT_EQ(ScoreManager::ScoreUpdated.Of(fresh.runtime()).Count(), 1u);
    EXPECT_EQ(ScoreManager::ScoreUpdatedOld.Of(fresh.runtime()).Count(), 1u);
    EXPECT_EQ(ScoreManager::HighscoreUpdated.Of(fresh.runtime()).Count(), 1u);
}

TEST_F(Score, FirstPointOnAFreshInstall) {
    ScoreManager* m = Start();
    EXPECT_EQ(m->HighScore(), 0);
    m->AddScore(1);
    EXPECT_EQ(m->Score(), 1);
    EXPECT_EQ(rt.settings().GetString("WordsFound"), "1");
    // The score event comes before the one for the new best, so a listener to the second can rely
    // on the score having been announced.
    EXPECT_EQ(events, (std::vector<std::string>{"old 1", "best 1"}));
    EXPECT_TRUE(m->HasNewHighScore());
}

// The sum starts from the stored total, not from the shown score: 7 + 1 = 8 although 0 was shown.
// After Reset the next addition gives 8 + 2 = 10 in the same way.
TEST_F(Score, TheScoreIsARunningTotalOverAllGames) {
    rt.settings().SetString("WordsFound", "7");
    ScoreManager* m = Start();
    EXPECT_EQ(m->Score(), 0) << "Reset shows 0 until the next point";
    EXPECT_EQ(m->HighScore(), 7);

    m->AddScore(1);
    EXPECT_EQ(m->Score(), 8);
    EXPECT_EQ(m->HighScore(), 8);
    EXPECT_EQ(rt.settings().GetString("WordsFound"), "8");
    // These log lines are compared word for word, so a change to their wording in the manager has
    // to be repeated here.
    EXPECT_TRUE(rt.log().Contains("Score Inside AddScore 7 1 7"));
    EXPECT_TRUE(rt.log().Contains("Score Inside UpdateHighScore 8 8 8"));
    EXPECT_TRUE(rt.log().Contains("8 Score 8"));

    m->Reset();
    m->AddScore(2);
    EXPECT_EQ(m->Score(), 10) << "a new game goes on from the stored total";
}

// Adding 0 to 8 still shows the total and raises the score event, but an equal total is not a new
// best, so the second event is missing.
TEST_F(Score, AddingNothingIsNoNewBest) {
    rt.settings().SetString("WordsFound", "8");
    ScoreManager* m = Start();
    m->AddScore(0);
    EXPECT_EQ(m->Score(), 8);
    EXPECT_FALSE(m->HasNewHighScore());
    EXPECT_EQ(events, (std::vector<std::string>{"old 8"}));
}

// Both the shown score and the best switch to the named counter: they read 1 although the unkeyed
// total is 3, and that total is left as stored. The keyed event replaces the unkeyed one, and a
// key never written reads as 0.
TEST_F(Score, KeyedAdditionWorksOnItsOwnCounter) {
    rt.settings().SetString("WordsFound", "3");
    ScoreManager* m = Start();
    m->AddScore(1, "TankDestroyedCount");
    EXPECT_EQ(m->Score(), 1);
    EXPECT_EQ(m->HighScore(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"keyed 1 TankDestroyedCount", "best 1"}));
    EXPECT_EQ(rt.settings().GetString("TankDestroyedCount"), "1");
    EXPECT_EQ(rt.settings().GetString("WordsFound"), "3");
    EXPECT_EQ(m->GetHighScore("TankDestroyedCount"), 1);
    EXPECT_EQ(m->GetHighScore("NeverWritten"), 0);
}

// The text is refused as a whole rather than read as 12. The next addition therefore counts from 0
// and overwrites it with 1, after the old text has been copied to a second key.
TEST_F(Score, DamagedStoredTextReadsAsZeroWithALogLine) {
    rt.settings().SetString("WordsFound", "12abc");
    ScoreManager* m = Start();
    EXPECT_EQ(m->HighScore(), 0);
    EXPECT_TRUE(rt.log().Contains("not a whole number"));
    m->AddScore(1);
    EXPECT_EQ(rt.settings().GetString("WordsFound"), "1");
    EXPECT_EQ(rt.settings().GetString("WordsFound.unreadable"), "12abc") << "the damaged text is kept, not lost";
}

TEST_F(Score, AHugeDamagedTotalIsLoggedOnceAndShort) {
    // 1 << 20 sevens and one x make the 1048577 bytes that the log line reports in place of the
    // full text.
    rt.settings().SetString("WordsFound", std::string(1 << 20, '7') + "x");
    ScoreManager* m = Start();
    // Together with the read at start this makes several reads of the same damaged value, which
    // must still give a single log line.
    for (int i = 0; i < 5; ++i) m->GetHighScore("WordsFound");
    std::size_t lines = 0, longest = 0;
    for (const auto& l : rt.log().Lines())
        if (l.text.find("not a whole number") != std::string::npos) ++lines, longest = std::max(longest, l.text.size());
    EXPECT_EQ(lines, 1u);
    EXPECT_LT(longest, 200u);
    EXPECT_TRUE(rt.log().Contains("(1048577 bytes)"));
}

TEST_F(Score, TotalsSaturateInsteadOfWrapping) {
    rt.settings().SetString("WordsFound", std::to_string(INT_MAX - 1));
    ScoreManager* m = Start();
    // INT_MAX - 1 + 5 does not fit in an int, and signed overflow is undefined in C++, so the sum
    // stops at INT_MAX.
    m->AddScore(5);
    EXPECT_EQ(m->Score(), INT_MAX);
}

TEST_F(Score, OneInstanceSurvivesSceneLoadsAndADuplicateGoesAtOnce) {
    rt->scenes().Register("A", [](engine::Runtime& r) { r.CreateObject("Managers")->AddComponent<ScoreManager>(); });
    rt->scenes().Register("B", [](engine::Runtime& r) { r.CreateObject("Managers")->AddComponent<ScoreManager>(); });
    rt->scenes().LoadNow("A");
    // The first frame resets the manager, so it has to pass before the 4 points are added;
    // otherwise the shown score would go back to 0.
    rt.Step();
    ScoreManager* first = ScoreManager::Instance(rt.runtime());
    ASSERT_NE(first, nullptr);
    first->AddScore(4);

    rt->scenes().Load("B");
    rt.Step();
    EXPECT_EQ(ScoreManager::Instance(rt.runtime()), first);
    EXPECT_EQ(rt->FindComponents<ScoreManager>().size(), 1u) << "the duplicate destroyed its object";
    // Both managers sit on objects of the same name, so the lookup finding the first one's object
    // confirms which of the two was kept.
    EXPECT_EQ(rt->Find("Managers"), first->object());
    EXPECT_EQ(first->Score(), 4);
    // 4 + 1 = 5 shows that the total and the handlers both came through the scene change.
    first->AddScore(1);
    EXPECT_EQ(events.back(), "best 5") << "listeners kept";
}

}  // namespace
