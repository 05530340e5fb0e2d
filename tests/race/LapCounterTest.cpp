/*
 * Checks how a race counts laps, ranks its cars, keeps its clock and ends. Most tests build a
 * LapRace, write lap and distance straight into the path followers, then either step the runtime
 * so the ranking is worked out again or send a car into the lap trigger so its lap is judged.
 * Order matters: progress is written before the crossing that reads it. Results are read from the
 * lap counter's arrays, the on-screen texts, the stored settings and the list of pages shown.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/core/Component.h"
#include "race/LeaderboardSystem.h"

using racetest::RaceOptions;
using racetest::RaceScene;

namespace {

TEST(RaceTexts, RaceAndLeaderboardTimeFormats) {
    // The race format leaves the minutes out below 60 s and does not pad them above: 59.9 gives
    // 59:900, 61.5 gives 1:01:500. The leaderboard formats further down keep two digits of
    // minutes, so 5 s reads 00:05:000.
    const std::pair<float, const char*> race[] = {{5.25f, "05:250"},    {59.9f, "59:900"},  {60.0f, "1:00:000"},
                                                  {61.5f, "1:01:500"},  {75.5f, "1:15:500"}, {600.0f, "10:00:000"},
                                                  {0.0f, "00:000"}};
    for (const auto& [t, text] : race) EXPECT_EQ(race::RaceTimeText(t), text) << t;
    EXPECT_EQ(race::LeaderboardTimeText(61.5f), "01:01:500");
    EXPECT_EQ(race::LeaderboardTimeText(5.0f), "00:05:000");
    // This variant takes whole milliseconds: 65251 is 1 minute, 5 seconds and 251 ms.
    EXPECT_EQ(race::LeaderboardTimeTextMs(65251), "01:05:251");
    EXPECT_EQ(race::LeaderboardTimeTextMs(605000), "10:05:000");
}

// A set-up race whose cars' progress the test writes itself (the path followers stand still).
struct LapRace : RaceScene {
    // Steps once before touching the cars, then switches off each path follower so that it cannot
    // overwrite what Progress writes. Slots without a car are skipped.
    explicit LapRace(RaceOptions o = {}) : RaceScene(o) {
        tr.Step();
        for (int n = 1; n <= 4; ++n)
            if (auto* vc = slot(n)) vc->object()->GetComponent<platform::PathFollower>()->SetEnabled(false);
    }
    platform::PathFollower* follower(int n) { return slot(n)->object()->GetComponent<platform::PathFollower>(); }
    // Only writes the values. The ranking picks them up on the next step, and a lap is judged only
    // when Cross is called.
    void Progress(int n, int lapOn, float distance) {
        follower(n)->iLapCounter = lapOn;
        follower(n)->progressDistance = distance;
    }
    // Hands the trigger entry straight to the lap counter, with no physics involved, so a car can
    // cross the line wherever it stands. Call Progress first, since the lap number is read at the
    // crossing.
    void Cross(int n) { engine::ComponentAccess::TriggerEntry(*lap, engine::Contact3D{slot(n)->object()}); }
    void Start() { gm->RaceStart(); }
};

TEST(LapCounter, GridOrderBeforeTheStartThenRankingWithATextRefreshPeriod) {
    LapRace r;
    r.tr.Step();
    EXPECT_EQ(r.txtP1->text, "4/4");
    EXPECT_EQ(r.txtP2->text, "3/4");
    EXPECT_EQ(r.txtTimer->text, "");

    for (int n = 1; n <= 4; ++n) r.Progress(n, 1, 10.0f * n);  // slot 4 leads, slot 1 last
    r.Start();
    r.tr.StepSeconds(0.25);
    // The index is the slot less one and the value is its place: slot 1, at distance 10, is
    // fourth, and slot 4, at 40, is first.
    EXPECT_EQ(r.lap->carPosition, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(r.txtP1->text, "4/4");

    // Laps outweigh distance: lap 2 at 5 beats lap 1 at 40.
    r.Progress(1, 2, 5.0f);  // player 1 a lap ahead of everyone
    r.tr.Step();
    EXPECT_EQ(r.lap->carPosition[0], 1) << "positions follow every frame";
    const std::string before = r.txtP1->text;
    int framesUntilText = 0;
    // The array changes at once but the text waits for its refresh, so the frames are counted
    // until it does. The cap of 30 makes a text that never changes fail the test rather than hang
    // it.
    while (r.txtP1->text == before && framesUntilText < 30) {
        r.tr.Step();
        ++framesUntilText;
    }
    EXPECT_EQ(r.txtP1->text, "1/4");
    EXPECT_LE(framesUntilText, 12) << "the text refreshes every 0.2 s";
    EXPECT_GT(r.lap->Timer, 0.0f);
    EXPECT_EQ(r.txtTimer->text, race::RaceTimeText(r.lap->Timer));
}

TEST(LapCounter, OnePlayerFinishStoresCurrentScoreAndEndsTheRace) {
    LapRace r;
    r.Start();
    r.tr.StepSeconds(1.0);
    // The counter holds the lap being driven, so 3 at the line means the last lap is only
    // starting. The finish comes at 4, once three laps are done.
    r.Progress(1, 3, 0.5f);
    r.Cross(1);
    EXPECT_EQ(r.txtP1Lap->text, "Lap 3/3");
    EXPECT_FALSE(r.lap->raceFinished[0]);

    r.Progress(1, 4, 0.5f);
    r.Cross(1);
    ASSERT_TRUE(r.lap->raceFinished[0]);
    EXPECT_EQ(r.txtP1Lap->text, "Lap 3/3") << "the lap text never shows a lap above the last";
    EXPECT_TRUE(r.slot(1)->raceIsFinished);
    const float time = r.lap->carTime[0];
    EXPECT_NEAR(time, r.lap->Timer, 1e-6f);
    // The score is stored as whole milliseconds, rounded to the nearest: 1.0167 s would be kept as
    // 1017.
    EXPECT_EQ(r.tr.settings().GetInt("CurrentScore"), static_cast<int>(std::lround(time * 1000.0)));
    EXPECT_EQ(r.pagesShown.back(), 10);

    const int position = r.lap->carPosition[0];
    // The clock runs on for a second before the second crossing, so a finishing time written again
    // would be clearly larger and show up below.
    r.tr.StepSeconds(1.0);
    r.Progress(1, 5, 0.5f);
    r.Cross(1);
    EXPECT_FLOAT_EQ(r.lap->carTime[0], time) << "crossing again changes nothing";
    EXPECT_EQ(r.lap->carPosition[0], position);

    r.Progress(3, 4, 1.0f);
    r.Cross(3);
    EXPECT_TRUE(r.lap->raceFinished[2]) << "computer cars still get their times";
    EXPECT_GT(r.lap->carTime[2], time);
}

TEST(LapCounter, CarsStillRacingRankBehindEveryFinishedCar) {
    LapRace r;
    r.Start();
    r.tr.StepSeconds(0.5);
    // All on lap 3, with slot 1 at 40, slot 2 at 30, slot 3 at 20 and slot 4 at 10.
    for (int n = 1; n <= 4; ++n) r.Progress(n, 3, 10.0f * (5 - n));
    r.tr.Step();
    r.Progress(1, 4, 1.0f);
    r.Cross(1);
    r.tr.Step();
    r.Progress(2, 4, 1.0f);
    r.Cross(2);
    // Both stop just past the line; slot 4's lap has already risen before it reaches the line.
    r.Progress(4, 4, 30.0f);
    r.tr.StepSeconds(0.3);
    // By lap and distance alone slot 4, on lap 4 at 30, would beat both finishers, who stand at 1.
    // It still ranks third because it has not crossed the line, ahead of slot 3 on lap 3.
    EXPECT_EQ(r.lap->carPosition, (std::vector<int>{1, 2, 4, 3}));
}

TEST(LapCounter, TwoPlayersEndTheRaceWhenBothHaveFinished) {
    LapRace r(RaceOptions{"Arcade", 2});
    ASSERT_FALSE(r.lap->player2IsManageByCPU);
    r.Start();
    r.tr.StepSeconds(0.5);
    r.Progress(1, 4, 0.0f);
    r.Cross(1);
    EXPECT_TRUE(r.lap->raceFinished[0]);
    // With two players no score is stored, neither at the first finish nor at the second. The last
    // page shown stays 5 until the second player finishes, which brings page 10.
    EXPECT_FALSE(r.tr.settings().HasKey("CurrentScore"));
    r.tr.StepSeconds(0.5);
    EXPECT_EQ(r.pagesShown.back(), 5);
    r.Progress(2, 4, 0.0f);
    r.Cross(2);
    EXPECT_EQ(r.pagesShown.back(), 10);
    EXPECT_FALSE(r.tr.settings().HasKey("CurrentScore"));
}

TEST(LapCounter, TimeTrialEndsAtPlayerOnesFinish) {
    LapRace r(RaceOptions{"TimeTrial", 1});
    EXPECT_TRUE(r.lap->player2IsManageByCPU);
    r.Start();
    r.tr.StepSeconds(2.0);
    r.Progress(1, 4, 0.0f);
    r.Cross(1);
    // Two seconds of racing is 2000 ms; the margin of 20 ms is a little over one frame at 60
    // frames a second.
    EXPECT_NEAR(r.tr.settings().GetInt("CurrentScore"), 2000, 20);
    EXPECT_EQ(r.pagesShown.back(), 10);
}

TEST(LapCounter, SwitchedOffCountsNoLapsAndNeverEnds) {
    // Uses RaceScene directly because LapRace already steps in its constructor, and the flag has
    // to be cleared before the first step.
    RaceScene s;
    s.inventory->b_LapCounter = false;
    s.tr.Step();
    for (int n = 1; n <= 4; ++n) s.slot(n)->object()->GetComponent<platform::PathFollower>()->SetEnabled(false);
    s.txtP1Lap->text = "unchanged";
    auto* f = s.slot(1)->object()->GetComponent<platform::PathFollower>();
    // The same lap number that ends the race in the tests above, so the crossing would count if
    // counting were on.
    f->iLapCounter = 4;
    engine::ComponentAccess::TriggerEntry(*s.lap, engine::Contact3D{s.slot(1)->object()});
    EXPECT_FALSE(s.lap->raceFinished[0]);
    EXPECT_EQ(s.txtP1Lap->text, "unchanged");
}

TEST(LapCounter, PauseFreezesClockAndRanking) {
    LapRace r;
    for (int n = 1; n <= 4; ++n) r.Progress(n, 1, 10.0f * n);
    r.Start();
    r.tr.StepSeconds(0.5);
    ASSERT_EQ(r.lap->carPosition[0], 4);
    // Pause is a toggle: this call stops the race and the next one resumes it.
    r.lap->Pause();
    const float clock = r.lap->Timer;
    // Written while paused: lap 3 would put slot 1 first at once if the ranking still ran. After
    // the race resumes, a single step is enough for it to take the lead.
    r.Progress(1, 3, 0.0f);
    r.tr.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(r.lap->Timer, clock);
    EXPECT_NE(r.lap->carPosition[0], 1);
    r.lap->Pause();
    r.tr.Step();
    EXPECT_GT(r.lap->Timer, clock);
    EXPECT_EQ(r.lap->carPosition[0], 1);
}

}  // namespace
