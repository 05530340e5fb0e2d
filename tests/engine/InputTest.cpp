// The key enumeration, per-frame key states, virtual buttons, axes and the input script.
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Most cases schedule events on numbered frames, advance a TestRuntime with Step, and read the
// resulting state from its Input. Frames count from 0, so the first Step applies the events of
// frame 0, and rt.frame() names the frame that the next Step will run. Events come from the
// runtime's own script or from a text parsed into a ScriptedInput, which is added as a further
// source. Such a source is handed over by address, so the script is declared before the runtime
// and outlives it.
TEST(Keys, OrderAndNames) {
    // Scans that take the first match rely on this order.
    EXPECT_LT(Key::A, Key::Mouse0);
    EXPECT_LT(Key::LeftArrow, Key::Mouse0);
    EXPECT_LT(Key::Mouse6, Key::JoystickButton0);
    EXPECT_LT(Key::JoystickButton19, Key::Joystick1Button0);
    EXPECT_EQ(KeyFromName("LeftArrow"), Key::LeftArrow);
    EXPECT_EQ(KeyFromName("Joystick2Button9"), JoystickButtonKey(2, 9));
    EXPECT_EQ(KeyName(JoystickButtonKey(8, 19)), "Joystick8Button19");
    // Names are case sensitive, and numbers just past the last joystick or mouse button are
    // refused, not rounded to a neighbour.
    for (const char* bad : {"", "leftarrow", "Joystick9Button0", "Mouse7", "Zz", "0"})
        EXPECT_EQ(KeyFromName(bad), Key::None) << bad;
    // Every name finds the first key that bears it.
    for (int i = 0; i < kKeyCount; ++i) {
        const std::string_view name = KeyName(static_cast<Key>(i));
        int first = 0;
        while (KeyName(static_cast<Key>(first)) != name) ++first;
        // If two keys share a name, the lower one must be returned. The loop above needs no bound,
        // since key i itself matches at the latest.
        EXPECT_EQ(KeyFromName(name), static_cast<Key>(first)) << name;
    }
}

TEST(Keys, WentDownHeldWentUpAndAnyJoystickButtons) {
    TestRuntime rt;
    Input& in = rt.input();
    // Held for 2 frames: down on frames 0 and 1, up on frame 2. The pad button below, held for 1
    // frame, is up on frame 1 already.
    rt.script().Hold(0, Key::H, 2);
    rt.script().Hold(0, JoystickButtonKey(2, 16), 1);
    rt.Step();
    EXPECT_TRUE(in.KeyWentDown(Key::H));
    EXPECT_TRUE(in.KeyHeld("H"));
    EXPECT_TRUE(in.KeyHeld(JoystickButtonKey(0, 16))) << "a numbered pad's button also presses the any-joystick one";
    rt.Step();
    EXPECT_FALSE(in.KeyWentDown(Key::H));
    EXPECT_TRUE(in.KeyHeld(Key::H));
    EXPECT_TRUE(in.KeyWentUp(JoystickButtonKey(0, 16)));
    rt.Step();
    EXPECT_TRUE(in.KeyWentUp(Key::H));
    EXPECT_FALSE(in.KeyHeld(Key::H));
}

TEST(Buttons, AKeyHeldThroughAResetOfTheFrameIsNotPressedAgain) {
    TestRuntime rt;
    Input& in = rt.input();
    // Press has no length, so the key stays down until the Release further below.
    rt.script().Press(0, Key::Mouse0);
    rt.Step();
    EXPECT_TRUE(in.ButtonWentDown("Fire1"));
    // The reset clears the button for the current frame only. The key is still physically down, so
    // the next Step reports it as held, but without a new press.
    in.ResetInput();
    EXPECT_FALSE(in.ButtonHeld("Fire1"));
    rt.Step();
    EXPECT_TRUE(in.ButtonHeld("Fire1"));
    EXPECT_FALSE(in.ButtonWentDown("Fire1")) << "a key held through a reset is not pressed again";
    rt.script().Release(rt.frame(), Key::Mouse0);
    rt.Step();
    EXPECT_TRUE(in.ButtonWentUp("Fire1"));
}

TEST(Buttons, UnknownButtonsAreReportedAndButtonsCanBeRebound) {
    TestRuntime rt;
    Input& in = rt.input();
    // An unknown name reads as not held and leaves a log entry; it does not throw.
    EXPECT_FALSE(in.ButtonHeld("Jetpack"));
    EXPECT_TRUE(rt.log().Contains("Input button \"Jetpack\" is not set up"));
    in.SetButton("Submit", {Key::K});
    rt.script().Press(rt.frame(), Key::K);
    rt.Step();
    EXPECT_TRUE(in.ButtonWentDown("Submit"));
}

TEST(Axes, NamedJoystickAxesRawAndSmoothed) {
    TestRuntime rt;
    Input& in = rt.input();
    // The arguments are frame, joystick, axis and value, with joysticks and axes counted from 1.
    rt.script().Axis(0, 1, 6, 1.0f);
    rt.script().Axis(0, 2, 1, -1.0f);
    rt.script().Axis(0, 1, 2, 0.02f);
    rt.Step();
    EXPECT_EQ(in.RawAxis("Joystick1Axis6"), 1.0f);
    EXPECT_EQ(in.RawAxis("Joystick2Axis1"), -1.0f);
    // Smoothing does not delay a full deflection: the value is there after one Step.
    EXPECT_EQ(in.SmoothedAxis("Joystick1Axis6"), 1.0f);
    EXPECT_EQ(in.RawAxis("Joystick1Axis2"), 0.02f);
    EXPECT_EQ(in.SmoothedAxis("Joystick1Axis2"), 0.0f) << "smoothed values ignore stick drift";
    for (const char* bad : {"Joystick0Axis1", "Joystick1Axis11", "Joystick1Axis", "Wheel"}) {
        EXPECT_EQ(in.RawAxis(bad), 0.0f) << bad;
    }
}

// The first and the last joystick and axis numbers all work, written in code or in a script.
TEST(Axes, TheFirstAndLastJoysticksAndAxesRead) {
    struct Case {
        int joystick, axis;
    };
    // The four corners of the range, where a number off by one would fall outside the table or
    // onto a neighbour.
    const Case cases[] = {{1, 1}, {1, kJoystickAxes}, {kMaxJoysticks, 1}, {kMaxJoysticks, kJoystickAxes}};
    for (const Case& c : cases) {
        const std::string name = "Joystick" + std::to_string(c.joystick) + "Axis" + std::to_string(c.axis);
        std::string error;
        // The script sets -0.5 on frame 0 and 1 on frame 2, while the code sets 0.75 on frame 1.
        // The three Steps therefore read -0.5, 0.75 and 1, in turn from the script, the code and
        // the script.
        auto script = ScriptedInput::Parse("0 axis " + name + " -0.5\n2 axis " + name + " 1", error);
        ASSERT_TRUE(script) << error;
        TestRuntime rt;
        rt.input().AddSource(&*script);
        rt.script().Axis(1, c.joystick, c.axis, 0.75f);
        rt.Step();
        EXPECT_EQ(rt.input().RawAxis(name), -0.5f) << name << " from the script";
        EXPECT_EQ(rt.input().SmoothedAxis(name), -0.5f) << name;
        rt.Step();
        EXPECT_EQ(rt.input().RawAxis(name), 0.75f) << name << " from code";
        rt.Step();
        EXPECT_EQ(rt.input().SmoothedAxis(name), 1.0f) << name;
        // Names inside the range must not set off the warning meant for axes that do not exist.
        EXPECT_EQ(rt.log().Count(LogLevel::Warning), 0u) << name;
        rt.input().RemoveSource(&*script);
    }
}

TEST(Axes, OnePastTheLastJoystickOrAxisReadsZeroAndSaysWhichNamesExist) {
    TestRuntime rt;
    rt.log().SetEcho(false);
    // Every real axis is pushed to 1, so a bad name that slipped through to some neighbouring axis
    // would read 1 instead of 0.
    for (int j = 1; j <= kMaxJoysticks; ++j)
        for (int a = 1; a <= kJoystickAxes; ++a) rt.script().Axis(0, j, a, 1.0f);
    rt.script().Axis(0, kMaxJoysticks + 1, 1, 1.0f);  // ignored
    rt.Step();
    // The last name has a number too large for a 32-bit int, which must be refused and not wrap
    // round to an axis that exists.
    for (const char* name : {"Joystick9Axis1", "Joystick8Axis11", "Joystick0Axis1", "Joystick1Axis0",
                             "Joystick1Axis99999999999"}) {
        EXPECT_EQ(rt.input().RawAxis(name), 0.0f) << name;
        EXPECT_EQ(rt.input().SmoothedAxis(name), 0.0f) << name;
        EXPECT_TRUE(rt.log().Contains(std::string("Input axis \"") + name +
                                      "\" does not exist (joysticks 1 to 8, axes 1 to 10); it reads 0."))
            << name;
    }
    // Each of the five names is read twice, raw and smoothed, which makes ten reads but only five
    // warnings.
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 5u) << "each name once";
}

TEST(Pointer, TouchesMoveThePointerAndPressTheMouse) {
    TestRuntime rt;
    Input& in = rt.input();
    // Finger 3 goes down on frame 0, moves 50 to the right on frame 1 and lifts on frame 2. No
    // mouse key is scripted, so Fire1 can only come from the touch.
    rt.script().Finger(0, 3, {100, 200}, true);
    rt.script().Finger(1, 3, {150, 200}, true);
    rt.script().Finger(2, 3, {-1, -1}, false);
    rt.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.ButtonWentDown("Fire1"));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 200));
    rt.Step();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(50, 0));
    rt.Step();
    // A lifted finger stays listed for the frame on which it ends and is gone on the next, so code
    // polling once a frame can see the end.
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(in.ButtonWentUp("Fire1"));
    rt.Step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Script, ParsesEveryAction) {
    std::string error;
    // Also covers a comment line, and a joystick name that contains a space.
    auto s = ScriptedInput::Parse(
        "# a new player's first seconds\n"
        "0 joystick Wireless Pad\n"
        "2 tap Return\n"
        "3 hold LeftArrow 5\n"
        "4 axis Joystick1Axis6 1\n"
        "5 pointer 640 360\n"
        "6 drag 100 100 300 100 4\n"
        "12 touch 0 down 10 10\n"
        "13 touch 0 up\n"
        "14 unplug 1\n",
        error);
    ASSERT_TRUE(s) << error;
    // The unplug is the latest event. The drag starts on frame 6 and, after 4 moves, is released
    // on frame 11.
    EXPECT_EQ(s->lastFrame(), 14);
}

TEST(Script, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
    std::string error;
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {"x press A", "line 1: expected a frame number"},
        {"1 press Banana", "line 1: unknown key name"},
        {"\n1 hold A", "line 2: hold needs a number of frames"},
        {"1 axis Joystick1Axis11 1", "line 1: axis Joystick1Axis11 does not exist (joysticks 1 to 8, axes 1 to 10)"},
        {"1 axis Wheel 1", "line 1: axis names look like Joystick1Axis6"},
        {"1 fly", "line 1: unknown action \"fly\""},
        {"1 tap A B", "line 1: unexpected \"B\""},
        {"-1 tap A", "line 1: frame numbers start at 0"},
        // Hostile values: bounded instead of building without end or overflowing.
        {"0 drag 0 0 1 1 2000000000", "line 1: drag needs x1 y1 x2 y2 frames (1 to 3600)"},
        {"9000000000000000000 tap A", "line 1: frame 9000000000000000000 is out of range"},
        {"99999999999999999999 tap A", "line 1: frame 99999999999999999999 is out of range"},
        {"1000001 tap A", "line 1: frame 1000001 is out of range (0 to 1000000)"},
        {"0 hold A 2000000000", "line 1: hold needs a number of frames (1 to 1000000)"},
        {"0 hold A 99999999999", "line 1: hold needs a number of frames"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ScriptedInput::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Script, AScriptThatBuildsTooMuchIsRefused) {
    std::string many;
    for (int i = 0; i < 60; ++i) many += std::to_string(i) + " drag 0 0 1 1 3600\n";  // 60 x 3602 steps
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(many, error));
    // Each drag is one press, 3600 moves and one release. 55 lines make 198110 steps and the 56th
    // brings them to 201712, so that line is the one named.
    EXPECT_NE(error.find("line 56: the script builds more than 200000 steps"), std::string::npos) << error;

    const engine::testing::TempFolder folder("holeshot-script");
    EXPECT_FALSE(ScriptedInput::Load(folder.string(), error)) << "a folder is no script";
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(Script, ADragGoesUpOnTheFrameAfterItsLastMoveWithThePointerAtItsEnd) {
    // Pressed on frame 2 at the first point, moved over frames 3..6, released on frame 7.
    std::string error;
    // The 4 moves split the way into steps of (50, 25): (150, 125) on frame 3, (200, 150) on 4,
    // (250, 175) on 5 and (300, 200) on 6.
    auto script = ScriptedInput::Parse("2 drag 100 100 300 200 4", error);
    ASSERT_TRUE(script) << error;
    TestRuntime rt;
    rt.input().AddSource(&*script);
    const Input& in = rt.input();
    for (int frame = 0; frame < 10; ++frame) {
        rt.Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(in.ButtonWentDown("Fire1"), frame == 2);
        EXPECT_EQ(in.ButtonHeld("Fire1"), frame >= 2 && frame <= 6);
        EXPECT_EQ(in.ButtonWentUp("Fire1"), frame == 7) << "went up on exactly one frame";
        if (frame == 2) { EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100)); }
        if (frame == 4) { EXPECT_EQ(in.pointerPosition(), glm::vec2(200, 150)) << "half way"; }
        // Frames 7 to 9 are included: neither the release nor the idle frames after it may move
        // the pointer.
        if (frame >= 6) { EXPECT_EQ(in.pointerPosition(), glm::vec2(300, 200)) << "at the end point"; }
    }
    rt.input().RemoveSource(&*script);
}

TEST(Script, JoysticksAreListedInConnectionOrder) {
    TestRuntime rt;
    rt.script().Connect(0, "Pad A");
    rt.script().Connect(0, "Pad B");
    // The second number is the joystick's, counted from 1 in connection order, so this removes Pad
    // A on frame 1.
    rt.script().Unplug(1, 1);
    rt.Step();
    EXPECT_EQ(rt.input().joystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    rt.Step();
    EXPECT_EQ(rt.input().joystickNames(), (std::vector<std::string>{"Pad B"}));
}

}  // namespace
