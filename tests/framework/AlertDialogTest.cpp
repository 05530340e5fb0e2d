// The game's own two-button alert: opened through the alert the game calls, answered by
// keyboard, pad and pointer while the frames run on, the answer handed to the caller once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/desktop/MessageBox.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "platform/AlertDialog.h"
#include "platform/NativeAlert.h"
#include "progress/AndroidBackButtonHandler.h"

namespace {

using engine::Key;
using engine::testing::TestRuntime;

// Opens the exit prompt through the alert call that the game uses, and answers it with simulated
// keys, pad buttons and pointer clicks while frames are stepped. The fixture installs the dialog
// as the runtime's message box; Open shows a prompt, registers the answer callback and finds the
// view. Answer 0 is the first button, "Yes", and 1 the second, "No". Callbacks are counted as well
// as stored, so a prompt that answers twice is caught.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        rt.log().SetEcho(false);
        // Fixes the screen size before any dialog is laid out, so pointer positions such as (20,
        // 20) mean the same place on every run.
        rt.runtime().display() = engine::Display{1280, 720};
        engine::MessageBoxService::Of(rt.runtime()).SetBox(std::make_unique<platform::AlertDialog>(rt.runtime()));
        rt.Step();
    }
    // Opens the exit prompt as the game does and lets one frame run.
    void Open() {
        alert = platform::NativeAlert::Show(rt.runtime(), "Exit Game", "Are you sure you want to exit?", "Yes", "No");
        ASSERT_NE(alert, nullptr);
        alert->OnComplete([this](int b) {
            ++answers;
            answer = b;
        });
        rt.Step();
        engine::SceneObject* canvas = rt->Find("Canvas_Alert");
        ASSERT_NE(canvas, nullptr);
        // Fetched anew on each Open, as every prompt has its own view and the pointer from an
        // earlier one must not be used.
        view = canvas->GetComponent<platform::AlertDialogView>();
        ASSERT_NE(view, nullptr);
    }
    void Tap(Key key) {
        rt.Tap(key);
        rt.Step(2);
    }
    // The pixel at the centre of the dialog's button `index`, checked against the hit test.
    engine::vec2 ButtonCentre(int index) {
        const engine::vec2 p = view->button(index)->object()->GetComponent<engine::LayoutRect>()->screenRect().center();
        // Makes sure the point really hits the button; if something else covered it, a click there
        // would test the wrong widget.
        EXPECT_EQ(engine::EventSystem::Of(rt.runtime()).WidgetAt(p), view->button(index)->object());
        return p;
    }
    // Press and release fall in separate frames, at the same point, as a click needs both on one
    // widget.
    void Click(engine::vec2 p) {
        rt.Pointer(p);
        rt.Press(Key::Mouse0);
        rt.Step();
        rt.Pointer(p);
        rt.Release(Key::Mouse0);
        rt.Step(2);
    }

    TestRuntime rt;
    std::shared_ptr<platform::NativeAlert> alert;
    platform::AlertDialogView* view = nullptr;
    int answers = 0;
    // Optional, so that no answer yet can be told from answer 0.
    std::optional<int> answer;
};

TEST_F(Dialog, KeysAndPadAnswerWhileTheFramesRun) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        int answer;
    };
    const Key padValidate = engine::JoystickButtonKey(1, 16), padBack = engine::JoystickButtonKey(1, 17);
    // The focus starts on "Yes", so Return alone gives 0. Right moves it to "No" and Left brings
    // it back, while Escape and the pad's Back give 1 wherever the focus is.
    for (const Case& c : {Case{"Return on the first focus", {Key::Return}, 0},
                          Case{"right, then Return", {Key::RightArrow, Key::Return}, 1},
                          Case{"right, left, Space", {Key::RightArrow, Key::LeftArrow, Key::Space}, 0},
                          Case{"Escape", {Key::Escape}, 1},
                          Case{"the pad's Validate", {padValidate}, 0},
                          Case{"right, the pad's Validate", {Key::RightArrow, padValidate}, 1},
                          Case{"the pad's Back", {padBack}, 1}}) {
        answers = 0;
        answer.reset();
        Open();
        // Leaves the prompt alone for 30 frames, which would show an answer that came without
        // input.
        rt.Step(30);
        EXPECT_EQ(answers, 0) << c.what << ": nothing answers by itself";
        for (Key k : c.keys) Tap(k);
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
    }
}

TEST_F(Dialog, APointerClicksAButtonAndTheBackdropTakesOtherClicks) {
    for (int button : {1, 0}) {
        answers = 0;
        Open();
        // Near the corner of the 1280 by 720 screen, away from both buttons.
        Click({20.0f, 20.0f});  // the backdrop
        EXPECT_EQ(answers, 0);
        Tap(Key::Return);  // the focus stayed on the dialog
        EXPECT_EQ(answer, 0);
        Open();
        Click(ButtonCentre(button));
        EXPECT_EQ(answer, button);
    }
}

TEST_F(Dialog, TheBackKeyThatAnswersTheExitPromptDoesNotOpenItAgain) {
    auto* handler = rt.Create("BackButton")->AddComponent<progress::AndroidBackButtonHandler>();
    rt.Step();
    // The first Escape reaches the handler and opens the prompt. The second answers it with "No"
    // and must not reach the handler in the same press, or the count would go to 2.
    Tap(Key::Escape);
    EXPECT_EQ(handler->alertsShown(), 1);
    Tap(Key::Escape);
    EXPECT_EQ(handler->alertsShown(), 1) << "one key, one effect";
    EXPECT_FALSE(rt.log().Contains("could not be shown")) << "the back key did not even try again";
    EXPECT_FALSE(rt->quitRequested());
    // With the prompt closed, Escape opens a new one. This also shows that the earlier answer did
    // not leave the handler stuck.
    Tap(Key::Escape);
    ASSERT_EQ(handler->alertsShown(), 2);
    // The new prompt's focus is on "Yes" again, so Return accepts it and the quit request follows.
    Tap(Key::Return);
    EXPECT_TRUE(rt->quitRequested()) << "Yes quits";
}

}  // namespace
