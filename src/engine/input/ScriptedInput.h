#pragma once
// Input that follows a script: tests and `--input-script FILE` drive the game with it.
//
// One action a line, "<frame> <action> <arguments>"; '#' starts a comment. Frames count from 0.
//   10 press Mouse0            key down (any key name of the enumeration)
//   20 release Mouse0          key up
//   30 tap Return              down at 30, up at 31
//   40 hold LeftArrow 30       down at 40, up at 70
//   50 axis Joystick1Axis6 1   set a raw joystick axis (-1..1)
//   55 pointer 640 360         move the pointer (pixels, origin bottom-left)
//   60 drag 100 100 300 300 20 press Mouse0 at the first point (frame 60), move to the second
//                              over frames 61..80, release on 81 with the pointer there
//   70 touch 0 down 100 200    finger 0 touches; "move X Y" moves it, "up" lifts it
//   80 joystick Name Of Pad    connects a joystick; "90 unplug 1" removes joystick 1
//
// A script is outside text: what it may build is bounded (its size, its frames, a drag's
// length, its number of steps), so one hostile line cannot hold a run or its memory hostage.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    static constexpr std::int64_t kMaxFrame = 1'000'000;  // about 4.6 hours at 60 frames a second
    static constexpr int kMaxDragFrames = 3'600;           // a minute at 60 frames a second
    static constexpr std::size_t kMaxSteps = 200'000;
    static constexpr std::size_t kMaxBytes = 4u << 20;     // a script file longer is refused

    struct Step {
        enum class Kind { Key, Axis, Pointer, Finger, Connect, Unplug } kind;
        Key key = Key::None;
        bool down = false;
        int joystick = 0, axis = 0, finger = 0;
        float value = 0.0f;
        glm::vec2 position{0.0f};
        std::string name;
    };

    // Parses a script; on failure returns nothing and sets `error` to "line N: what is wrong".
    static std::optional<ScriptedInput> Parse(const std::string& text, std::string& error);
    static std::optional<ScriptedInput> Load(const std::string& path, std::string& error);

    void Press(std::int64_t frame, Key key) { Add(frame, {Step::Kind::Key, key, true}); }
    void Release(std::int64_t frame, Key key) { Add(frame, {Step::Kind::Key, key, false}); }
    void Tap(std::int64_t frame, Key key) { Press(frame, key); Release(frame + 1, key); }
    void Hold(std::int64_t frame, Key key, int frames) { Press(frame, key); Release(frame + frames, key); }
    void Axis(std::int64_t frame, int joystick, int axis, float value);
    void Pointer(std::int64_t frame, glm::vec2 position);
    void Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to, int frames);
    void Finger(std::int64_t frame, int id, glm::vec2 position, bool down);
    void Connect(std::int64_t frame, std::string name);
    void Unplug(std::int64_t frame, int joystick);
    void Add(std::int64_t frame, Step step) {
        steps_[frame].push_back(std::move(step));
        ++count_;
    }
    std::size_t stepCount() const { return count_; }

    void Poll(InputFeed& feed, std::int64_t frame) override;
    // Last frame that holds a step (-1 when empty).
    std::int64_t lastFrame() const { return steps_.empty() ? -1 : steps_.rbegin()->first; }

private:
    std::map<std::int64_t, std::vector<Step>> steps_;
    std::int64_t next_ = 0;  // first frame not yet applied
    std::size_t count_ = 0;
};

}  // namespace engine
