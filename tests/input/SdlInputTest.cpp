// The desktop backend fed with synthetic SDL events: keys, mouse, touches, controllers and the
// fixed controller mapping. No device or window is needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <set>

#include "SdlEvents.h"
#include "engine/base/Log.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Builds SDL events by hand, passes them to SdlInput::HandleEvent and reads the outcome from an
// Input model that has the SdlInput as its source. The Desk fixture wires these together and
// replaces the opening of real controllers with a lambda. Send delivers an event at once, but the
// tests read its effect after Frame, which calls BeginFrame; several events sent before one Frame
// therefore land in the same frame. The helpers fill only the fields a test needs and leave the
// rest of the event zero. The ControllerMapping tests at the end use no events and check the axis
// and button tables directly.
SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

SDL_Event MouseButton(bool down, Uint8 button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from its top left, so x and y run from 0
// to 1 rather than in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The number means different things by event type, as in SDL: a device index when a pad is added,
// an instance id when it is removed. With the fixture's opener, index 1 is added and instance 101
// is removed.
constexpr auto Device = sdltest::ControllerEvent;

// The pad is given by its instance id, so the first pad of the fixture is 100, not 0 or joystick
// 1.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// An input model fed by one SdlInput on an 800×600 screen; pads open as instance 100 + device
// index, named "Pad <index>".
struct Desk : ::testing::Test {
    // The order of these members matters: sdl keeps the address of log, and input is later given
    // the address of sdl. Members are destroyed in reverse, so whatever holds a pointer goes
    // before the object it points to.
    Log log;
    Display display{800, 600};
    SdlInput sdl{&log};
    Input input;
    std::int64_t frame = 0;
    void SetUp() override {
        log.SetEcho(false);
        sdl.SetDisplay(&display);
        sdl.SetControllerOpener([](int index) -> std::optional<SdlInput::OpenedController> {
            // A negative index plays the part of a pad that cannot be opened.
            if (index < 0) return std::nullopt;
            return SdlInput::OpenedController{100 + index, "Pad " + std::to_string(index)};
        });
        input.AddSource(&sdl);
    }
    void Send(const SDL_Event& e) { sdl.HandleEvent(e); }
    void Frame() { input.BeginFrame(1.0f / 60.0f, frame++); }
    float Raw(const std::string& axis) const { return input.RawAxis(axis); }
};

TEST_F(Desk, KeysMapToTheEngineNames) {
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, "A"},           {SDLK_z, SDL_SCANCODE_Z, "Z"},
        {SDLK_0, SDL_SCANCODE_0, "Alpha0"},      {SDLK_9, SDL_SCANCODE_9, "Alpha9"},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, "LeftArrow"}, {SDLK_UP, SDL_SCANCODE_UP, "UpArrow"},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"}, {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "Backspace"},
        {SDLK_TAB, SDL_SCANCODE_TAB, "Tab"},     {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "LeftShift"},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, "RightControl"}, {SDLK_LALT, SDL_SCANCODE_LALT, "LeftAlt"},
        {SDLK_F1, SDL_SCANCODE_F1, "F1"},        {SDLK_F15, SDL_SCANCODE_F15, "F15"},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, "Keypad7"}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
        // A non-Latin layout's letter key still gives its letter by position.
        {0x0444, SDL_SCANCODE_A, "A"},
    };
    // Each key is pressed and released in frames of its own, so both edges are checked and no key
    // is still held when the next row starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(KeyEvent(true, c.sym, c.scancode));
        Frame();
        EXPECT_TRUE(input.KeyWentDown(c.name));
        Send(KeyEvent(false, c.sym, c.scancode));
        Frame();
        EXPECT_TRUE(input.KeyWentUp(c.name));
    }
}

TEST_F(Desk, ATapBetweenTwoFramesIsStillSeenForOneFrame) {
    Send(KeyEvent(true, SDLK_h, SDL_SCANCODE_H));
    Send(KeyEvent(false, SDLK_h, SDL_SCANCODE_H));
    Frame();
    // Both events came before a single BeginFrame, and keeping only the latest state would lose
    // the tap. The press is shown in this frame and the release is held over to the next.
    EXPECT_TRUE(input.KeyWentDown(Key::H));
    Frame();
    EXPECT_TRUE(input.KeyWentUp(Key::H));
}

TEST_F(Desk, AutoRepeatChangesNothingAndAnotherWritersKeysAreLeftAlone) {
    // Q is written straight into the feed, with no SDL event behind it. The backend may change
    // only keys it pressed itself, so handling S must not clear Q.
    input.feed().SetKey(Key::Q, true);
    Send(KeyEvent(true, SDLK_s, SDL_SCANCODE_S));
    Frame();
    // The repeated key-down carries SDL's repeat flag. S stays held, but no second press edge may
    // appear.
    Send(KeyEvent(true, SDLK_s, SDL_SCANCODE_S, true));
    Frame();
    EXPECT_TRUE(input.KeyHeld(Key::S));
    EXPECT_FALSE(input.KeyWentDown(Key::S));
    EXPECT_TRUE(input.KeyHeld(Key::Q));
}

TEST_F(Desk, LosingTheFocusReleasesTheHeldKeys) {
    Send(KeyEvent(true, SDLK_s, SDL_SCANCODE_S));
    Frame();
    ASSERT_TRUE(input.KeyHeld(Key::S));
    // No key-up is sent for S, so the release has to come from the focus event alone.
    Send(sdltest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_TRUE(input.KeyWentUp(Key::S)) << "keys do not stay held when the window loses the focus";
    EXPECT_FALSE(input.hasFocus());
    Send(sdltest::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Frame();
    EXPECT_TRUE(input.hasFocus());
}

TEST_F(Desk, AnUnpluggedPadIsReportedForOneFrameByTheNumberItHad) {
    // Instances 100, 101 and 102 become joysticks 1, 2 and 3, in the order they are plugged in.
    for (int i = 0; i < 3; ++i) Send(Device(SDL_CONTROLLERDEVICEADDED, i));
    Frame();
    EXPECT_TRUE(input.joysticksLost().empty());
    Send(Device(SDL_CONTROLLERDEVICEREMOVED, 101));  // joystick 2; joystick 3 becomes 2
    Send(Device(SDL_CONTROLLERDEVICEREMOVED, 102));  // now joystick 2
    Frame();
    // The second entry is 2 and not 3, because the list is renumbered after each removal and not
    // once at the end of the frame.
    EXPECT_EQ(input.joysticksLost(), (std::vector<int>{2, 2}));
    EXPECT_EQ(input.joystickNames(), (std::vector<std::string>{"Pad 0"}));
    Frame();
    EXPECT_TRUE(input.joysticksLost().empty()) << "only in the frame after the unplugging";
}

TEST_F(Desk, MouseButtonsAreMouse0To4AndThePointerTurnsToABottomLeftOrigin) {
    // The pairs are spelled out because the orders differ: SDL numbers left, middle, right as 1,
    // 2, 3, while here right is Mouse1 and middle is Mouse2. Subtracting one from SDL's number
    // would swap those two.
    const std::pair<Uint8, Key> buttons[] = {{SDL_BUTTON_LEFT, Key::Mouse0}, {SDL_BUTTON_RIGHT, Key::Mouse1},
                                                 {SDL_BUTTON_MIDDLE, Key::Mouse2}, {SDL_BUTTON_X1, Key::Mouse3},
                                                 {SDL_BUTTON_X2, Key::Mouse4}};
    for (auto [b, key] : buttons) {
        Send(MouseButton(true, b, 100, 50));
        Frame();
        EXPECT_TRUE(input.KeyWentDown(key)) << KeyName(key);
        Send(MouseButton(false, b, 100, 50));
        Frame();
        EXPECT_TRUE(input.KeyWentUp(key)) << KeyName(key);
    }
    EXPECT_TRUE(input.pointerPresent());
    // The y axis is flipped against the screen height: 600 - 50 = 550.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 550)) << "SDL's top-left origin becomes bottom-left";

    // On a high-density screen the 800×600 pixels are a 400×300-point window.
    sdl.SetPixelsPerPoint(2.0f, 2.0f);
    Send(MouseButton(true, SDL_BUTTON_LEFT, 100, 50));
    Frame();
    // Scaling comes before the flip: (100, 50) points are (200, 100) pixels, and 600 - 100 = 500.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 500)) << "points become the pixels drawn";
}

TEST_F(Desk, TheWheelCountsForOneFrame) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 0;
    // SDL's y of 600 is the bottom edge of the screen, which turns into 0.
    move.motion.y = 600;
    Send(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the fractional wheel field is set; the whole-number y stays 0, so the scroll of 2 below
    // has to come from preciseY, added up over two events.
    wheel.wheel.preciseY = 1.0f;
    Send(wheel);
    Send(wheel);
    Frame();
    EXPECT_EQ(input.pointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(input.scrollAmount(), glm::vec2(0, 2));
    Frame();
    EXPECT_EQ(input.scrollAmount(), glm::vec2(0, 0)) << "the wheel counts for one frame";
}

TEST_F(Desk, MouseEventsMadeUpFromTouchesAreLeftToTheTouchPath) {
    SDL_Event fake = MouseButton(true, SDL_BUTTON_LEFT, 10, 10);
    // SDL marks the mouse events it makes from touches with this id. Taking them would count one
    // touch twice, as a finger and as Mouse0, and would move the pointer.
    fake.button.which = SDL_TOUCH_MOUSEID;
    Send(fake);
    Frame();
    EXPECT_FALSE(input.KeyHeld(Key::Mouse0));
    EXPECT_EQ(input.pointerPosition(), glm::vec2(0, 0));
    EXPECT_FALSE(input.pointerPresent());
}

TEST_F(Desk, TouchesScaleToTheScreenAndGetSmallIds) {
    // SDL's finger ids can be large and in no order; the model hands out its own from 0 upwards.
    const SDL_FingerID a = 987654321, b = 42;
    Send(Finger(SDL_FINGERDOWN, a, 0.25f, 0.25f));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    // 0.25 of 800 is 200, and 0.25 of 600 is 150 from the top, so 600 - 150 = 450 from the bottom.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(200, 450));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

    Send(Finger(SDL_FINGERMOTION, a, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, b, 1.0f, 1.0f));
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(400, 300));
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(800, 0));

    // Lifting a finger and touching again before the next frame: the lift is still reported.
    Send(Finger(SDL_FINGERUP, a, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    Frame();
    // The lifted finger still takes a place in this frame with phase Ended. Its id 0 is therefore
    // not free yet, and the new finger gets 2.
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[2].fingerId, 2);
    Frame();
    // The ended touch has now dropped out, leaving ids 1 and 2, so the next finger can take 0.
    EXPECT_EQ(input.touchCount(), 2);
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Frame();
    EXPECT_EQ(input.touches().back().fingerId, 0) << "a freed id is reused";
}

TEST_F(Desk, ControllersPlugInAndOutAndRenumber) {
    for (int i = 0; i < 3; ++i) Send(Device(SDL_CONTROLLERDEVICEADDED, i));
    Send(Device(SDL_CONTROLLERDEVICEADDED, 1));  // announced twice: still one pad
    Send(Device(SDL_CONTROLLERDEVICEADDED, -1));  // fails to open
    // Instance 101 is the second pad, and SDL's A button is number 16 in the table, hence
    // Joystick2Button16 below.
    Send(PadButton(101, SDL_CONTROLLER_BUTTON_A, true));
    Send(PadAxis(102, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Frame();
    EXPECT_EQ(input.joystickNames(), (std::vector<std::string>{"Pad 0", "Pad 1", "Pad 2"}));
    EXPECT_TRUE(input.KeyHeld("Joystick2Button16"));
    // The name without a joystick number is not tied to one pad; here it answers for the second.
    EXPECT_TRUE(input.KeyHeld("JoystickButton16"));
    EXPECT_EQ(Raw("Joystick3Axis6"), 1.0f);
    EXPECT_TRUE(log.Contains("could not be opened"));

    Send(Device(SDL_CONTROLLERDEVICEREMOVED, 100));
    Frame();
    EXPECT_EQ(input.joystickNames(), (std::vector<std::string>{"Pad 1", "Pad 2"}));
    // Held state moves with the pad. Instance 101 sent nothing new, yet its A button now reads
    // under joystick 1, and the trigger of 102 reads under joystick 2.
    EXPECT_TRUE(input.KeyHeld("Joystick1Button16")) << "the later pads move down a number";
    EXPECT_FALSE(input.KeyHeld("Joystick2Button16"));
    EXPECT_EQ(Raw("Joystick2Axis6"), 1.0f);
    EXPECT_EQ(Raw("Joystick3Axis6"), 0.0f) << "an emptied number reads released";

    Send(Device(SDL_CONTROLLERDEVICEREMOVED, 101));
    Send(Device(SDL_CONTROLLERDEVICEREMOVED, 102));
    Send(PadButton(101, SDL_CONTROLLER_BUTTON_B, true));  // late event of a gone pad
    Frame();
    EXPECT_TRUE(input.joystickNames().empty());
    // No button-up or trigger return was sent for these pads, so both releases must come from the
    // removals. The late B press must not bring a pad back either.
    EXPECT_TRUE(input.KeyWentUp("Joystick1Button16"));
    EXPECT_EQ(Raw("Joystick1Axis6"), 0.0f);
    EXPECT_EQ(sdl.controllerCount(), 0);
}

// SDL's stick range is lopsided, from -32768 to 32767, so dividing both sides by one constant
// would miss exactly 1 on one of them. Vertical stick axes also change sign, since SDL counts down
// as positive. The values are compared exactly, with no tolerance.
TEST_F(Desk, FullDeflectionReadsExactlyOne) {
    Send(Device(SDL_CONTROLLERDEVICEADDED, 0));
    const struct {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* name;
        float expected;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Joystick1Axis1", 1.0f},   // right
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Joystick1Axis1", -1.0f}, // left
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "Joystick1Axis1", 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Joystick1Axis2", 1.0f},  // pushed up
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Joystick1Axis2", -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, "Joystick1Axis3", -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, "Joystick1Axis4", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Joystick1Axis5", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "Joystick1Axis5", 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Joystick1Axis6", 1.0f},
    };
    for (const auto& c : cases) {
        Send(PadAxis(100, c.axis, c.value));
        Frame();
        EXPECT_EQ(Raw(c.name), c.expected) << c.name << " at " << c.value;
    }
    // 32440 / 32767 is about 0.990, so a nearly full stick must not be rounded up or snapped to 1.
    EXPECT_LT(ControllerAxisValue(32440), 0.991f) << "less than full deflection is less than 1";
}

TEST_F(Desk, TheDpadIsBothAPairOfAxesAndButtons) {
    Send(Device(SDL_CONTROLLERDEVICEADDED, 0));
    // SDL reports the d-pad as buttons only, so the backend must derive the axis pair from them:
    // left gives -1 on axis 7 and up gives +1 on axis 8.
    Send(PadButton(100, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    Send(PadButton(100, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    Frame();
    EXPECT_EQ(Raw("Joystick1Axis7"), -1.0f);
    EXPECT_EQ(Raw("Joystick1Axis8"), 1.0f);
    EXPECT_TRUE(input.KeyHeld("Joystick1Button2")) << "the d-pad is also buttons";
    Send(PadButton(100, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    Frame();
    // Releasing left brings its axis back to the centre without any axis event being sent.
    EXPECT_EQ(Raw("Joystick1Axis7"), 0.0f);
}

TEST(ControllerMapping, EveryAxisAndButtonNumberIsUsedOnce) {
    std::set<int> axes, sdlAxes, buttons, sdlButtons;
    for (const auto& m : ControllerAxisTable()) {
        // A set's insert reports false for a value it already holds, which is how a repeated
        // number shows up.
        EXPECT_TRUE(axes.insert(m.axis).second) << "axis " << m.axis << " used twice";
        EXPECT_TRUE(sdlAxes.insert(m.sdlAxis).second) << m.what;
        EXPECT_GE(m.axis, 1);
        EXPECT_LE(m.axis, kJoystickAxes);
    }
    // The d-pad axes have no row in the table because SDL has no such axes, but they share its
    // numbering. They go into the same set so that a clash with a stick or trigger is caught.
    for (int dpad : {kDpadAxisX, kDpadAxisY}) EXPECT_TRUE(axes.insert(dpad).second) << "axis " << dpad;
    // The table's SDL axes are distinct, so a count equal to SDL's total means none was left out.
    EXPECT_EQ(sdlAxes.size(), static_cast<std::size_t>(SDL_CONTROLLER_AXIS_MAX)) << "every stick and trigger";
    for (const auto& m : ControllerButtonTable()) {
        EXPECT_TRUE(buttons.insert(m.button).second) << "button " << m.button << " used twice";
        EXPECT_TRUE(sdlButtons.insert(m.sdlButton).second) << m.what;
    }
    // The numbers are distinct whole numbers, so this count together with a smallest of 0 and a
    // largest of count - 1 leaves no room for a gap.
    EXPECT_EQ(buttons.size(), static_cast<std::size_t>(kJoystickButtons));
    EXPECT_EQ(*buttons.begin(), 0);
    EXPECT_EQ(*buttons.rbegin(), kJoystickButtons - 1);
}

// The test above would still pass if two numbers were swapped; this one pins the actual values.
// Changing a number in the tables changes what a binding stored under it does.
TEST(ControllerMapping, TheDefaultBindingsMeanWhatTheySayOnAStandardPad) {
    auto axisOf = [](int sdlAxis) {
        for (const auto& m : ControllerAxisTable())
            if (m.sdlAxis == sdlAxis) return m.axis;
        // No valid axis is negative, so a missing row fails the comparison instead of passing for
        // a real number.
        return -1;
    };
    auto buttonOf = [](int sdlButton) {
        for (const auto& m : ControllerButtonTable())
            if (m.sdlButton == sdlButton) return m.button;
        return -1;
    };
    // Steer, accelerate, brake, pause, validate, back, respawn.
    EXPECT_EQ(axisOf(SDL_CONTROLLER_AXIS_LEFTX), 1);
    EXPECT_EQ(axisOf(SDL_CONTROLLER_AXIS_LEFTY), 2);
    EXPECT_EQ(axisOf(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 5);
    EXPECT_EQ(axisOf(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 6);
    EXPECT_EQ(buttonOf(SDL_CONTROLLER_BUTTON_START), 9);
    EXPECT_EQ(buttonOf(SDL_CONTROLLER_BUTTON_A), 16);
    EXPECT_EQ(buttonOf(SDL_CONTROLLER_BUTTON_B), 17);
    EXPECT_EQ(buttonOf(SDL_CONTROLLER_BUTTON_X), 18);
    EXPECT_EQ(buttonOf(SDL_CONTROLLER_BUTTON_Y), 19);
}

}  // namespace
