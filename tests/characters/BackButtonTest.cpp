// The back key asks "Exit Game" in a native two-button alert and quits only on its first
// button; headless the answers are scripted and never block.
#include <gtest/gtest.h>

#include <memory>

#include "engine/desktop/MessageBox.h"
#include "engine/testing/TestRuntime.h"
#include "platform/NativeAlert.h"
#include "progress/AndroidBackButtonHandler.h"

namespace {

using engine::Key;
using engine::ScriptedMessageBox;
using engine::testing::TestRuntime;
using progress::AndroidBackButtonHandler;

// Puts a scripted message box in place before the handler exists, so every alert the handler asks
// for is answered by the test.
class BackButton : public ::testing::Test {
protected:
    void SetUp() override {
        rt.log().SetEcho(false);
        auto scripted = std::make_unique<ScriptedMessageBox>();
        // Taken before the move: the service owns the box from then on, and this pointer merely
        // looks at it.
        box = scripted.get();
        engine::MessageBoxService::Of(rt.runtime()).SetBox(std::move(scripted));
        handler = rt.Create("BackButton")->AddComponent<AndroidBackButtonHandler>();
        rt.Step();
    }
    // The alert comes on the release, so two frames are run to take in both halves of the tap.
    void PressBack(Key key = Key::Escape) {
        rt.Tap(key);
        rt.Step(2);
    }

    TestRuntime rt;
    ScriptedMessageBox* box = nullptr;
    AndroidBackButtonHandler* handler = nullptr;
};

TEST_F(BackButton, YesQuitsAndNoLeavesTheGameRunning) {
    struct Case {
        int answer;
        bool quits;
    };
    // Answers are button indices, 0 for "Yes" and 1 for "No". "No" goes first because a quit
    // already requested by "Yes" could hide a wrong one.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        box->answers.push_back(c.answer);
        PressBack();
        EXPECT_EQ(rt->quitRequested(), c.quits) << "answer " << c.answer;
    }
    // Stops the test here if an alert is missing, as the next line indexes the list.
    ASSERT_EQ(box->shown().size(), 2u);
    const engine::MessageBoxRequest& asked = box->shown()[0];
    EXPECT_EQ(asked.title, "Exit Game");
    EXPECT_EQ(asked.message, "Are you sure you want to exit?");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(BackButton, TheAlertComesOnTheReleaseOnceAFrame) {
    rt.Press(Key::Escape);
    rt.Step();
    EXPECT_TRUE(box->shown().empty()) << "pressing is not enough";
    rt.Release(Key::Escape);
    rt.Step();
    EXPECT_EQ(box->shown().size(), 1u) << "Escape is also Cancel: still one alert";
    EXPECT_FALSE(rt->quitRequested()) << "the headless default is the second button";
}

TEST_F(BackButton, EachOfTwoWaitingAlertsAnswersForItself) {
    // Keeps alerts open until Answer is called, so two can wait at the same time.
    box->holdAnswers = true;
    PressBack();
    PressBack();
    ASSERT_EQ(box->waiting(), 2) << "asking never blocks the frame";
    rt.Step(10);
    // Settles one of the two alerts with "No"; the other must still be waiting for its own answer.
    box->Answer(1);
    rt.Step();
    EXPECT_FALSE(rt->quitRequested());
    box->Answer(0);
    // No frame runs after the answer, so the quit is requested from within the answer itself.
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(BackButton, WithoutAnAlertThePressDoesNothingMore) {
    // The box declines to show anything, so there is no answer to wait for: the alert is not
    // counted, and a log line is all that remains.
    box->refuse = true;
    PressBack();
    EXPECT_EQ(handler->alertsShown(), 0);
    EXPECT_FALSE(rt->quitRequested());
    EXPECT_TRUE(rt.log().Contains("could not be shown"));
}

TEST(NativeAlert, AnAnswerGivenBeforeTheHandlerIsAttachedIsDeliveredOnAttachOnce) {
    TestRuntime rt;
    auto alert = platform::NativeAlert::Show(rt.runtime(), "T", "M", "A", "B");  // answered at once
    ASSERT_NE(alert, nullptr);
    // -5 is no button index, so a handler that is not called cannot pass for an answer.
    int calls = 0, button = -5;
    alert->OnComplete([&](int b) {
        ++calls;
        button = b;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button, 1) << "headless and unscripted: the last button";
    // The first handler has used up the answer, so attaching a second one must not replay it.
    alert->OnComplete([&](int) { ++calls; });
    EXPECT_EQ(calls, 1) << "one answer, heard once";
}

}  // namespace
