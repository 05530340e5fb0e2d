/*
 * Turns the device state that sources write into an InputFeed into one snapshot a frame, which the
 * queries then read. BeginFrame polls the sources and then the hook, and derives keys, touches,
 * pointer and axes in an order where later parts build on earlier ones. The feed lives on between
 * frames; went-down and went-up come from comparing the current key set with the previous one.
 * ResetInput clears keys and axes and leaves two flags for the next BeginFrame to act on. Names
 * that are not known are reported once and read as released or 0.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr float kDeadZone = 0.05f;       // smoothed joystick axes ignore less than this
constexpr float kKeyAxisSpeed = 3.0f;    // units per second for keyboard-driven axes

// Moves v by at most step and returns target itself once it is that near: from 0.98 towards 1 with
// step 0.05 the result is 1, so an axis never overshoots.
float Toward(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}
}  // namespace

void InputFeed::SetAxis(int joystick, int axis, float value) {
    if (joystick < 1 || joystick > kMaxJoysticks || axis < 1 || axis > kJoystickAxes) return;
    axes[static_cast<std::size_t>(joystick - 1)][static_cast<std::size_t>(axis - 1)] =
        std::clamp(value, -1.0f, 1.0f);
}

void InputFeed::SetFinger(int id, glm::vec2 position, bool down) {
    for (auto& f : fingers)
        if (f.id == id) {
            f.position = position;
            f.down = down;
            return;
        }
    fingers.push_back({id, position, down});
}

Input::Input() {
    SetButton("Fire1", {Key::Mouse0, Key::LeftControl});
    SetButton("Fire2", {Key::Mouse1, Key::LeftAlt});
    SetButton("Jump", {Key::Space});
    SetButton("Submit", {Key::Return, Key::KeypadEnter, Key::Space});
    SetButton("Cancel", {Key::Escape});
}

void Input::AddSource(InputSource* source) {
    // A source listed twice would be polled twice a frame. The list does not own it, so it must be
    // removed before it is destroyed.
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Input::RemoveSource(InputSource* source) { std::erase(sources_, source); }

void Input::SetButton(std::string name, std::vector<Key> keys) {
    for (auto& [n, k] : buttons_)
        if (n == name) {
            k = std::move(keys);
            return;
        }
    buttons_.emplace_back(std::move(name), std::move(keys));
}

void Input::BeginFrame(float frameSeconds, std::int64_t frame) {
    // These two describe a single frame, so they are emptied before the sources add to them; held
    // keys, axes and the pointer carry over.
    feed_.scroll = {};
    feed_.joysticksLost.clear();
    for (InputSource* s : sources_) s->Poll(feed_, frame);
    if (feedHook_) feedHook_->Poll(feed_, frame);

    // A copy, so that the any-joystick buttons and the simulated Mouse0 set below do not get into
    // the feed, where they would persist.
    std::bitset<kKeyCount> next = feed_.keys;
    // Any-joystick buttons follow the numbered ones.
    for (int b = 0; b < kJoystickButtons; ++b) {
        bool any = false;
        for (int j = 1; j <= kMaxJoysticks && !any; ++j)
            any = next.test(static_cast<std::size_t>(JoystickButtonKey(j, b)));
        next.set(static_cast<std::size_t>(JoystickButtonKey(0, b)), any);
    }

    // Touches, with phases derived from the finger list.
    std::vector<Touch> touches;
    for (const auto& f : feed_.fingers) {
        Touch t{f.id, f.position, {0, 0}, TouchPhase::Began};
        auto old = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == f.id; });
        // A touch that ended last frame is not continued: a finger back under the same id starts
        // again as Began, with no delta.
        if (old != touches_.end() && old->phase != TouchPhase::Ended) {
            t.deltaPosition = f.position - old->position;
            t.phase = !f.down ? TouchPhase::Ended
                              : (t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved);
        } else if (!f.down) {
            t.phase = TouchPhase::Ended;
        }
        touches.push_back(t);
    }
    touches_ = std::move(touches);
    // Done after the phases are set, so a lifted finger is reported as Ended for one frame and is
    // gone in the next.
    std::erase_if(feed_.fingers, [](const InputFeed::Finger& f) { return !f.down; });

    pointer_ = feed_.pointer;
    if (simulateMouseWithTouches && !touches_.empty()) {
        pointer_ = touches_.front().position;
        if (touches_.front().phase != TouchPhase::Ended) next.set(static_cast<std::size_t>(Key::Mouse0));
    }
    scroll_ = feed_.scroll;

    if (resetPending_) {
        // Keys held through a reset do not count as pressed again.
        previous_ = next;
        resetPending_ = false;
    } else {
        previous_ = current_;
    }
    current_ = next;

    raw_ = feed_.axes;
    // After a reset the axes read 0 until a frame in which the whole feed table is exactly 0, so
    // one stick held through the reset masks the others too.
    if (axesHeldAtZero_) {
        bool allZero = true;
        for (const auto& j : raw_)
            for (float v : j) allZero = allZero && v == 0.0f;
        if (allZero) axesHeldAtZero_ = false;
        else raw_ = {};
    }
    for (std::size_t j = 0; j < raw_.size(); ++j)
        for (std::size_t a = 0; a < raw_[j].size(); ++a)
            smooth_[j][a] = std::fabs(raw_[j][a]) < kDeadZone ? 0.0f : raw_[j][a];

    // Held reads current_, so this has to come after current_ is assigned. Opposite keys cancel to
    // 0.
    auto keyAxis = [&](Key neg, Key neg2, Key pos, Key pos2) {
        float v = 0;
        if (Held(neg) || Held(neg2)) v -= 1;
        if (Held(pos) || Held(pos2)) v += 1;
        return v;
    };
    const float h = keyAxis(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    const float v = keyAxis(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    // At 1/60 s a step is 0.05, so a held key takes 20 frames from 0 to 1. Negative time counts as
    // 0, since a negative step would drive the axis away from its target.
    const float step = kKeyAxisSpeed * std::max(frameSeconds, 0.0f);
    // Reversing direction snaps through zero, as players expect.
    if (h != 0 && horizontal_ * h < 0) horizontal_ = 0;
    if (v != 0 && vertical_ * v < 0) vertical_ = 0;
    horizontal_ = Toward(horizontal_, h, step);
    vertical_ = Toward(vertical_, v, step);
}

// Leaves the feed alone: a key still down there reads held again after the next BeginFrame, but
// without a went-down. Pointer, scroll and touches keep their values.
void Input::ResetInput() {
    current_.reset();
    previous_.reset();
    resetPending_ = true;
    axesHeldAtZero_ = true;
    raw_ = {};
    smooth_ = {};
    horizontal_ = vertical_ = 0;
}

// The result points into buttons_ and is good until the next SetButton, which may move or replace
// the list.
const std::vector<Key>* Input::ButtonKeys(std::string_view name) const {
    for (const auto& [n, k] : buttons_)
        if (n == name) return &k;
    Unknown("button", name);
    return nullptr;
}

bool Input::ButtonHeld(std::string_view name) const {
    const auto* keys = ButtonKeys(name);
    if (!keys) return false;
    return std::any_of(keys->begin(), keys->end(), [&](Key k) { return KeyHeld(k); });
}

bool Input::ButtonState(std::string_view name, bool& was, bool& is) const {
    const auto* keys = ButtonKeys(name);
    was = is = false;
    if (!keys) return false;
    // The keys act as one: if Space was held last frame and Return joins it now, Submit has both
    // was and is set, so no second press is reported.
    for (Key k : *keys) {
        was = was || WasHeld(k);
        is = is || Held(k);
    }
    return true;
}

bool Input::ButtonWentDown(std::string_view name) const {
    bool was, is;
    return ButtonState(name, was, is) && is && !was;
}

bool Input::ButtonWentUp(std::string_view name) const {
    bool was, is;
    return ButtonState(name, was, is) && was && !is;
}

namespace {
// A decimal number without sign (false for anything else); one too large for an int reads as
// the largest, which is past every range.
bool ReadNumber(std::string_view digits, int& value) {
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (end != digits.data() + digits.size()) return false;
    // On overflow from_chars still stops after the last digit but leaves value unchanged, hence
    // the explicit maximum.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<int>::max();
    return true;
}
}  // namespace

// "Joystick2Axis10" loses its prefix, and the text on either side of "Axis" gives 2 and 10. The
// two outputs are written only for Valid; "Joystick9Axis1" is OutOfRange and leaves them alone.
JoystickAxisName ParseJoystickAxisName(std::string_view name, int& joystick, int& axis) {
    constexpr std::string_view prefix = "Joystick", middle = "Axis";
    if (!name.starts_with(prefix)) return JoystickAxisName::Other;
    name.remove_prefix(prefix.size());
    const auto mid = name.find(middle);
    if (mid == std::string_view::npos) return JoystickAxisName::Other;
    int j = 0, a = 0;
    if (!ReadNumber(name.substr(0, mid), j) || !ReadNumber(name.substr(mid + middle.size()), a))
        return JoystickAxisName::Other;
    if (j < 1 || j > kMaxJoysticks || a < 1 || a > kJoystickAxes) return JoystickAxisName::OutOfRange;
    joystick = j;
    axis = a;
    return JoystickAxisName::Valid;
}

std::string JoystickAxisRange() {
    return "joysticks 1 to " + std::to_string(kMaxJoysticks) + ", axes 1 to " + std::to_string(kJoystickAxes);
}

bool Input::JoystickAxis(const AxisTable& table, std::string_view name, float& value) const {
    int j = 0, a = 0;
    value = 0.0f;
    switch (ParseJoystickAxisName(name, j, a)) {
    case JoystickAxisName::Valid:
        value = table[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(a - 1)];
        return true;
    case JoystickAxisName::OutOfRange:
        ReportOnce("axis:" + std::string(name), "Input axis \"" + std::string(name) + "\" does not exist (" +
                                                     JoystickAxisRange() + "); it reads 0.");
        // True although no such axis exists: the shape matched, so callers stop here and do not
        // report the name again as unknown.
        return true;
    case JoystickAxisName::Other: break;
    }
    return false;
}

float Input::SmoothedAxis(std::string_view name) const {
    if (float v; JoystickAxis(smooth_, name, v)) return v;
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    Unknown("axis", name);
    return 0.0f;
}

float Input::RawAxis(std::string_view name) const {
    if (float v; JoystickAxis(raw_, name, v)) return v;
    auto keyAxis = [&](Key n1, Key n2, Key p1, Key p2) {
        return (Held(p1) || Held(p2) ? 1.0f : 0.0f) - (Held(n1) || Held(n2) ? 1.0f : 0.0f);
    };
    if (name == "Horizontal") return keyAxis(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    if (name == "Vertical") return keyAxis(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    Unknown("axis", name);
    return 0.0f;
}

void Input::Unknown(std::string_view what, std::string_view name) const {
    // The prefix keeps a button and an axis of the same name apart, so each gets its own message.
    ReportOnce(std::string(what) + ":" + std::string(name),
               "Input " + std::string(what) + " \"" + std::string(name) + "\" is not set up; it reads as released.");
}

void Input::ReportOnce(std::string key, const std::string& message) const {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(std::move(key));
    if (log_) log_->Warning(message);
}

}  // namespace engine
