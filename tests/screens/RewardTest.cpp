// The reward animation, the daily reward and the rewarded advert for coins.
#include <gtest/gtest.h>

#include <climits>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace screens_test {
namespace {

// Records what the reward animation shows, frame by frame.
struct Watch {
    std::vector<std::string> counted;  // rewardText values, each once, in order
    double creditedAt = -1.0;          // game time of the first balance change
    // Counts the events, not the coins: a reward of nothing still raises one.
    int creditCount = 0;
    // Taken from the balance before and after, so it does not rely on what the events report.
    int credited = 0;
};

// Starts a reward and steps the game for the given game time, sampling the text before every step.
// The first entry is therefore what the text held before the count began, and a value that stays
// for several frames is entered once.
Watch RunReward(ScreensScene& s, int amount, double seconds) {
    Watch w;
    auto& r = s.reward();
    const int startCoins = s.coins().Coins();
    // The watch's address is the owner key. The listener writes into this local by reference, so
    // it is removed before the function returns.
    progress::CoinManager::CoinsUpdated.Of(s.rt.runtime()).Add(&w, [&](int) {
        ++w.creditCount;
        if (w.creditedAt < 0) w.creditedAt = s.rt->time().time;
    });
    const double start = s.rt->time().time;
    s.ui().ShowRewardUI(amount);
    while (s.rt->time().time - start < seconds) {
        const std::string& t = r.rewardText->text;
        if (w.counted.empty() || w.counted.back() != t) w.counted.push_back(t);
        s.rt.Step();
    }
    progress::CoinManager::CoinsUpdated.Of(s.rt.runtime()).RemoveOwner(&w);
    w.credited = s.coins().Coins() - startCoins;
    // Turns the game time into seconds since the reward began; -1 stays as the sign that no credit
    // came.
    if (w.creditedAt >= 0) w.creditedAt -= start;
    return w;
}

// Follows one reward from the shaking box to the end, checking what is visible at both ends, the
// number of sounds and the total length.
TEST(RewardAnimation, CountsUpWithTicksCreditsOnceAndTakesItsTime) {
    ScreensScene s;
    s.Start();
    auto& r = s.reward();
    const int sounds = s.sound().soundsPlayed();
    double endedAt = -1.0;
    const double start = s.rt->time().time;
    s.ui().ShowRewardUI(3);
    EXPECT_TRUE(s.ui().rewardUI->live());
    EXPECT_TRUE(r.isRewarding());
    EXPECT_TRUE(r.animatedGiftBox->live());
    EXPECT_FALSE(r.reward->live());
    EXPECT_FALSE(r.congratsText->live());
    while (r.isRewarding() && s.rt->time().time - start < 10.0) s.rt.Step();
    // The wait above gives up after 10 game seconds, so an animation that never ends fails the
    // upper bound below instead of hanging the test.
    endedAt = s.rt->time().time - start;

    // The waits add up to 2.0 + 0.15 + 0.09 + 0.2 + 3.0 = 5.44 s for three coins, at 0.03 s a
    // coin. The upper bound leaves 0.3 s for waits that end on a frame boundary.
    EXPECT_GE(endedAt, 2.0 + 0.15 + 0.03 * 3 + 0.2 + 3.0);
    EXPECT_LT(endedAt, 2.0 + 0.15 + 0.03 * 3 + 0.2 + 3.0 + 0.3) << "every wait lasts about its time";
    EXPECT_EQ(r.rewardText->text, "3");
    EXPECT_EQ(s.coins().Coins(), 3);
    EXPECT_EQ(s.sound().soundsPlayed() - sounds, 4) << "three ticks and the rewarded sound";
    EXPECT_FALSE(r.animatedGiftBox->live()) << "the box burst";
    EXPECT_TRUE(r.reward->live());
    EXPECT_TRUE(r.congratsText->live());
    EXPECT_TRUE(r.sunburst->live());
    EXPECT_TRUE(s.ui().rewardUI->live()) << "the panel stays open until closed";
}

TEST(RewardAnimation, CountsEachCoinAndCreditsAfterTheCount) {
    ScreensScene s;
    s.Start();
    // A marker that the count cannot produce: finding it first and "1" right after shows that the
    // text is untouched until the count and never passes through "0".
    s.reward().rewardText->text = "before";
    const Watch w = RunReward(s, 3, 6.0);
    EXPECT_EQ(w.counted, (std::vector<std::string>{"before", "1", "2", "3"}));
    EXPECT_EQ(w.creditCount, 1);
    EXPECT_EQ(w.credited, 3);
    // The count of three is over after 2.24 s at the earliest, and the credit must not come before
    // that.
    EXPECT_GE(w.creditedAt, 2.0 + 0.15 + 0.03 * 3);
}

TEST(RewardAnimation, ARewardOfNothingShakesBurstsAndCreditsZeroWithoutATick) {
    ScreensScene s;
    s.Start();
    s.reward().rewardText->text = "12";
    const int sounds = s.sound().soundsPlayed();
    const Watch w = RunReward(s, 0, 6.0);
    EXPECT_EQ(w.counted, std::vector<std::string>{"12"}) << "the text keeps what it showed";
    EXPECT_EQ(w.creditCount, 1) << "AddCoins(0) is still called";
    EXPECT_EQ(w.credited, 0);
    EXPECT_EQ(s.sound().soundsPlayed() - sounds, 1) << "only the rewarded sound";
    EXPECT_FALSE(s.reward().isRewarding());
}

// The second amount is dropped, not queued: 5 coins are paid, never 45. Close works again once the
// animation has ended.
TEST(RewardAnimation, ASecondRewardAndCloseAreRefusedWhileItRuns) {
    ScreensScene s;
    s.Start();
    auto& ui = s.ui();
    ui.ShowRewardUI(5);
    s.rt.StepSeconds(0.5);
    ui.ShowRewardUI(40);
    ui.HideRewardUI();
    EXPECT_TRUE(ui.rewardUI->live()) << "Close is refused while rewarding";
    EXPECT_FALSE(s.reward().closeButton->live()) << "and its button is out of sight";
    s.rt.StepSeconds(6.0);
    EXPECT_EQ(s.coins().Coins(), 5) << "only the first amount";
    EXPECT_EQ(s.reward().rewardText->text, "5");
    EXPECT_TRUE(s.reward().closeButton->live());
    ui.HideRewardUI();
    EXPECT_FALSE(ui.rewardUI->live());
}

TEST(RewardAnimation, APanelLeftMidAnimationStillCreditsItsCoinsOnce) {
    ScreensScene s;
    s.Start();
    s.ui().ShowRewardUI(25);
    // One second is still within the first 2 s wait, so no coin has been counted or credited when
    // the panel goes.
    s.rt.StepSeconds(1.0);
    s.ui().rewardUI->SetLive(false);  // the scene goes away under it
    EXPECT_EQ(s.coins().Coins(), 25);
    EXPECT_FALSE(s.reward().isRewarding());
    // A second reward shows both that the panel can be used again and that the first is not paid
    // twice: 25 + 10 = 35.
    s.ui().ShowRewardUI(10);
    s.rt.StepSeconds(6.0);
    EXPECT_EQ(s.coins().Coins(), 35);
}

TEST(RewardAnimation, CoinsPromisedWhenTheCoinManagerIsGoneGoToTheStoredBalance) {
    ScreensScene s;
    s.Start();
    // Nothing has been stored yet, so the balance starts from this value and the promised 10 make
    // it 110.
    s.coins().initialCoins = 100;
    s.ui().ShowRewardUI(10);
    s.rt.StepSeconds(1.0);
    // The manager has to go before the panel: hiding the panel pays out what is owed, and here
    // that must work without a manager.
    s.rt->DestroyNow(s.coins().object());  // the game closing under the animation
    s.ui().rewardUI->SetLive(false);
    EXPECT_EQ(s.rt->settings().GetInt(progress::CoinManager::PPK_COINS), 110);
    // 110 are already stored, so adding INT_MAX would exceed the range of int; the sum stops at
    // the maximum.
    progress::CoinManager::AddToStored(s.rt->settings(), INT_MAX, 0);
    EXPECT_EQ(s.rt->settings().GetInt(progress::CoinManager::PPK_COINS), INT_MAX) << "saturates, never wraps";
}

TEST(DailyReward, RoundsTheDrawDownToAMultipleOfFive) {
    struct Case {
        int min, max, expected;
    };
    // Equal limits fix the draw: 37 becomes 35, 40 stays, and 4 becomes 0, a reward of nothing.
    // From 10 to 12 every possible draw gives 10.
    const Case cases[] = {{37, 37, 35}, {40, 40, 40}, {4, 4, 0}, {10, 12, 10}};
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            // The round gives the seed, so each range is tried with seeds 1, 2 and 3.
            ScreensScene s(static_cast<std::uint64_t>(round + 1));
            s.Start();
            auto& daily = s.daily();
            daily.clock = [] { return std::int64_t{1'700'000'000}; };
            daily.minRewardValue = c.min;
            daily.maxRewardValue = c.max;
            s.ui().GrabDailyReward();
            s.rt.StepSeconds(6.0);
            EXPECT_EQ(s.coins().Coins(), c.expected) << c.min << ".." << c.max;
        }
    }
}

// The screens on a clock the test sets.
struct DailyClock {
    // Tests unpack this struct as [s, now], so the number and order of its members matter.
    ScreensScene s;
    std::int64_t now = 1'700'000'000;
    DailyClock() {
        s.Start();
        // The clock reads now through this object, so a test moves time by changing the member.
        // The object must stay where it is, as a copy's clock would still read the first one.
        s.daily().clock = [this] { return now; };
    }
};

TEST(DailyReward, AFirstStartHasOneWaitingAndTakingItRestartsTheInterval) {
    DailyClock c;
    auto& s = c.s;  // not a structured binding: the lambda below captures it (Clang 14)
    auto& now = c.now;
    auto& daily = s.daily();
    EXPECT_TRUE(daily.IsRewardDue()) << "a first start has one waiting";
    EXPECT_DOUBLE_EQ(daily.intervalSeconds, 6.0 * 3600.0);

    s.ui().GrabDailyReward();
    EXPECT_FALSE(daily.IsRewardDue());
    // What is stored is the time the next reward falls due, as decimal text, and it is written
    // when the reward is taken, before the animation ends.
    EXPECT_EQ(s.rt->settings().GetString(platform::DailyRewardController::NEXT_REWARD_TIME_KEY),
              std::to_string(now + 6 * 3600));
    ASSERT_TRUE(s.rt.StepUntil([&] { return !s.reward().isRewarding(); }));
    EXPECT_GT(s.coins().Coins(), 0);
}

TEST(DailyReward, ARewardNotYetDueCountsDownAndGrabbingItShowsNothing) {
    DailyClock c;
    auto& [s, now] = c;
    auto& daily = s.daily();
    daily.RestartInterval();
    const int coins = s.coins().Coins();

    // One second short of the interval, the last moment at which the reward is not yet due.
    now += 6 * 3600 - 1;
    s.rt.StepSeconds(0.3);  // the faces refresh a few times a second
    EXPECT_FALSE(daily.IsRewardDue());
    EXPECT_EQ(daily.SecondsUntilReward(), 1);
    EXPECT_EQ(daily.waitingText->text, "Next gift in 0:00:01");
    EXPECT_FALSE(daily.readyFace->live());
    s.ui().GrabDailyReward();
    EXPECT_FALSE(s.ui().rewardUI->live()) << "nothing is shown";
    s.rt.StepSeconds(6.0);
    EXPECT_EQ(s.coins().Coins(), coins);

    // Now the clock equals the stored time exactly, and that already counts as due.
    now += 1;
    s.rt.StepSeconds(0.3);
    EXPECT_TRUE(daily.IsRewardDue());
    EXPECT_TRUE(daily.readyFace->live());
    EXPECT_FALSE(daily.waitingFace->live());
}

TEST(DailyReward, AClockSetBackOrADamagedTimeNeverLocksTheRewardAway) {
    DailyClock c;
    auto& [s, now] = c;
    auto& daily = s.daily();
    daily.RestartInterval();
    now -= 30 * 24 * 3600;  // a month back
    // With the clock a month back the stored time lies 30 days and 6 hours ahead; the wait is cut
    // to one interval, 21600 s.
    EXPECT_EQ(daily.SecondsUntilReward(), 6 * 3600) << "at most one interval";
    s.rt->settings().SetString(platform::DailyRewardController::NEXT_REWARD_TIME_KEY, "soon");
    EXPECT_TRUE(daily.IsRewardDue());
    EXPECT_TRUE(s.rt.log().Contains("is not a number"));
}

TEST(DailyReward, HostileStoredTimesAreDueAndAHugeOneIsLoggedOnceAndShort) {
    DailyClock c;
    auto& [s, now] = c;
    auto& daily = s.daily();
    // The two ends of the 64-bit range. The lowest lies in the past and leaves no wait, though
    // subtracting the clock from it would overflow; the highest is cut to one interval.
    for (const std::string stored : {"-9223372036854775808", "9223372036854775807"}) {
        s.rt->settings().SetString(platform::DailyRewardController::NEXT_REWARD_TIME_KEY, stored);
        EXPECT_EQ(daily.SecondsUntilReward(), stored[0] == '-' ? 0 : 6 * 3600) << stored;
    }
    // Over a million digits and a letter: not a number, and far too long to be logged whole. Three
    // seconds make the faces read it many times, yet one line of under 200 characters may appear.
    s.rt->settings().SetString(platform::DailyRewardController::NEXT_REWARD_TIME_KEY, std::string(1 << 20, '1') + "x");
    s.rt.StepSeconds(3.0);  // the faces look at the time a few times a second
    std::size_t lines = 0;
    for (const auto& l : s.rt.log().Lines())
        if (l.text.find("is not a number") != std::string::npos) {
            ++lines;
            EXPECT_LT(l.text.size(), 200u);
        }
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(daily.IsRewardDue());
}

TEST(DailyReward, WaitsWhileAnotherRewardIsBeingCountedSoNoneIsLost) {
    ScreensScene s;
    s.Start();
    auto& daily = s.daily();
    daily.clock = [] { return std::int64_t{1'700'000'000}; };
    // Equal limits and a multiple of five make the draw exactly 20, so the final 25 can only be
    // both rewards, 5 and 20.
    daily.minRewardValue = daily.maxRewardValue = 20;
    s.ui().ShowRewardUI(5);
    s.ui().GrabDailyReward();
    // A grab during another reward must not restart the interval, or these coins would be gone for
    // six hours.
    EXPECT_TRUE(daily.IsRewardDue()) << "still due: it was not taken";
    s.rt.StepSeconds(6.0);
    s.ui().GrabDailyReward();
    s.rt.StepSeconds(6.0);
    EXPECT_EQ(s.coins().Coins(), 25);
}

TEST(RewardedAdvert, ARewardedAdvertSkippedHalfWayEarnsNothing) {
    ScreensScene s;
    s.Start();
    auto& promo = s.component<platform::PromotionAdvert>();
    s.ui().WatchRewardedAdForCoins();
    ASSERT_TRUE(promo.IsShowing());
    EXPECT_TRUE(promo.overlay->live());
    EXPECT_EQ(promo.countdownText->text, "Your coins in 5");
    s.rt.StepSeconds(2.5);
    // Half of the 5 s has passed; the 2.5 s left are rounded up to 3.
    EXPECT_EQ(promo.countdownText->text, "Your coins in 3");
    promo.Close();
    EXPECT_FALSE(promo.overlay->live());
    // Longer than the whole advert, so a countdown still running after Close would have paid by
    // now.
    s.rt.StepSeconds(6.0);
    EXPECT_EQ(s.coins().Coins(), 0);
    EXPECT_FALSE(s.ui().rewardUI->live()) << "and no reward panel";
}

TEST(RewardedAdvert, WatchedToTheEndAfterASkipItCreditsOnceAndItsHandlerRemovesItself) {
    ScreensScene s;
    s.Start();
    auto& ads = s.ads();
    auto& promo = s.component<platform::PromotionAdvert>();
    // The event may have other listeners, so the test compares with the count it found.
    const std::size_t listeners = ads.rewardedAdCompleted.Count();
    s.ui().WatchRewardedAdForCoins();
    s.rt.StepSeconds(1.0);
    promo.Close();
    s.ui().WatchRewardedAdForCoins();
    // The handler of the skipped advert is still attached; adding another would pay twice for one
    // viewing.
    EXPECT_EQ(ads.rewardedAdCompleted.Count(), listeners + 1) << "attached once, however often skipped";
    s.rt.StepSeconds(promo.rewardedSeconds + 0.1);
    EXPECT_FALSE(promo.IsShowing()) << "the promotion closes itself at its end";
    EXPECT_EQ(ads.rewardedAdCompleted.Count(), listeners) << "the handler removed itself";
    EXPECT_TRUE(s.ui().rewardUI->live());
    // Just past the end of the count, whose length depends on the number of coins. The further 4 s
    // then show that nothing more is paid.
    s.rt.StepSeconds(2.0 + 0.15 + 0.03 * ads.rewardedAdCoins + 0.3);
    EXPECT_EQ(s.coins().Coins(), ads.rewardedAdCoins);
    s.rt.StepSeconds(4.0);
    EXPECT_EQ(s.coins().Coins(), ads.rewardedAdCoins);
    EXPECT_EQ(ads.rewardedCompleted(), 1);
}

TEST(RewardedAdvert, AnInterstitialClosesOnlyAfterItsCountdown) {
    ScreensScene s;
    s.Start();
    auto& promo = s.component<platform::PromotionAdvert>();
    int closed = 0;
    ASSERT_TRUE(s.ads().ShowInterstitialAd([&] { ++closed; }));
    // Refused while the interstitial is up, and it must leave that advert as it was: the countdown
    // checked next is still the interstitial's.
    EXPECT_FALSE(s.ads().ShowRewardedAd()) << "one advert at a time";
    EXPECT_EQ(promo.countdownText->text, "Close in 3");
    EXPECT_FALSE(promo.closeButton->interactable);
    // Called directly, past the disabled button: Close itself must refuse while the countdown
    // runs.
    promo.Close();
    EXPECT_TRUE(promo.IsShowing());
    s.rt.StepSeconds(3.1);
    EXPECT_TRUE(promo.closeButton->interactable);
    EXPECT_TRUE(promo.IsShowing()) << "an interstitial waits for the player";
    promo.Close();
    EXPECT_FALSE(promo.IsShowing());
    // The callback ran for the close that worked and not for the refused one.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(s.ads().rewardedCompleted(), 0);
}

}  // namespace
}  // namespace screens_test
