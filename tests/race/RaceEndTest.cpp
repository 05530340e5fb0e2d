// The end of a race reaching its listeners: the screenshot, the score report, the interstitial
// advert (never during the race) and the rating request that is asked once, after the Nth race.
#include <gtest/gtest.h>

#include "engine/desktop/Desktop.h"
#include "engine/desktop/MessageBox.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DeploymentConfig.h"
#include "platform/GameServices.h"
#include "platform/PromotionAdvert.h"
#include "platform/RatingRequester.h"
#include "platform/ScreenshotSharer.h"
#include "platform/StoreAndSocial.h"
#include "race/RaceEndListeners.h"
#include "RaceFixture.h"

namespace {

using racetest::RaceOptions;
using racetest::RaceScene;
using Strings = std::vector<std::string>;

// Plain pointers to components that the scene owns; they are good only while the RaceScene lives.
struct Listened {
    race::RaceEndListeners* ends = nullptr;
    platform::PromotionAdvert* promotion = nullptr;
};

// Puts all the listeners on one object and links them to the scene's manager. The promotion is
// also the advert displayer's provider, so asking it whether it is showing tells whether the
// displayer put an advert up. The rating request keeps its own default count unless a test changes
// it.
Listened AddListeners(RaceScene& s) {
    Listened l;
    l.ends = s.tr.Create("RaceEndListeners")->AddComponent<race::RaceEndListeners>();
    l.ends->manager = s.gm;
    l.ends->screenshots = l.ends->object()->AddComponent<platform::ScreenshotSharer>();
    l.ends->adverts = l.ends->object()->AddComponent<platform::AdvertDisplayer>();
    l.promotion = l.ends->object()->AddComponent<platform::PromotionAdvert>();
    l.ends->adverts->provider = l.promotion;
    l.ends->rating = l.ends->object()->AddComponent<platform::RatingRequester>();
    return l;
}

TEST(RaceEnd, EveryListenerRunsAtGameOverAndTheAdvertNeverDuringTheRace) {
    for (const char* mode : {"Arcade", "TimeTrial"}) {
        // A new scene for each mode, so the listener list and the leaderboard start empty and the
        // single entry expected below comes from this race.
        RaceScene s(RaceOptions{mode, 1});
        const Listened l = AddListeners(s);
        s.tr.StepSeconds(6.0);  // countdown and racing
        EXPECT_FALSE(l.promotion->IsShowing()) << mode;
        EXPECT_TRUE(s.gm->endListeners().empty());
        // Ends the race by a direct call, so no car has to drive a lap.
        s.gm->RaceIsFinished();
        s.tr.StepSeconds(1.0);  // the congratulation page: still no advert
        EXPECT_FALSE(l.promotion->IsShowing()) << mode;
        // Together with the second before it, this makes 2.2 seconds after the finish. The advert
        // is still absent at 1.0 and must be up by 2.2.
        s.tr.StepSeconds(1.2);
        EXPECT_TRUE(l.promotion->IsShowing()) << mode;
        EXPECT_EQ(s.gm->endListeners(), (Strings{"screenshot", "score_report", "interstitial"})) << mode;
        engine::Runtime& rt = s.tr.runtime();
        const std::string board = race::RaceEndListeners::Board(rt.scenes().activeName());
        EXPECT_EQ(platform::GameServices::Of(rt).Leaderboard(board).size(), 1u) << mode;
    }
}

// The points are cars minus place plus one: of four cars, first place gets 4 and last gets 1.
// Place 0 is a case of its own, because the sum would otherwise give 5, more than the winner has.
TEST(RaceEnd, PlacePointsCountTheCarsBehind) {
    EXPECT_EQ(race::RaceEndListeners::PlacePoints(4, 1), 4);
    EXPECT_EQ(race::RaceEndListeners::PlacePoints(4, 4), 1);
    EXPECT_EQ(race::RaceEndListeners::PlacePoints(1, 1), 1);
    EXPECT_EQ(race::RaceEndListeners::PlacePoints(4, 0), 0);  // no place yet
}

TEST(RaceEnd, TheRatingRequestIsNotedOnlyOnTheRaceItIsDue) {
    RaceScene s(RaceOptions{"Arcade", 1});
    platform::DeploymentConfig config;
    config.store.rateUrl = "https://example.org/rate";  // a store page to rate on
    platform::DeploymentConfig::Use(s.tr.runtime(), config);
    const Listened l = AddListeners(s);
    // Makes the very first finished race the one on which the request is due.
    l.ends->rating->gamesBeforeAsking = 1;
    s.tr.Step();
    s.gm->RaceIsFinished();
    s.tr.StepSeconds(2.2);
    // Looking at the last entry also checks the order: the request is noted after the other
    // listeners.
    EXPECT_EQ(s.gm->endListeners().back(), "rating_request");
}

// A rating requester with its surroundings replaced: the alert is scripted, and store addresses
// are recorded instead of opened. The address hook captures this object, so a Rating must stay
// where it was built and not be copied or moved.
struct Rating {
    engine::testing::TestRuntime tr;
    platform::RatingRequester* rating = nullptr;
    engine::ScriptedMessageBox* box = nullptr;
    std::vector<std::string> opened;
    explicit Rating(std::string rateUrl = "https://example.org/rate") {
        tr.log().SetEcho(false);
        auto scripted = std::make_unique<engine::ScriptedMessageBox>();
        // The raw pointer is taken before ownership moves to the service; afterwards the
        // unique_ptr is empty and this is the tests' only way to the box.
        box = scripted.get();
        engine::MessageBoxService::Of(tr.runtime()).SetBox(std::move(scripted));
        platform::DeploymentConfig config;
        config.store.rateUrl = std::move(rateUrl);
        // Set before the requester is created, so the store page is already configured when it
        // comes to life.
        platform::DeploymentConfig::Use(tr.runtime(), config);
        engine::Desktop::Of(tr.runtime()).openAddress = [this](const std::string& a, std::string&) {
            opened.push_back(a);
            return true;
        };
        auto* o = tr.Create("Rating");
        rating = o->AddComponent<platform::RatingRequester>();
        o->AddComponent<platform::StoreAndSocial>();
    }
    // Which of `games` finished games showed the alert (1-based).
    std::vector<int> Asked(int games) {
        // Numbers count from 1 within this call only. The requester keeps its own count across
        // calls, so a second Asked(1) reports its game as 1 although more have been played.
        std::vector<int> asked;
        for (int g = 1; g <= games; ++g)
            if (rating->GameFinished()) asked.push_back(g);
        return asked;
    }
};

TEST(RatingRequester, AsksAfterTheNthGameAndNeverAgainOnceAnswered) {
    struct Case {
        std::vector<int> answers;  // scripted answers, in order
        std::vector<int> asked;    // games the alert showed after, of six
        int stored;                // what the settings keep
        int storeOpened;
    };
    // Answer 0 is yes and 1 is no. In both cases games 1 and 2 pass silently, game 3 asks, and
    // games 4 to 6 stay silent because an answer is stored; only yes opens the store page.
    const Case cases[] = {
        {{0}, {3}, platform::keys::kRatingAnsweredYes, 1},
        {{1}, {3}, platform::keys::kRatingAnsweredNo, 0},
    };
    for (const Case& c : cases) {
        Rating r;
        r.box->answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(r.Asked(6), c.asked);
        EXPECT_EQ(r.tr.settings().GetInt(platform::keys::kRatingRequest), c.stored);
        EXPECT_EQ(static_cast<int>(r.opened.size()), c.storeOpened);
        EXPECT_EQ(r.box->shown().size(), c.asked.size());
    }
}

TEST(RatingRequester, AnAlertClosedOrRefusedWithoutAnAnswerAsksAgainAfterTheNextGame) {
    Rating r;
    // Keeps the alert open until the test calls Answer, so it can be closed without a choice.
    r.box->holdAnswers = true;
    EXPECT_EQ(r.Asked(3), (std::vector<int>{3}));
    ASSERT_TRUE(r.box->Answer(-1));  // closed
    EXPECT_FALSE(r.rating->answered());
    r.box->refuse = true;  // the platform cannot show one now
    // Over the whole test, game 3 asks and is closed, game 4 is due but the box refuses, game 5
    // asks again and gets a no, and games 6 to 8 are silent. A refused alert doesn't use up the
    // request.
    EXPECT_EQ(r.Asked(1), std::vector<int>{});
    r.box->refuse = false;
    EXPECT_EQ(r.Asked(1), (std::vector<int>{1}));
    ASSERT_TRUE(r.box->Answer(1));
    EXPECT_EQ(r.Asked(3), std::vector<int>{});
    EXPECT_EQ(r.tr.settings().GetInt(platform::keys::kRatingRequest), platform::keys::kRatingAnsweredNo);
}

TEST(RatingRequester, WithoutAStorePageItNeverAsks) {
    for (const char* address : {"", "store:holeshot"}) {
        Rating r(address);
        // Six games go well past the third, on which a request would be due, so the silence can't
        // come from the count.
        EXPECT_EQ(r.Asked(6), std::vector<int>{}) << address;
        EXPECT_TRUE(r.box->shown().empty()) << address;
        EXPECT_FALSE(r.rating->answered()) << "asked once a store page is configured";
    }
}

TEST(RatingRequester, TheAnswerOutlivesTheComponent) {
    Rating r;
    r.rating->gamesBeforeAsking = 1;
    EXPECT_EQ(r.Asked(1), (std::vector<int>{1}));
    // A second requester on another object of the same runtime shares only the settings with the
    // first, so knowing the answer means it was read from there.
    auto* again = r.tr.Create("Again")->AddComponent<platform::RatingRequester>();
    again->gamesBeforeAsking = 1;
    EXPECT_TRUE(again->answered());
    EXPECT_FALSE(again->GameFinished());
}

}  // namespace

namespace {

// The interstitial over a page whose selected button Return would press.
TEST(PromotionAdvert, HoldsTheSelectionWhileItShowsAndGivesItBack) {
    engine::testing::TestRuntime tr;
    tr.log().SetEcho(false);
    engine::Runtime& rt = tr.runtime();
    engine::EventSystem& events = engine::EventSystem::Of(rt);
    engine::Canvas* canvas = engine::ui::CreateCanvas(rt, "Canvas");
    int pressedBeneath = 0;
    engine::Button* beneath = engine::ui::CreateButton(*canvas->object(), "Btn_Restart",
                                                       engine::ui::Placement::At({0.5f, 0.5f}, {0, 0}, {200, 60}), "Race again");
    auto* promotion = rt.CreateObject("Promotion")->AddComponent<platform::PromotionAdvert>();
    // Counts presses that reach the page beneath; it must stay at 0 to the end, even for the
    // Return that closes the advert.
    beneath->onClick.Add(promotion, [&pressedBeneath] { ++pressedBeneath; });
    engine::Button* close = engine::ui::CreateButton(*canvas->object(), "Btn_Close",
                                                     engine::ui::Placement::At({1.0f, 1.0f}, {-60, -40}, {100, 50}), "Close");
    close->onClick.Add(promotion, [promotion] { promotion->Close(); });
    promotion->closeButton = close;
    tr.Step(2);
    events.SetSelected(beneath->object());
    bool closed = false;
    ASSERT_TRUE(promotion->Show(platform::AdvertProvider::Kind::Interstitial, [&closed](auto) { closed = true; }));
    // Checked without a step in between: Show itself moves the selection to the close button.
    EXPECT_EQ(events.currentSelected(), close->object());
    // Takes the selection away while the advert is up. The advert needs one step to take it back,
    // hence the step before the next check.
    events.SetSelected(beneath->object());  // the results page opens beneath and selects its button
    tr.Step();
    EXPECT_EQ(events.currentSelected(), close->object()) << "the advert keeps the keys";
    // Return now goes to the close button, whose handler calls Close, but Close has no effect
    // until the countdown has run out.
    tr.Tap(engine::Key::Return);
    tr.Step(3);
    EXPECT_EQ(pressedBeneath, 0) << "Return never reaches the page under the advert";
    EXPECT_FALSE(closed) << "nor closes it before its countdown";
    tr.StepSeconds(promotion->interstitialSeconds);
    tr.Tap(engine::Key::Return);
    tr.Step(3);
    EXPECT_TRUE(closed);
    EXPECT_EQ(pressedBeneath, 0);
    EXPECT_EQ(events.currentSelected(), beneath->object()) << "the page gets its selection back";
}

}  // namespace
