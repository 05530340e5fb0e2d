// The race menu scene as built for the game: the way from the first page to a loading track,
// the page after a race, and the start-up page's hand-over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "controls/RemappingMenu.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutAudit.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/MenuPageManager.h"
#include "race/LeaderboardSystem.h"
#include "race/MainMenu.h"
#include "race/RivalPaint.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/CarCatalog.h"

namespace {

using engine::Key;

// Fixture for the registered game scenes, driven by keys and pads as a player would. Its helpers
// read the menu through object names, so renaming an object in the scene breaks these tests even
// if the menu still works.
struct MenuScene : ::testing::Test {
    engine::testing::TestRuntime t;
    void SetUp() override { scenes::RegisterAll(t.runtime()); }
    int page() {
        auto* o = t->Find("MenuManager");
        auto* m = o ? o->GetComponent<platform::MenuPageManager>() : nullptr;
        // -99 is no page of the menu, so a scene without the manager fails a page check with a
        // telling number and does not crash on a null pointer.
        return m ? m->currentPage() : -99;
    }
    std::string selected() {
        auto* s = engine::EventSystem::Of(t.runtime()).currentSelected();
        return s ? s->name() : "";
    }
    // Return presses whatever is selected. The three frames after it let the page change and the
    // new selection settle before the next check or key.
    void Submit() {
        t.Tap(Key::Return);
        t.Step(3);
    }
    // From a first start with keys: Play solo, Arcade, Choose a track.
    void OpenSoloArcadeTracks() {
        t->scenes().LoadNow("RaceMenu");
        t.Step(2);
        // Three presses are enough because each page opens with the wanted button selected:
        // Btn_Solo on page 0, Btn_Arcade on page 1 and Btn_ChooseTrack on page 3, which leads to
        // page 2, the tracks.
        for (int i = 0; i < 3; ++i) Submit();
    }
};

TEST_F(MenuScene, StartupWaitsTwoSecondsLowersTheRaceFlagAndOpensTheMenuOnPageZero) {
    t.settings().SetInt("WeAreOnTrack", 1);
    t->scenes().LoadNow("Startup");
    // The two steps bracket the wait: at 1.9 s the start-up scene is still there, at 2.1 s the
    // menu has taken over.
    t.StepSeconds(1.9);
    EXPECT_EQ(t->scenes().activeName(), "Startup");
    t.StepSeconds(0.2);
    EXPECT_EQ(t->scenes().activeName(), "RaceMenu");
    EXPECT_EQ(t.settings().GetInt("WeAreOnTrack", -1), 0);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(selected(), "Btn_Solo");
    // A null result from Find counts as "not shown" in these tests, as it does for the lock and
    // the Play button further down.
    EXPECT_FALSE(t->Find("Leaderboard")) << "arcade furniture without a chosen mode";
}

TEST_F(MenuScene, AfterARaceTheMenuOpensOnTheTrackPageOnce) {
    t.settings().SetInt("WeAreOnTrack", 1);
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(selected(), "Btn_Play");
    // The flag is not written again before this second load. Page 0 therefore shows that the first
    // opening used the flag up.
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    EXPECT_EQ(page(), 0);
}

TEST_F(MenuScene, BackFromATimeTrialTheTrackPageShowsItsBoardWithTheNewTimeMarked) {
    t->scenes().LoadNow("RaceMenu");  // the first start writes the boards
    t.Step(2);
    auto* list = t->Find("ScrollMenu_Manager")->GetComponent<race::MainMenu>();
    // The board's key is the track's scene name with "_Lead" added, taken from the list itself so
    // the test does not depend on which track is first.
    const std::string board = list->SceneName[list->CurrentScene] + "_Lead";
    // From here to the raised flag, the settings imitate a finished time trial. The record added
    // to the board has the same name and score as the last run, so the page has a row to mark.
    t.settings().SetString("Which_GameMode", "TimeTrial");
    t.settings().SetString("LastTimeTrialPlayer", "NEW");
    t.settings().SetInt("CurrentScore", 1000);
    t.settings().SetString(board, t.settings().GetString(board) + race::BoardRecord("NEW", 1000));
    t.settings().SetInt("WeAreOnTrack", 1);
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    ASSERT_EQ(page(), 2);
    auto* names = t->Find("LeaderboardSystem")->GetComponent<race::LeaderboardSystem>()->txt_OnLeaderboard_Name.get();
    ASSERT_NE(names, nullptr);
    // rfind with position 0 tests for a prefix: the new record was appended at the end of the
    // stored board, yet its name must be shown on the first line.
    EXPECT_EQ(names->text.rfind("<color=#FFD24AFF>NEW\n", 0), 0u) << names->text;
    // The opening colour tag is 17 characters and "NEW" another 3, so a search from 20 starts just
    // behind the marked name and finds the colour again if a second row has it.
    EXPECT_EQ(names->text.find("FFD24A", 20), std::string::npos) << "only the new time stands out";
}

TEST_F(MenuScene, TheCarPageNamesEachCarWithItsFiguresAndNoRivalWearsThePlayersColour) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    // Solo, then Arcade: two presses from the home page to the cars.
    Submit();
    Submit();
    ASSERT_EQ(page(), 3);
    // Cards are numbered from 1 and the stored players from 0, so the card in slot 3 belongs to
    // Player_2_Car.
    auto card = [&](int slot) { return t->Find("Page_Cars")->transform()->Find("Slot_" + std::to_string(slot) + "/Figures"); };
    auto name = [&](int slot) { return card(slot)->Find("Txt_CarName")->object()->GetComponent<engine::Text>()->text; };
    // The fill's extra width is the length of the bar, which stands for the figure's value.
    auto bar = [&](int slot, const char* figure) {
        return card(slot)->Find(std::string("Bar_") + figure + "/Fill")->object()->GetComponent<engine::LayoutRect>()->extraSize.x;
    };
    // Looks a car's body colour up by the name on its card. An unknown name is reported as a
    // failure and gives black, so the loop below can go on and name the other cars too.
    auto paint = [&](const std::string& car) {
        for (const auto& slot : scenes::CarCatalog::Of(t.runtime()).slots)
            for (const auto& c : slot)
                if (c.name == car) return c.look.body;
        ADD_FAILURE() << car << " is not in the catalog";
        return engine::Color::Black();
    };
    const std::string first = name(1);
    EXPECT_EQ(first, t.settings().GetString("Player_0_Car")) << "the card names the car on the podium";
    const float speed = bar(1, "Speed");
    EXPECT_GT(speed, 0.0f);
    // Step player 1 through every car: the card follows, and no computer car is ever the same colour.
    for (int step = 0; step < 4; ++step) {
        t.Tap(Key::RightArrow);
        t.Step(3);
        EXPECT_EQ(name(1), t.settings().GetString("Player_0_Car"));
        // The computer cars are read again after each step, since the player's new car may force
        // one of them to change.
        for (int slot = 2; slot <= 4; ++slot) EXPECT_EQ(name(slot), t.settings().GetString("Player_" + std::to_string(slot - 1) + "_Car"));
        for (int slot = 2; slot <= 4; ++slot)
            EXPECT_GE(race::PaintDistance(paint(name(1)), paint(name(slot))), race::kSamePaint) << name(1) << " and " << name(slot);
    }
    EXPECT_EQ(name(1), first) << "four steps come back to the first car";
    EXPECT_FLOAT_EQ(bar(1, "Speed"), speed);
}

TEST_F(MenuScene, KeysAloneLeadFromSoloToALoadingTrack) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    // The way by keys is page 0, 1, 3, 2 and then 10: page numbers name pages and do not give the
    // order in which they are visited.
    Submit();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(selected(), "Btn_Arcade");
    Submit();
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(t.settings().GetString("Which_GameMode"), "Arcade");
    EXPECT_EQ(t.settings().GetInt("HowManyPlayers"), 1);
    t.Tap(Key::RightArrow);
    t.Step(3);
    // One press to the right from the first car, index 0, stores index 1.
    EXPECT_EQ(t.settings().GetInt("Player_0_CarLastSelection"), 1);
    EXPECT_EQ(selected(), "Btn_ChooseTrack") << "left and right step cars, not the selection";
    Submit();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(selected(), "Btn_Play");
    // Taken before the press, so the printed time includes the whole of the loading. It is
    // information for the reader and no check depends on it.
    const auto play = std::chrono::steady_clock::now();
    Submit();
    EXPECT_EQ(page(), 10);
    EXPECT_EQ(t->Find("Txt_Track")->GetComponent<engine::Text>()->text, "Meadow Ring") << "the card names the track";
    auto* text = t->Find("LoadingText")->GetComponent<engine::Text>();
    // Reached through the loading bar, because the bars on the car page also have a child named
    // "Fill".
    auto* fill = t->Find("LoadingBar")->transform()->Find("Fill")->object()->GetComponent<engine::LayoutRect>();
    EXPECT_EQ(text->text.rfind("Loading ", 0), 0u);
    // The track is prepared on a worker thread while the menu goes on: wait in real time.
    // How far the worker got before the first frame depends on the machine; the count only climbs.
    int shown = -1;
    ASSERT_TRUE(t.StepUntil(
        [&] {
            // Test frames can run much faster than real time, so a short sleep in each round gives
            // the worker a chance to finish before the limit of 20000 is used up.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // This has to come before the text is read: once the track is active, text and fill
            // belonged to a scene that has been left and must not be touched.
            if (t->scenes().activeName() != "RaceMenu") return true;
            // "Loading " is 8 characters long, so the number starts at index 8; "Loading 42" gives
            // 42.
            const int now = std::stoi(text->text.substr(8));
            EXPECT_GE(now, shown) << "the count never goes back";
            shown = now;
            // A full bar is 360 units wide, 3.6 for each percent: at 50 it should be 180. The
            // tolerance of 2 is a little over half a percent and allows for the text's rounding.
            EXPECT_NEAR(fill->extraSize.x, 3.6f * shown, 2.0f) << "the bar shows what the text says";
            return false;
        },
        20000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - play).count();
    std::printf("Play to the track's first frame: %.3f s\n", seconds);
    // shown starts at -1, so this also proves that the menu showed at least one count before the
    // track took over.
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 100);
    EXPECT_EQ(t->scenes().activeName(), "Meadow_Ring") << "the first track of data/tracks/index.json";
}

}  // namespace

namespace {
TEST_F(MenuScene, ArrowsMoveTheFocusDownTheHomePage) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    // The key is held for six frames, where most tests tap it, and is released before the focus is
    // checked.
    t.Press(Key::DownArrow);
    t.Step(6);
    t.Release(Key::DownArrow);
    t.Step(3);
    EXPECT_EQ(selected(), "Btn_Multi");
}
}  // namespace

namespace {
// The Return that presses "Controls" must not also start a capture on the row it selects.
TEST_F(MenuScene, TheReturnThatOpensTheControlsPageStartsNoCapture) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    auto& events = engine::EventSystem::Of(t.runtime());
    // The button is selected directly, so this test does not depend on the order of the arrows on
    // the home page.
    events.SetSelected(t->Find("Btn_Settings"));
    Submit();
    events.SetSelected(t->Find("Btn_Controls"));
    Submit();
    auto* menu = t->Find("InputMenu")->GetComponent<controls::RemappingMenu>();
    ASSERT_NE(menu, nullptr);
    auto* first = events.currentSelected();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->name().find("J1"), std::string::npos) << first->name();
    EXPECT_FALSE(menu->b_WaitForInputs);
    // The flag alone would not reveal a row that looks as if it were waiting, so the texts under
    // it are checked as well.
    for (auto* text : first->FindAllInTree<engine::Text>()) EXPECT_NE(text->text, "press key");
    Submit();
    EXPECT_TRUE(menu->b_WaitForInputs) << "a second Return on the row starts its capture";
}
}  // namespace

namespace {
TEST_F(MenuScene, TheSettingsPageIsOneColumnForArrowsIncludingTheSoundToggle) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_Settings"));
    Submit();
    ASSERT_EQ(selected(), "Slider_Volume");
    for (const char* next : {"Mute", "DynamicResolution", "Btn_Developer", "Btn_Controls", "Btn_Back"}) {
        t.Tap(Key::DownArrow);
        t.Step(2);
        EXPECT_EQ(selected(), next);
    }
    // The way up mirrors the way down. The last name appears twice because Up on the top entry
    // stays there and does not wrap round to Btn_Back.
    for (const char* next :
         {"Btn_Controls", "Btn_Developer", "DynamicResolution", "Mute", "Slider_Volume", "Slider_Volume"}) {
        t.Tap(Key::UpArrow);
        t.Step(2);
        EXPECT_EQ(selected(), next);
    }
}
}  // namespace

namespace {
// The rewarded advert on a locked track: its countdown speaks of the track, its end unlocks
// the track, shows "Unlocked!" for a moment and then hands the focus to Play.
TEST_F(MenuScene, WatchingTheAdvertOnALockedTrackUnlocksItAndFocusesPlay) {
    OpenSoloArcadeTracks();
    ASSERT_EQ(page(), 2);
    // Btn_NextScene steps from the first track to the second, which is the locked one.
    engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_NextScene"));
    Submit();
    ASSERT_NE(t.settings().GetString("Canyon_Climb_Lock"), "Unlocked") << "the second track starts locked";
    ASSERT_TRUE(t->Find("ButtonLock"));
    engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_Unlock"));
    Submit();
    // One second in, the advert is still running, so its countdown can be read.
    t.StepSeconds(1.0);
    EXPECT_EQ(t->Find("Countdown")->GetComponent<engine::Text>()->text.rfind("Track unlocked in ", 0), 0u);
    // The badge is awaited, not timed, so the test does not need to know the advert's length; 1200
    // limits the wait.
    ASSERT_TRUE(t.StepUntil([&] { return t->Find("Badge_Unlocked") != nullptr; }, 1200));
    EXPECT_EQ(t.settings().GetString("Canyon_Climb_Lock"), "Unlocked");
    EXPECT_FALSE(t->Find("ButtonLock")) << "the lock is hidden";
    EXPECT_FALSE(t->Find("Btn_Play")) << "Play waits behind the \"Unlocked!\" moment";
    // Long enough for the badge to go away again, after which Play appears and takes the focus.
    t.StepSeconds(1.2);
    EXPECT_FALSE(t->Find("Badge_Unlocked"));
    EXPECT_EQ(selected(), "Btn_Play");
}
}  // namespace

namespace {
// Two players get no time trial: Arcade takes the middle of the card and the page says what the
// mode is; one player again gets both tiles back.
TEST_F(MenuScene, TheTwoPlayerModePageCentresArcadeUnderItsOwnSubtitle) {
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    const auto centreX = [&](const char* name) {
        return t->Find(name)->GetComponent<engine::LayoutRect>()->screenRect().center().x;
    };
    const auto subtitle = [&] { return t->Find("Subtitle")->GetComponent<engine::Text>()->text; };
    struct Case {
        const char* home;
        bool trial;
        const char* subtitle;
    } cases[] = {{"Btn_Multi", false, "Two players, split screen"},
                 {"Btn_Solo", true, "Race three rivals, or chase the clock alone."},
                 {"Btn_Multi", false, "Two players, split screen"}};
    for (const Case& c : cases) {
        engine::EventSystem::Of(t.runtime()).SetSelected(t->Find(c.home));
        Submit();
        ASSERT_EQ(page(), 1) << c.home;
        EXPECT_EQ(t->Find("Btn_TimeTrial") != nullptr, c.trial) << c.home;
        EXPECT_EQ(subtitle(), c.subtitle);
        // The back button's centre serves as the middle of the card: Arcade must be within 1 pixel
        // of it when alone, and more than 100 pixels to its left when Time trial is beside it.
        const float card = t->Find("Btn_Back")->GetComponent<engine::LayoutRect>()->screenRect().center().x;
        if (c.trial) EXPECT_LT(centreX("Btn_Arcade"), card - 100.0f) << "Arcade on the left beside Time trial";
        else EXPECT_NEAR(centreX("Btn_Arcade"), card, 1.0f) << "Arcade alone in the middle";
        // The home buttons used by the next case are on page 0, so each round goes back there.
        engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_Back"));
        Submit();
        ASSERT_EQ(page(), 0);
    }
}

// Left/Right browse the tracks as they step cars on the car page, whatever is selected; the
// page's buttons are reached up and down. On a locked track the unlock button stands in for Play.
TEST_F(MenuScene, LeftAndRightBrowseTheTracksAndTheUnlockButtonStandsInForPlay) {
    OpenSoloArcadeTracks();
    ASSERT_EQ(page(), 2);
    auto* list = t->Find("ScrollMenu_Manager")->GetComponent<race::MainMenu>();
    const auto tap = [&](Key key) {
        t.Tap(key);
        t.Step(2);
    };
    const auto live = [&](const char* name) { return t->Find(name) != nullptr; };
    ASSERT_EQ(list->CurrentScene, 0);
    EXPECT_EQ(selected(), "Btn_Play");
    tap(Key::RightArrow);
    EXPECT_EQ(list->CurrentScene, 1);
    EXPECT_FALSE(live("Btn_Play")) << "no Play on a locked track";
    EXPECT_TRUE(live("Btn_Unlock"));
    EXPECT_EQ(selected(), "Btn_Unlock") << "the focus goes with Play to its stand-in";
    tap(Key::LeftArrow);
    EXPECT_EQ(list->CurrentScene, 0);
    EXPECT_EQ(selected(), "Btn_Play");
    tap(Key::DownArrow);
    EXPECT_EQ(selected(), "Btn_BackFromTracks");
    // With the back button selected, browsing changes the track and nothing else. The focus moves
    // with the track just when the selected button is the one being replaced, Play or Unlock.
    tap(Key::RightArrow);
    EXPECT_EQ(list->CurrentScene, 1);
    EXPECT_EQ(selected(), "Btn_BackFromTracks") << "browsing leaves the selection where it is";
    // Up from the back button leads to Unlock here, because track 1 is locked and Play is not
    // shown.
    tap(Key::UpArrow);
    EXPECT_EQ(selected(), "Btn_Unlock");
    tap(Key::LeftArrow);
    EXPECT_EQ(selected(), "Btn_Play");
    EXPECT_EQ(list->CurrentScene, 0);
}

// On a first start the pad bindings are written while the menu opens; the pad's Validate button
// works at once, with no second start needed.
TEST_F(MenuScene, APadDrivesTheMenuFromTheFirstStart) {
    // The pad is connected before the scene loads, so the menu already finds it while it opens.
    t.script().Connect(t.frame(), "Pad");
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    t.Tap(Key::Joystick1Button16);  // the default pad Validate
    t.Step(3);
    EXPECT_EQ(page(), 1) << "Play solo was pressed";
    t.Axis(1, 7, 1.0f);  // d-pad right: to "Time trial"
    t.Step();
    // The axis goes back to 0 so the push counts as one step and is not still held when Validate
    // is pressed.
    t.Axis(1, 7, 0.0f);
    t.Step();
    t.Tap(Key::Joystick1Button16);
    t.Step(3);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(t.settings().GetString("Which_GameMode"), "TimeTrial");
}
}  // namespace

namespace {
// A tall window shows the podiums in two rows, one camera a half, each card under its own car;
// a wide one shows the row again.
TEST_F(MenuScene, ATallCarPageHasTwoRowsWithEachCardUnderItsCar) {
    // The window is made tall before the scene loads, so the page is laid out in two rows from its
    // first frame. Each half is 640 pixels high.
    t.runtime().display() = engine::Display{720, 1280};
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    Submit();
    Submit();
    ASSERT_EQ(page(), 3);
    t.StepSeconds(1.0);  // the page's slide in is over
    auto* upper = t->Find("Main Camera")->GetComponent<engine::Camera>();
    auto* lower = t->Find("Lower Camera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(lower->object()->liveInTree());
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        // Slots 1 and 2 are in the upper half and 3 and 4 in the lower one, so each car has to be
        // projected by the camera that draws its half.
        engine::Camera* cam = slot <= 2 ? upper : lower;
        const engine::vec3 car = cam->WorldToPixel(t->Find("J" + std::to_string(slot))->transform()->position());
        const engine::UiRect card = t->Find("Slot_" + std::to_string(slot))->GetComponent<engine::LayoutRect>()->screenRect();
        EXPECT_NEAR((card.min.x + card.max.x) * 0.5f, car.x, 1.0f) << "under its car";
        // Pixel y grows upwards here, which is why the upper half starts at 640. A card's top edge
        // below the car's point means the card is under the car.
        EXPECT_LT(card.max.y, car.y);
        const float halfBottom = slot <= 2 ? 640.0f : 0.0f;
        EXPECT_GT(card.min.y, halfBottom) << "inside its own half";
        EXPECT_GT(car.y, halfBottom);
        EXPECT_LT(car.y, halfBottom + 640.0f);
    }
    // Checks the whole tall page as well: each finding of the layout audit becomes a failure with
    // its own description.
    for (const auto& f : engine::AuditLayout(t.runtime())) ADD_FAILURE() << f.Describe();

    // The window changes while the page is open, so the scene has to rearrange itself without
    // being loaded again.
    t.runtime().display() = engine::Display{1280, 720};
    t.Step(2);
    EXPECT_FALSE(lower->object()->liveInTree()) << "one camera for the row";
    // A height of 1 means the remaining camera covers the full window again, not one half.
    EXPECT_EQ(upper->rect.height, 1.0f);
    EXPECT_LT(t->Find("J1")->transform()->position().x, t->Find("J4")->transform()->position().x);
    EXPECT_EQ(t->Find("J4")->transform()->position().y, 0.0f);
}
}  // namespace
