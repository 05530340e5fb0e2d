/*
 * Builds a timetable of input steps, from code or from a text script, and replays it into the
 * feed. Load reads a file and hands its text to Parse, which gives each line's action to
 * ParseAction; that calls the same public builders as code does, and they end in Add. Steps are
 * kept by frame and, within a frame, in the order they were added. Poll applies them as frames go
 * by. Parsing is all or nothing: the first bad line discards the script.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

void ScriptedInput::Axis(std::int64_t frame, int joystick, int axis, float value) {
    Step s{Step::Kind::Axis};
    s.joystick = joystick;
    s.axis = axis;
    s.value = value;
    Add(frame, s);
}

void ScriptedInput::Pointer(std::int64_t frame, glm::vec2 position) {
    Step s{Step::Kind::Pointer};
    s.position = position;
    Add(frame, s);
}

void ScriptedInput::Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
    // One pointer step a frame: the length is bounded so a drag never builds without end.
    frames = std::clamp(frames, 1, kMaxDragFrames);
    Pointer(frame, from);
    Press(frame, Key::Mouse0);
    // The last step has i == frames and lands on the end point; the release comes a frame later,
    // so that point is seen with the button down. A drag of 20 frames makes 23 steps.
    for (int i = 1; i <= frames; ++i)
        Pointer(frame + i, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Release(frame + frames + 1, Key::Mouse0);
}

void ScriptedInput::Finger(std::int64_t frame, int id, glm::vec2 position, bool down) {
    Step s{Step::Kind::Finger};
    s.finger = id;
    s.position = position;
    s.down = down;
    Add(frame, s);
}

void ScriptedInput::Connect(std::int64_t frame, std::string name) {
    Step s{Step::Kind::Connect};
    s.name = std::move(name);
    Add(frame, s);
}

void ScriptedInput::Unplug(std::int64_t frame, int joystick) {
    Step s{Step::Kind::Unplug};
    s.joystick = joystick;
    Add(frame, s);
}

void ScriptedInput::Poll(InputFeed& feed, std::int64_t frame) {
    // Starts at next_, so steps of skipped frames are caught up in order; a tap whose two frames
    // fall into one call is not seen as held. Frame numbers must rise: an earlier one would move
    // next_ back and replay steps later.
    for (auto it = steps_.lower_bound(next_); it != steps_.end() && it->first <= frame; ++it) {
        for (const Step& s : it->second) {
            switch (s.kind) {
            case Step::Kind::Key: feed.SetKey(s.key, s.down); break;
            case Step::Kind::Axis: feed.SetAxis(s.joystick, s.axis, s.value); break;
            case Step::Kind::Pointer:
                feed.pointer = s.position;
                feed.pointerPresent = true;
                break;
            case Step::Kind::Finger: {
                glm::vec2 p = s.position;
                // (-1, -1) on a lift means that no position was given, as ParseAction does for
                // "up"; the finger then ends where the feed last had it.
                if (s.down == false && p == glm::vec2(-1.0f))
                    for (const auto& f : feed.fingers)
                        if (f.id == s.finger) p = f.position;
                feed.SetFinger(s.finger, p, s.down);
                break;
            }
            case Step::Kind::Connect: feed.joystickNames.push_back(s.name); break;
            case Step::Kind::Unplug:
                // Checked here because the number of connected joysticks is known only during
                // play. Those after the removed one move down by one.
                if (s.joystick >= 1 && s.joystick <= static_cast<int>(feed.joystickNames.size()))
                    feed.joystickNames.erase(feed.joystickNames.begin() + (s.joystick - 1));
                break;
            }
        }
    }
    next_ = frame + 1;
}

namespace {

// Reads a whole number in [min, max]; false when the next word is not one or is out of range.
template <class T>
bool ReadBounded(std::istream& in, T& value, T min, T max) {
    std::string word;
    if (!(in >> word)) return false;
    // The whole word must be the number, so "20x" is refused; reading with >> would take 20 and
    // leave the x behind.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= min && value <= max;
}

const std::string kFrameRange = "(0 to " + std::to_string(ScriptedInput::kMaxFrame) + ")";

// Adds what one line's action asks for; an error text when it is malformed.
std::string ParseAction(ScriptedInput& script, std::istringstream& in, std::int64_t frame, const std::string& action) {
    auto key = [&](Key& k) {
        std::string name;
        if (!(in >> name)) return false;
        k = KeyFromName(name);
        // KeyFromName gives Key::None for unknown names too, so the text itself tells a real
        // "None" from a mistake.
        return k != Key::None || name == "None";
    };
    if (action == "press" || action == "release" || action == "tap" || action == "hold") {
        Key k;
        if (!key(k)) return "unknown key name";
        if (action == "press") script.Press(frame, k);
        else if (action == "release") script.Release(frame, k);
        else if (action == "tap") script.Tap(frame, k);
        else {
            int frames = 0;
            if (!ReadBounded(in, frames, 1, static_cast<int>(ScriptedInput::kMaxFrame)))
                return "hold needs a number of frames (1 to " + std::to_string(ScriptedInput::kMaxFrame) + ")";
            script.Hold(frame, k, frames);
        }
    } else if (action == "axis") {
        std::string name;
        float v = 0;
        int j = 0, a = 0;
        if (!(in >> name >> v)) return "axis needs a name and a value";
        // Names are checked while parsing because SetAxis drops a bad number in silence. The value
        // is not, as SetAxis clamps it to -1..1.
        switch (ParseJoystickAxisName(name, j, a)) {
        case JoystickAxisName::Valid: break;
        case JoystickAxisName::OutOfRange: return "axis " + name + " does not exist (" + JoystickAxisRange() + ")";
        case JoystickAxisName::Other: return "axis names look like Joystick1Axis6";
        }
        script.Axis(frame, j, a, v);
    } else if (action == "pointer") {
        glm::vec2 p;
        if (!(in >> p.x >> p.y)) return "pointer needs x and y";
        script.Pointer(frame, p);
    } else if (action == "drag") {
        glm::vec2 a, b;
        int frames = 0;
        if (!(in >> a.x >> a.y >> b.x >> b.y) || !ReadBounded(in, frames, 1, ScriptedInput::kMaxDragFrames))
            return "drag needs x1 y1 x2 y2 frames (1 to " + std::to_string(ScriptedInput::kMaxDragFrames) + ")";
        script.Drag(frame, a, b, frames);
    } else if (action == "touch") {
        int id = 0;
        std::string phase;
        glm::vec2 p(-1.0f);
        if (!(in >> id >> phase)) return "touch needs a finger id and down, move or up";
        // Down and move make the same step; BeginFrame tells Began from Moved by whether it
        // already had the touch.
        if (phase == "down" || phase == "move") {
            if (!(in >> p.x >> p.y)) return "touch " + phase + " needs x and y";
            script.Finger(frame, id, p, true);
        } else if (phase == "up") {
            script.Finger(frame, id, p, false);
        } else {
            return "touch phase must be down, move or up";
        }
    } else if (action == "joystick") {
        std::string name;
        // Takes the rest of the line, so a name may contain spaces; nothing is left for the check
        // at the end.
        std::getline(in >> std::ws, name);
        if (name.empty()) return "joystick needs a name";
        script.Connect(frame, name);
    } else if (action == "unplug") {
        int j = 0;
        if (!(in >> j) || j < 1) return "unplug needs a joystick number";
        script.Unplug(frame, j);
    } else {
        return "unknown action \"" + action + "\"";
    }
    std::string rest;
    if (action != "joystick" && (in >> rest)) return "unexpected \"" + rest + "\"";
    return {};
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(const std::string& text, std::string& error) {
    ScriptedInput script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // A carriage return counts as blank, so empty lines in a file with Windows line ends are
        // skipped.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::int64_t frame = 0;
        const char* const wordEnd = word.data() + word.size();
        const auto [end, ec] = std::from_chars(word.data(), wordEnd, frame);
        // The order sorts the errors: "12x" fails here and "-5" at the next test. A number too big
        // for 64 bits is read to its end with frame left at 0, so the range test has to look at ec
        // as well.
        if (end != wordEnd || ec == std::errc::invalid_argument) return fail("expected a frame number");
        if (ec == std::errc() && frame < 0) return fail("frame numbers start at 0");
        if (ec != std::errc() || frame > kMaxFrame) return fail("frame " + word + " is out of range " + kFrameRange);
        std::string action;
        if (!(in >> action)) return fail("expected an action after the frame number");
        if (std::string e = ParseAction(script, in, frame, action); !e.empty()) return fail(e);
        // Tested after each line, so the count can pass the bound by one line's steps at most,
        // 3603 for the longest drag.
        if (script.stepCount() > kMaxSteps)
            return fail("the script builds more than " + std::to_string(kMaxSteps) + " steps");
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened and fails only when read, so it gets its own message.
    // Passing ec keeps the test from throwing.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // Read one byte past the bound, so an endless file (a device) is refused, not read forever.
    std::string text(kMaxBytes + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(f.gcount()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case, so only
    // badbit counts as an error.
    if (f.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    if (text.size() > kMaxBytes) {
        error = path + ": longer than " + std::to_string(kMaxBytes >> 20) + " MB; a script is refused past that";
        return std::nullopt;
    }
    auto s = Parse(text, error);
    if (!s) error = path + ": " + error;
    return s;
}

}  // namespace engine
