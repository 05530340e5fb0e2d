// The remapping page: captures, every refusal and its message, the companion Left/Right of a
// stick, the views and the defaults button.
#include <gtest/gtest.h>

#include "controls/RemappingMenu.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/settings/SettingsStore.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace {

using engine::Key;

// The order matters: tests address rows by index, and the same index picks the binding in
// ListOfInputs. Row 0 is Left, 2 is Acceleration, 5 is Respawn, and 6 to 8 are the rows hidden in
// the keyboard view.
const char* const kRows[] = {"Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};

// Fixture that builds the remapping page for two players by hand and keeps its buttons and message
// lines by player index, 0 for the keys "PP_1_..." and 1 for "PP_2_...".
struct Remap : ::testing::Test {
    engine::testing::TestRuntime t;
    controls::RemappingMenu* menu = nullptr;
    engine::EventSystem* events = nullptr;
    std::vector<engine::SceneObject*> buttons[2];
    engine::Text* info[2]{};

    // `extraRows` rows past the nine bindings, as a scene might wire by mistake.
    void Make(int pads = 0, int extraRows = 0) {
        // The pads are named in the input feed before the page is built, so they are there when it
        // starts.
        for (int i = 0; i < pads; ++i) t.input().feed().joystickNames.push_back(i == 0 ? "Pad A" : "Pad B");
        events = &engine::EventSystem::Of(t.runtime());
        t.Build("Input", [&](engine::SceneObject& o) {
            menu = o.AddComponent<controls::RemappingMenu>();
            for (int p = 0; p < 2; ++p) {
                auto& v = menu->ListOfVisualizationObjects[p];
                std::vector<std::string> rows(std::begin(kRows), std::end(kRows));
                for (int e = 0; e < extraRows; ++e) rows.push_back("Extra" + std::to_string(e));
                for (const std::string& row : rows) {
                    // Names, Buttons, Shadow and InputNames run in parallel: a row adds one entry
                    // to each, even a null shadow, so that one index means the same row in all
                    // four.
                    v.Names.push_back(t.Create("Lbl_" + row)->AddComponent<engine::Text>());
                    auto* b = t.Create("Btn_" + row + "_J" + std::to_string(p + 1));
                    b->SetTag("btnRemapInput");
                    v.Buttons.push_back(b);
                    v.Shadow.push_back(nullptr);
                    v.InputNames.push_back(t.Create("txt", b->transform())->AddComponent<engine::Text>());
                    buttons[p].push_back(b);
                }
                v.Info = info[p] = t.Create("Info" + std::to_string(p + 1))->AddComponent<engine::Text>();
            }
            menu->b_Enabled = true;
        });
        t.Step();
    }
    std::string Shown(int p, int row) { return menu->ListOfVisualizationObjects[p].InputNames[row]->text; }
    // Selects a row and presses Return to start its capture.
    void Capture(int p, int row) {
        // Return acts on the selected button, so the row has to be selected first. A failed ASSERT
        // leaves this helper but not the test that called it, which then goes on.
        events->SetSelected(buttons[p][row]);
        t.Tap(Key::Return);
        t.Step(3);
        ASSERT_TRUE(menu->b_WaitForInputs);
        ASSERT_EQ(Shown(p, row), "press key");
        // Navigation is off while a capture waits, so the key being captured cannot also move the
        // selection or press a button.
        ASSERT_FALSE(events->sendNavigationEvents);
    }
};

TEST_F(Remap, FirstStartShowsDefaultsInTheKeyboardViewWithoutTheLastThreeRows) {
    Make();
    EXPECT_EQ(t.settings().GetString("PP_1_Desktop_Left"), "LeftArrow");
    EXPECT_EQ(Shown(0, 0), "LeftArrow");
    EXPECT_EQ(Shown(1, 2), "E");
    EXPECT_TRUE(buttons[0][5]->live());
    EXPECT_FALSE(buttons[0][6]->live());
    EXPECT_FALSE(buttons[1][8]->live());
}

TEST_F(Remap, AFreeKeyIsStoredForItsRowOnly) {
    Make();
    // Player 2's Left row. The new key must arrive in the stored setting, in the menu's own list
    // and on the row, while player 1's Left stays as it was.
    Capture(1, 0);
    t.Tap(Key::K);
    t.Step(2);
    EXPECT_EQ(t.settings().GetString("PP_2_Desktop_Left"), "K");
    EXPECT_EQ(menu->ListOfInputs[1].Desktop[0], "K");
    EXPECT_EQ(Shown(1, 0), "K");
    EXPECT_EQ(t.settings().GetString("PP_1_Desktop_Left"), "LeftArrow");
    EXPECT_TRUE(events->sendNavigationEvents);
}

TEST_F(Remap, KeyboardRefusalsKeepTheBindingAndShowTheirMessageForTwoSeconds) {
    struct Case {
        Key key;
        const char* message;
    } cases[] = {{Key::UpArrow, "Key is already used"},
                 {Key::LeftArrow, "Key is already used"},
                 {Key::Joystick1Button3, "Joystick button is not allowed"},
                 {Key::Mouse1, "Mouse button is not allowed"},
                 {Key::Mouse2, "Mouse button is not allowed"},
                 {Key::Escape, "Input canceled"}};
    Make();
    for (const Case& c : cases) {
        // A refusal ends a keyboard capture, so each case has to start a new one. LeftArrow is
        // refused although it is the binding of this very row.
        Capture(0, 0);
        t.Tap(c.key);
        t.Step(2);
        EXPECT_EQ(info[0]->text, c.message) << engine::KeyName(c.key);
        EXPECT_EQ(Shown(0, 0), "LeftArrow");
        EXPECT_EQ(t.settings().GetString("PP_1_Desktop_Left"), "LeftArrow");
        EXPECT_FALSE(menu->b_WaitForInputs);
    }
    // The message was still there two frames after the refusal; 2.1 s is just past the two seconds
    // it stays.
    t.StepSeconds(2.1);
    EXPECT_EQ(info[0]->text, "");
}

TEST_F(Remap, AClickThatTakesTheSelectionAwayEndsTheKeyboardCaptureWithTheRowRestored) {
    Make();
    Capture(1, 2);
    t.Tap(Key::Mouse0);  // on nothing: the event system drops the selection
    t.Step(2);
    ASSERT_EQ(events->currentSelected(), nullptr);
    EXPECT_FALSE(menu->b_WaitForInputs);
    EXPECT_EQ(Shown(1, 2), "E") << "no row is left showing \"press key\"";
    EXPECT_EQ(t.settings().GetString("PP_2_Desktop_Acceleration"), "E");
    EXPECT_EQ(menu->ListOfInputs[1].Desktop[2], "E");
    EXPECT_TRUE(events->sendNavigationEvents);
}

TEST_F(Remap, ANewMessageCancelsTheClearingOfTheFirst) {
    // The two lines share one timer. "one" would be cleared at 2.0 s, but "two" arrives at 1.0 s
    // and restarts the timer for its own line, which is empty by 3.0 s. At 3.5 s "one" is still
    // shown.
    Make();
    menu->NewTextInfo(info[0], "one");
    t.StepSeconds(1.0);
    menu->NewTextInfo(info[1], "two");
    t.StepSeconds(2.5);
    EXPECT_EQ(info[0]->text, "one") << "stays until its line gets a new message";
    EXPECT_EQ(info[1]->text, "");
}

TEST_F(Remap, StoppingEndsTheCaptureAndEmptiesBothMessageLines) {
    Make();
    menu->NewTextInfo(info[0], "one");
    // Written directly, without a timer, so an empty line afterwards must be the work of the stop
    // itself.
    info[1]->text = "two";
    Capture(0, 0);
    menu->StopAllRoutines();
    EXPECT_EQ(info[0]->text, "");
    EXPECT_EQ(info[1]->text, "");
    t.Tap(Key::K);
    t.Step(2);
    EXPECT_EQ(t.settings().GetString("PP_1_Desktop_Left"), "LeftArrow") << "no capture takes the key";
    // If the timer of "one" were still running, it would clear this text within the 2.1 s.
    info[0]->text = "later";
    t.StepSeconds(2.1);
    EXPECT_EQ(info[0]->text, "later") << "the stopped message timer clears nothing";
}

TEST_F(Remap, AFullStickOnLeftStoresBothDirectionsAndAThreeQuarterStickIsIgnored) {
    Make(1);
    // The controller type is set before the switch, so that the page and the captures that follow
    // work on the pad bindings.
    menu->s_ControllerType = "Gamepad";
    menu->SwitchInputFromKeyboardToGamepad(0);
    EXPECT_TRUE(buttons[0][6]->live());
    Capture(0, 0);
    // Even 0.99 is not taken: the capture waits for a stick at its full end, so a stick on its way
    // there does not bind early.
    t.Axis(1, 3, 0.99f);
    t.Step(3);
    EXPECT_TRUE(menu->b_WaitForInputs);
    t.Axis(1, 3, -1.0f);
    t.Step(3);
    EXPECT_FALSE(menu->b_WaitForInputs);
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Left"), "Joystick1Axis3");
    // Left and Right get the same axis name, with no direction in it. Capturing one of them is
    // therefore enough to bind both.
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Right"), "Joystick1Axis3");
    EXPECT_EQ(Shown(0, 1), "Joystick1Axis3");
}

TEST_F(Remap, PadRefusalsForButtonActionsAndOtherPlayersPads) {
    Make(2);
    menu->s_ControllerType = "Gamepad";
    menu->SwitchInputFromKeyboardToGamepad(0);
    Capture(0, 5);
    // Respawn takes a button, so an axis is refused even at full travel and the row shows its old
    // binding again.
    t.Axis(1, 6, 1.0f);
    t.Step(3);
    EXPECT_EQ(info[0]->text, "You need to use a Joystick button");
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Respawn"), "Joystick1Button19");
    EXPECT_EQ(Shown(0, 5), "Joystick1Button19");
    // The axis is let go before the next capture. Acceleration accepts an axis, so one still held
    // at 1 could be taken as its new binding.
    t.Axis(1, 6, 0.0f);
    t.Step(3);
    Capture(0, 2);
    // A button of the second pad during player 1's capture: the pad's number has to match the
    // player's.
    t.Press(Key::Joystick2Button4);
    t.Step(3);
    t.Release(Key::Joystick2Button4);
    t.Step(2);
    EXPECT_EQ(info[0]->text, "You need to use Joystick 1");
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Acceleration"), "Joystick1Axis6");
}

TEST_F(Remap, AMouseButtonInAPadCaptureIsRefusedAndTheCaptureGoesOn) {
    Make(1);
    menu->s_ControllerType = "Gamepad";
    menu->SwitchInputFromKeyboardToGamepad(0);
    Capture(0, 2);
    t.Tap(Key::Mouse1);
    t.Step(2);
    EXPECT_EQ(info[0]->text, "Mouse button is not allowed");
    EXPECT_EQ(Shown(0, 2), "Joystick1Axis6") << "the row shows its binding again";
    EXPECT_TRUE(menu->b_WaitForInputs) << "still waiting for a pad";
    // The same capture, not a new one, takes this button. In a keyboard capture a mouse button
    // ends the wait instead.
    t.Tap(Key::Joystick1Button2);
    t.Step(2);
    EXPECT_FALSE(menu->b_WaitForInputs);
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Acceleration"), "Joystick1Button2");
}

TEST_F(Remap, APadInputForARowWithoutABindingIsRefusedAndStoresNothing) {
    Make(1, 1);
    menu->s_ControllerType = "Gamepad";
    menu->SwitchInputFromKeyboardToGamepad(0);
    // A copy from before the capture, so the comparison shows a change or an added entry anywhere
    // in the list.
    const std::vector<std::string> before = menu->ListOfInputs[0].Gamepad;
    // Index 9 is one past the last binding, 8. The row can still start a capture, so the refusal
    // has to happen when the input arrives.
    Capture(0, 9);  // the row past the nine bindings
    t.Tap(Key::Joystick1Button4);
    t.Step(2);
    EXPECT_FALSE(menu->b_WaitForInputs);
    EXPECT_EQ(info[0]->text, "You need to use Joystick 1");
    EXPECT_EQ(menu->ListOfInputs[0].Gamepad, before);
    EXPECT_EQ(t.settings().GetString("PP_1_Pad_Acceleration"), "Joystick1Axis6");
}

TEST_F(Remap, DefaultsRewriteEverythingAndRefreshTheShownViews) {
    Make(1);
    t.settings().SetString("PP_1_Desktop_Left", "K");
    // Loads the changed key into the menu first, so the defaults have to replace a binding that is
    // really in use.
    menu->LoadInputsValues();
    // Player 2 is set to the pad without switching the view by hand. The last check then shows
    // that the defaults button redraws each player's rows for the controller type in force.
    menu->s_ControllerTypeP2 = "Gamepad";
    menu->DefaultInputsParameters();
    EXPECT_EQ(t.settings().GetString("PP_1_Desktop_Left"), "LeftArrow");
    EXPECT_EQ(Shown(0, 0), "LeftArrow");
    EXPECT_EQ(Shown(1, 0), "Joystick2Axis1");
}

}  // namespace
