#pragma once
// The input model: keys with went-down / held / went-up per frame, virtual buttons, named
// joystick axes ("Joystick<j>Axis<a>", j 1..8, a 1..10) with smoothed and raw values, the
// connected joysticks, the pointer and touches. Device backends (scripted, desktop) write into
// an InputFeed; BeginFrame turns the feed into this frame's state.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

class Log;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Persistent device state that backends change as events arrive.
struct InputFeed {
    std::bitset<kKeyCount> keys;  // held keys; any-joystick buttons are derived, not set here
    std::array<std::array<float, kJoystickAxes>, kMaxJoysticks> axes{};  // raw, -1..1
    std::vector<std::string> joystickNames;  // in connection order; joystick j is index j-1
    glm::vec2 pointer{0.0f};     // screen pixels, origin bottom-left
    bool pointerPresent = false;
    glm::vec2 scroll{0.0f};      // this frame's wheel movement
    struct Finger {
        int id;
        glm::vec2 position;
        bool down;
    };
    std::vector<Finger> fingers;  // fingers on the screen (down = still touching)
    bool focused = true;          // the window has the keyboard focus (always, headless)
    std::vector<int> joysticksLost;  // joystick numbers unplugged since the last frame, as numbered then
    void SetKey(Key key, bool held) { keys.set(static_cast<std::size_t>(key), held); }
    void SetAxis(int joystick, int axis, float value);  // joystick 1..8, axis 1..10
    void SetFinger(int id, glm::vec2 position, bool down);
};

// How a name reads as a numbered joystick axis, "Joystick<j>Axis<a>" with decimal numbers.
enum class JoystickAxisName {
    Valid,       // j is 1..kMaxJoysticks and a is 1..kJoystickAxes; both are set
    OutOfRange,  // the shape is right but a number is 0 or past the last joystick or axis
    Other,       // not that shape at all
};
JoystickAxisName ParseJoystickAxisName(std::string_view name, int& joystick, int& axis);
// The names' range, for messages: "joysticks 1 to 8, axes 1 to 10".
std::string JoystickAxisRange();

class InputSource {
public:
    virtual ~InputSource() = default;
    // Applies what happened since the last poll; `frame` is the frame about to run.
    virtual void Poll(InputFeed& feed, std::int64_t frame) = 0;
};

class Input {
public:
    Input();

    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);
    // Polled after every source, so it sees (a recording) or replaces (a replay) the whole
    // frame's feed; null for none.
    void SetFeedHook(InputSource* hook) { feedHook_ = hook; }
    void SetLog(Log* log) { log_ = log; }
    // Polls every source and computes this frame's state.
    void BeginFrame(float frameSeconds, std::int64_t frame);

    bool KeyHeld(Key key) const { return Held(key); }
    bool KeyWentDown(Key key) const { return Held(key) && !WasHeld(key); }
    bool KeyWentUp(Key key) const { return !Held(key) && WasHeld(key); }
    bool KeyHeld(std::string_view name) const { return KeyHeld(KeyFromName(name)); }
    bool KeyWentDown(std::string_view name) const { return KeyWentDown(KeyFromName(name)); }
    bool KeyWentUp(std::string_view name) const { return KeyWentUp(KeyFromName(name)); }
    bool anyHeld() const { return current_.any(); }
    bool anyWentDown() const { return (current_ & ~previous_).any(); }

    // Virtual buttons ("Fire1", "Submit", "Cancel", ...): held, went down, went up.
    bool ButtonHeld(std::string_view name) const;
    bool ButtonWentDown(std::string_view name) const;
    bool ButtonWentUp(std::string_view name) const;
    // Replaces (or adds) the keys of a virtual button.
    void SetButton(std::string name, std::vector<Key> keys);

    // Named axes: "Joystick<j>Axis<a>", "Horizontal", "Vertical". Unknown names read 0 and are
    // reported once.
    float SmoothedAxis(std::string_view name) const;
    float RawAxis(std::string_view name) const;
    const std::vector<std::string>& joystickNames() const { return feed_.joystickNames; }
    // The joysticks unplugged since the last frame, by the number they had (later ones move
    // down a number once it is gone).
    const std::vector<int>& joysticksLost() const { return feed_.joysticksLost; }
    // The game's window has the keyboard focus; false while the player is in another window.
    bool hasFocus() const { return feed_.focused; }

    glm::vec2 pointerPosition() const { return pointer_; }
    bool pointerPresent() const { return feed_.pointerPresent; }
    glm::vec2 scrollAmount() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A touch also presses "Mouse0" and moves the pointer, as a mouse would.
    bool simulateMouseWithTouches = true;

    // Clears the frame's input: every key reads up and every axis 0 until it changes again.
    void ResetInput();

    // Direct access for tests and backends that drive the feed themselves.
    InputFeed& feed() { return feed_; }

private:
    bool Held(Key k) const { return current_.test(static_cast<std::size_t>(k)); }
    bool WasHeld(Key k) const { return previous_.test(static_cast<std::size_t>(k)); }
    const std::vector<Key>* ButtonKeys(std::string_view name) const;
    // Whether any key of a button was held last frame and is held now; false for an unknown name.
    bool ButtonState(std::string_view name, bool& was, bool& is) const;
    using AxisTable = std::array<std::array<float, kJoystickAxes>, kMaxJoysticks>;
    // True when `name` has a joystick axis's shape: `value` is then the table's entry, or 0
    // (reported once) for a number out of range.
    bool JoystickAxis(const AxisTable& table, std::string_view name, float& value) const;
    void Unknown(std::string_view what, std::string_view name) const;
    void ReportOnce(std::string key, const std::string& message) const;

    std::vector<InputSource*> sources_;
    InputSource* feedHook_ = nullptr;
    InputFeed feed_;
    std::bitset<kKeyCount> current_, previous_;
    AxisTable raw_{}, smooth_{};
    float horizontal_ = 0.0f, vertical_ = 0.0f;
    glm::vec2 pointer_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::vector<Touch> touches_;
    std::vector<std::pair<std::string, std::vector<Key>>> buttons_;
    bool resetPending_ = false;
    bool axesHeldAtZero_ = false;
    Log* log_ = nullptr;
    mutable std::vector<std::string> reported_;
};

}  // namespace engine
