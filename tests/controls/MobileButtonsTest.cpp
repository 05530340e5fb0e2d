/*
 * Drives the on-screen buttons with simulated pointer events and reads the result from the flags
 * on the player's driver. A car reaches its button group during a frame step, and the buttons then
 * pass presses to that group's driver, so each scene is stepped before presses are expected to
 * work. The later tests cover who shows the group: a helper that restores it after a pause, and a
 * switch that reacts to fingers, keys, pad buttons and open pages. Hiding a group also has to
 * release what its buttons held.
 */
#include <gtest/gtest.h>

#include "controls/InitMobileInputs.h"
#include "controls/MobileButtons.h"
#include "controls/MobileInitAfterPause.h"
#include "controls/TouchDriving.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/RaceLinks.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"

namespace {

// The values index the buttons array and number the objects "Btn0" to "Btn4", so they have to run
// from 0 without gaps.
enum Action { Left, Right, Accelerate, Brake, Respawn };

// "Canvas_MobileButtons" with one button per action and player 1's car (its player driver takes
// the presses).
struct ButtonScene {
    engine::testing::TestRuntime tr;
    controls::InitMobileInputs* group = nullptr;
    controls::MobileButtons* buttons[5] = {};
    platform::PlayerDriver* driver = nullptr;
    platform::VehicleController* car = nullptr;

    // Builds the group first because the buttons are parented to it. No car is added here, so a
    // test can also send events while there is none.
    ButtonScene() {
        tr.log().SetEcho(false);
        tr.Build("Canvas_MobileButtons", [&](engine::SceneObject& o) { group = o.AddComponent<controls::InitMobileInputs>(); });
        for (int a = 0; a < 5; ++a)
            tr.Build("Btn" + std::to_string(a), [&](engine::SceneObject& o) {
                o.transform()->SetParent(group->transform());
                auto* b = o.AddComponent<controls::MobileButtons>();
                b->grpInputs = group;
                // Comparing with the loop index sets exactly one of the five flags on each button.
                b->btn_Left = a == Left;
                b->btn_Right = a == Right;
                b->btn_Accelerate = a == Accelerate;
                b->btn_Break = a == Brake;
                b->btn_Respawn = a == Respawn;
                buttons[a] = b;
            });
    }
    // The driver and car pointers follow the most recent call, so a second car would replace the
    // first in this fixture.
    void AddCar(int player = 1) {
        tr.Build("Car" + std::to_string(player), [&](engine::SceneObject& o) {
            o.SetTag("Car");
            driver = o.AddComponent<platform::PlayerDriver>();
            car = o.AddComponent<platform::VehicleController>();
            car->playerNumber = player;
        });
    }
    // Calls the button's registered entries directly, without hit testing, so layout plays no
    // part. The scene must have been stepped first, since the buttons add their entries as they
    // start.
    void Send(Action a, engine::PointerEventType type) {
        buttons[a]->object()->GetComponent<engine::PointerEntries>()->Invoke(type, engine::PointerEventData{});
    }
    void Down(Action a) { Send(a, engine::PointerEventType::Down); }
    void Up(Action a) { Send(a, engine::PointerEventType::Up); }
};

TEST(MobileButtons, PressesAndReleasesFollowTheStateTable) {
    ButtonScene s;
    s.AddCar();
    s.tr.Step();  // the car hands itself to the group as its driver refreshes the bindings
    ASSERT_EQ(s.group->driver(), s.driver);
    // A second Down entry would make one press run its action twice.
    ASSERT_EQ(s.buttons[Left]->object()->GetComponent<engine::PointerEntries>()->Count(engine::PointerEventType::Down), 1u);

    platform::PlayerDriver& d = *s.driver;
    s.Down(Left);
    // The later steering press wins: pressing right also clears left. Releasing left after that
    // must touch the left flag alone.
    s.Down(Right);
    EXPECT_TRUE(d.b_btn_Right);
    EXPECT_FALSE(d.b_btn_Left);
    s.Up(Left);
    EXPECT_TRUE(d.b_btn_Right) << "releasing left leaves right held";
    s.Up(Right);
    EXPECT_FALSE(d.b_btn_Right);

    s.Down(Accelerate);
    // Unlike steering, the brake does not cancel the accelerator, so both flags are on here.
    s.Down(Brake);
    EXPECT_TRUE(d.b_btn_Acce);
    EXPECT_TRUE(d.b_btn_Break);
    s.Up(Brake);
    EXPECT_FALSE(d.b_btn_Acce) << "releasing the brake lets go of both until accelerate is pressed again";
    EXPECT_FALSE(d.b_btn_Break);
    s.Down(Accelerate);
    EXPECT_TRUE(d.b_btn_Acce);
    s.Down(Brake);
    // In the other order the accelerator does clear the brake, so the last press before a release
    // decides which of the two is still held.
    s.Down(Accelerate);
    EXPECT_FALSE(d.b_btn_Break);
    s.Up(Accelerate);
    EXPECT_FALSE(d.b_btn_Acce);
}

TEST(MobileButtons, RespawnIsRefusedDuringTheCountdownAndItsReleaseCallsNothing) {
    ButtonScene s;
    s.AddCar();
    s.tr.Step();
    s.car->b_CountdownActivate = true;
    s.Down(Respawn);
    // The step gives a respawn that starts a frame late the chance to show before the check.
    s.tr.Step();
    EXPECT_FALSE(s.car->b_CarIsRespawning());
    s.Up(Respawn);
    s.tr.Step();
    EXPECT_FALSE(s.car->b_CarIsRespawning());
    // The same press works once the countdown flag is off, so the earlier refusal came from the
    // countdown and not from a button that was not connected.
    s.car->b_CountdownActivate = false;
    s.Down(Respawn);
    s.tr.Step();
    EXPECT_TRUE(s.car->b_CarIsRespawning());
}

TEST(MobileButtons, EventsBeforeAnyCarDoNothingAndTheNextOneFindsIt) {
    ButtonScene s;
    s.tr.Step();
    // A button without a driver ignores the event but does not give up: it looks again at the next
    // one, which is why the same button works below.
    s.Down(Accelerate);  // no car yet
    EXPECT_EQ(s.buttons[Accelerate]->driver(), nullptr);
    s.AddCar();
    s.tr.Step();
    s.Down(Accelerate);
    EXPECT_EQ(s.buttons[Accelerate]->driver(), s.driver);
    EXPECT_TRUE(s.driver->b_btn_Acce);
}

TEST(MobileInitAfterPause, ShowsTheGroupAgainOnlyIfItWasShownAtTheStart) {
    for (bool shownAtStart : {true, false}) {
        ButtonScene s;
        controls::MobileInitAfterPause* restore = nullptr;
        s.tr.Build("Restore", [&](engine::SceneObject& o) {
            restore = o.AddComponent<controls::MobileInitAfterPause>();
            restore->MobileInputCanvas = s.group->object();
        });
        // The visibility is set before the first step because the helper records it when it
        // starts. Whatever hides the group later does not change that record.
        s.group->object()->SetLive(shownAtStart);
        s.tr.Step();
        s.group->object()->SetLive(false);  // the pause page hides it
        restore->ActivateMobileInput();
        EXPECT_EQ(s.group->object()->live(), shownAtStart);
    }
    engine::testing::TestRuntime tr;
    auto* lone = tr.Create("Restore")->AddComponent<controls::MobileInitAfterPause>();
    tr.Step();
    lone->ActivateMobileInput();  // no group: nothing to do
    EXPECT_FALSE(lone->b_MobileInputActivated);
}

// The race with its touch switch: two button groups (players 1 and 2, each in an area), the
// race page and a pause page over it.
struct TouchRace {
    engine::testing::TestRuntime tr;
    controls::TouchDriving* touch = nullptr;
    controls::InitMobileInputs* group[2] = {};
    engine::LayoutRect* area[2] = {};
    platform::PlayerDriver* driver[2] = {};
    engine::SceneObject* racePage = nullptr;
    engine::SceneObject* pausePage = nullptr;

    // Cars numbered above people get a computer driver, which is how the switch tells that their
    // buttons are not needed. Both groups start hidden, so a test that sees one knows that a touch
    // brought it up.
    explicit TouchRace(int people) {
        tr.log().SetEcho(false);
        racePage = tr.Create("Page_Race");
        pausePage = tr.Create("Page_Pause");
        pausePage->SetLive(false);
        for (int p = 0; p < 2; ++p) {
            tr.Build("Group" + std::to_string(p), [&](engine::SceneObject& o) {
                group[p] = o.AddComponent<controls::InitMobileInputs>();
                group[p]->playerNumber = p + 1;
            });
            tr.Build("Area", [&](engine::SceneObject& o) {
                o.transform()->SetParent(group[p]->transform());
                area[p] = o.AddComponent<engine::LayoutRect>();
            });
            group[p]->object()->SetLive(false);
            tr.Build("Car" + std::to_string(p), [&](engine::SceneObject& o) {
                driver[p] = o.AddComponent<platform::PlayerDriver>();
                o.AddComponent<platform::VehicleController>()->playerNumber = p + 1;
                if (p >= people) o.AddComponent<platform::ComputerDriver>();
            });
        }
        tr.Build("TouchDriving", [&](engine::SceneObject& o) {
            touch = o.AddComponent<controls::TouchDriving>();
            // Each group is paired with the area that is resized when one or two people play.
            touch->groups = {{group[0], area[0]}, {group[1], area[1]}};
            touch->racePage = racePage;
            touch->pagesOver = {pausePage};
        });
        tr.Step();
    }
    // Reuses one finger id at one position, so a test has to lift it before it can press again.
    // The step makes the switch see the event before this returns.
    void Finger(bool down) {
        tr.script().Finger(tr.frame(), 0, {100, 100}, down);
        tr.Step();
    }
    bool shown(int p) const { return group[p]->object()->live(); }
};

TEST(TouchDriving, AFingerShowsTheButtonsAndAKeyOrPadPressHidesThem) {
    TouchRace r(1);
    EXPECT_FALSE(r.shown(0));
    EXPECT_FALSE(r.touch->everShown());
    r.tr.Tap(engine::Key::Mouse0);  // a mouse click is no touch, and no key either
    r.tr.Step(2);
    EXPECT_FALSE(r.shown(0));
    r.Finger(true);
    EXPECT_TRUE(r.shown(0));
    EXPECT_FALSE(r.shown(1)) << "a computer drives player 2's car";
    EXPECT_EQ(r.area[0]->anchorMin, engine::vec2(0, 0));
    // A lone player's buttons span the full width: the anchors are fractions of the parent, from
    // (0, 0) to (1, 1).
    EXPECT_EQ(r.area[0]->anchorMax, engine::vec2(1, 1));
    r.Finger(false);
    EXPECT_TRUE(r.shown(0)) << "lifting the finger keeps the buttons";

    // These presses go straight to the driver and no release is ever sent. The flags can go off
    // below only because hiding the buttons clears them; otherwise the car would keep
    // accelerating.
    r.driver[0]->PressAccelerate();
    r.driver[0]->PressLeft();
    r.tr.Tap(engine::Key::UpArrow);
    r.tr.Step(2);
    EXPECT_FALSE(r.shown(0));
    EXPECT_FALSE(r.driver[0]->b_btn_Acce) << "hidden buttons let go of what they held";
    EXPECT_FALSE(r.driver[0]->b_btn_Left);
    // This remembers that the buttons have been up at some point and does not follow their current
    // state.
    EXPECT_TRUE(r.touch->everShown());

    r.Finger(true);
    EXPECT_TRUE(r.shown(0));
    r.tr.Tap(engine::JoystickButtonKey(1, 0));
    r.tr.Step(2);
    EXPECT_FALSE(r.shown(0)) << "a pad button hides them too";
}

TEST(TouchDriving, PagesOverTheRaceHideTheButtonsUntilTheyAreGone) {
    TouchRace r(1);
    r.pausePage->SetLive(true);
    r.Finger(true);
    EXPECT_FALSE(r.shown(0)) << "a touch on the pause page does not bring the buttons";
    r.pausePage->SetLive(false);
    // The finger is lifted first so that the next call is a fresh touch, made with the pause page
    // gone.
    r.Finger(false);
    r.Finger(true);
    EXPECT_TRUE(r.shown(0));
    r.pausePage->SetLive(true);
    r.tr.Step();
    EXPECT_FALSE(r.shown(0));
    r.pausePage->SetLive(false);
    // No new touch is sent here: closing the page is enough to bring the buttons back, because
    // they were up when it opened.
    r.tr.Step();
    EXPECT_TRUE(r.shown(0)) << "the race resumes by touch";
    r.racePage->SetLive(false);  // the race is over
    r.tr.Step();
    EXPECT_FALSE(r.shown(0));
}

TEST(TouchDriving, TwoPlayersEachGetTheirHalfAndTheirCar) {
    TouchRace r(2);
    r.Finger(true);
    ASSERT_TRUE(r.shown(0));
    ASSERT_TRUE(r.shown(1));
    // The screen is split at x = 0.5, player 1 on the left and player 2 on the right, both over
    // the full height.
    EXPECT_EQ(r.area[0]->anchorMin, engine::vec2(0, 0));
    EXPECT_EQ(r.area[0]->anchorMax, engine::vec2(0.5f, 1));
    EXPECT_EQ(r.area[1]->anchorMin, engine::vec2(0.5f, 0));
    EXPECT_EQ(r.area[1]->anchorMax, engine::vec2(1, 1));
    EXPECT_EQ(r.group[0]->driver(), r.driver[0]);
    EXPECT_EQ(r.group[1]->driver(), r.driver[1]);
    // The group compares the car's player number with its own and ignores a mismatch, so it keeps
    // the driver it already had.
    r.group[1]->F_InitMobileButtons(r.driver[0]->object());
    EXPECT_EQ(r.group[1]->driver(), r.driver[1]) << "player 1's car is not handed to player 2's group";
}

}  // namespace
