/*
 * Collects SDL events between frames and hands the result to the engine's input model in one go.
 * HandleEvent only records what arrives: keys and pad buttons go into latches, finger events into
 * a queue, wheel movement into a sum, and the pointer and sticks as their latest value. Poll then
 * writes that state to the feed, clears what counts once, and lets the latches carry out the
 * releases they held back. Pads enter and leave pads_ as devices come and go, and a pad's place in
 * that vector is its joystick number less one.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// --- Controller mapping: the one place that fixes which pad control is which number ----------
constexpr ControllerAxisMapping kAxisTable[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 1, false, "left stick x"},
    {SDL_CONTROLLER_AXIS_LEFTY, 2, true, "left stick y"},
    {SDL_CONTROLLER_AXIS_RIGHTX, 3, false, "right stick x"},
    {SDL_CONTROLLER_AXIS_RIGHTY, 4, true, "right stick y"},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 5, false, "left trigger"},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 6, false, "right trigger"},
};

// The touchpad click is left out: twenty numbers, twenty-one SDL buttons.
constexpr ControllerButtonMapping kButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, "d-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, "d-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2, "d-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3, "d-pad right"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4, "left shoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5, "right shoulder"},
    {SDL_CONTROLLER_BUTTON_BACK, 6, "back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, 7, "guide"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8, "left stick click"},
    {SDL_CONTROLLER_BUTTON_START, 9, "start"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 10, "right stick click"},
    {SDL_CONTROLLER_BUTTON_MISC1, 11, "misc"},
    {SDL_CONTROLLER_BUTTON_PADDLE1, 12, "paddle 1"},
    {SDL_CONTROLLER_BUTTON_PADDLE2, 13, "paddle 2"},
    {SDL_CONTROLLER_BUTTON_PADDLE3, 14, "paddle 3"},
    {SDL_CONTROLLER_BUTTON_PADDLE4, 15, "paddle 4"},
    {SDL_CONTROLLER_BUTTON_A, 16, "south face button"},
    {SDL_CONTROLLER_BUTTON_B, 17, "east face button"},
    {SDL_CONTROLLER_BUTTON_X, 18, "west face button"},
    {SDL_CONTROLLER_BUTTON_Y, 19, "north face button"},
};

// Gives -1 for a button without a row, such as the touchpad click, so a caller has to test the
// result before using it as an index.
constexpr int ButtonNumber(int sdlButton) {
    for (const auto& m : kButtonTable)
        if (m.sdlButton == sdlButton) return m.button;
    return -1;
}
// Looked up at compile time, so the d-pad axes in Poll follow the table if its numbers change.
// Dropping one of these rows would give -1 here, and bitset::test throws on that index.
constexpr int kDpadUp = ButtonNumber(SDL_CONTROLLER_BUTTON_DPAD_UP);
constexpr int kDpadDown = ButtonNumber(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
constexpr int kDpadLeft = ButtonNumber(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
constexpr int kDpadRight = ButtonNumber(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

// --- Keyboard: SDL keycodes (what the key is labelled on the player's layout) ----------------
constexpr std::pair<SDL_Keycode, Key> kKeyTable[] = {
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab}, {SDLK_CLEAR, Key::Clear},
    {SDLK_RETURN, Key::Return}, {SDLK_RETURN2, Key::Return}, {SDLK_PAUSE, Key::Pause},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space}, {SDLK_EXCLAIM, Key::Exclaim},
    {SDLK_QUOTEDBL, Key::DoubleQuote}, {SDLK_HASH, Key::Hash}, {SDLK_DOLLAR, Key::Dollar},
    {SDLK_AMPERSAND, Key::Ampersand}, {SDLK_QUOTE, Key::Quote}, {SDLK_LEFTPAREN, Key::LeftParen},
    {SDLK_RIGHTPAREN, Key::RightParen}, {SDLK_ASTERISK, Key::Asterisk}, {SDLK_PLUS, Key::Plus},
    {SDLK_COMMA, Key::Comma}, {SDLK_MINUS, Key::Minus}, {SDLK_PERIOD, Key::Period},
    {SDLK_SLASH, Key::Slash}, {SDLK_COLON, Key::Colon}, {SDLK_SEMICOLON, Key::Semicolon},
    {SDLK_LESS, Key::Less}, {SDLK_EQUALS, Key::Equals}, {SDLK_GREATER, Key::Greater},
    {SDLK_QUESTION, Key::Question}, {SDLK_AT, Key::At}, {SDLK_LEFTBRACKET, Key::LeftBracket},
    {SDLK_BACKSLASH, Key::Backslash}, {SDLK_RIGHTBRACKET, Key::RightBracket}, {SDLK_CARET, Key::Caret},
    {SDLK_UNDERSCORE, Key::Underscore}, {SDLK_BACKQUOTE, Key::BackQuote}, {SDLK_DELETE, Key::Delete},
    {SDLK_KP_0, Key::Keypad0}, {SDLK_KP_1, Key::Keypad1}, {SDLK_KP_2, Key::Keypad2},
    {SDLK_KP_3, Key::Keypad3}, {SDLK_KP_4, Key::Keypad4}, {SDLK_KP_5, Key::Keypad5},
    {SDLK_KP_6, Key::Keypad6}, {SDLK_KP_7, Key::Keypad7}, {SDLK_KP_8, Key::Keypad8},
    {SDLK_KP_9, Key::Keypad9}, {SDLK_KP_PERIOD, Key::KeypadPeriod}, {SDLK_KP_DIVIDE, Key::KeypadDivide},
    {SDLK_KP_MULTIPLY, Key::KeypadMultiply}, {SDLK_KP_MINUS, Key::KeypadMinus},
    {SDLK_KP_PLUS, Key::KeypadPlus}, {SDLK_KP_ENTER, Key::KeypadEnter}, {SDLK_KP_EQUALS, Key::KeypadEquals},
    {SDLK_UP, Key::UpArrow}, {SDLK_DOWN, Key::DownArrow}, {SDLK_RIGHT, Key::RightArrow},
    {SDLK_LEFT, Key::LeftArrow}, {SDLK_INSERT, Key::Insert}, {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End}, {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_F1, Key::F1}, {SDLK_F2, Key::F2}, {SDLK_F3, Key::F3}, {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5}, {SDLK_F6, Key::F6}, {SDLK_F7, Key::F7}, {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9}, {SDLK_F10, Key::F10}, {SDLK_F11, Key::F11}, {SDLK_F12, Key::F12},
    {SDLK_F13, Key::F13}, {SDLK_F14, Key::F14}, {SDLK_F15, Key::F15},
    {SDLK_NUMLOCKCLEAR, Key::Numlock}, {SDLK_CAPSLOCK, Key::CapsLock}, {SDLK_SCROLLLOCK, Key::ScrollLock},
    {SDLK_RSHIFT, Key::RightShift}, {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RCTRL, Key::RightControl},
    {SDLK_LCTRL, Key::LeftControl}, {SDLK_RALT, Key::RightAlt}, {SDLK_LALT, Key::LeftAlt},
    {SDLK_LGUI, Key::LeftCommand}, {SDLK_RGUI, Key::RightCommand}, {SDLK_MODE, Key::AltGr},
    {SDLK_HELP, Key::Help}, {SDLK_PRINTSCREEN, Key::Print}, {SDLK_SYSREQ, Key::SysReq},
    {SDLK_MENU, Key::Menu}, {SDLK_APPLICATION, Key::Menu},
};

// Relies on the letters, and likewise the digits, being consecutive in Key: for 'c' the distance
// from 'a' is 2, which gives Key::A + 2.
Key Offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

// The label on the key decides first and its position only as a fallback. Where the player's
// layout puts A on the key at SDL_SCANCODE_Q, pressing it gives Key::A, not Key::Q.
Key KeyOf(SDL_Keycode sym, SDL_Scancode scancode) {
    // SDL's letter keycodes are the lowercase characters whether or not shift is down, so one
    // range covers both cases.
    if (sym >= SDLK_a && sym <= SDLK_z) return Offset(Key::A, sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return Offset(Key::Alpha0, sym - SDLK_0);
    // Searched before the fallback by position, so a digit-row key labelled & gives Ampersand and
    // not the digit at that place.
    for (const auto& [s, k] : kKeyTable)
        if (s == sym) return k;
    // Layouts whose letter keys carry other characters still give the letters by position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Offset(Key::A, scancode - SDL_SCANCODE_A);
    // SDL orders these scancodes 1 to 9 and then 0, unlike the characters, so the range starts at
    // Alpha1 and zero is handled by itself.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return Offset(Key::Alpha1, scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return Key::Alpha0;
    return Key::None;
}

// SDL numbers the middle button before the right one while the engine has right as Mouse1 and
// middle as Mouse2, so the number cannot simply be shifted.
Key MouseKey(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return Key::Mouse0;
    case SDL_BUTTON_RIGHT: return Key::Mouse1;
    case SDL_BUTTON_MIDDLE: return Key::Mouse2;
    case SDL_BUTTON_X1: return Key::Mouse3;
    case SDL_BUTTON_X2: return Key::Mouse4;
    default: return Key::None;
    }
}

// The default opener. It turns the device index, which can change as devices come and go, into the
// lasting instance id. The caller owns the returned handle and has to pass it to Close.
std::optional<SdlInput::OpenedController> OpenWithSdl(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return std::nullopt;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return std::nullopt;
    const char* name = SDL_GameControllerName(pad);
    return SdlInput::OpenedController{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)),
                                      name ? name : "Controller", pad};
}

// The default mapping check. An empty result means that SDL can use the device as a game
// controller, not that the lookup failed.
std::optional<std::string> UnmappedWithSdl(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) return std::nullopt;
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    // A GUID is written as 32 hex digits, plus one byte for the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    return "\"" + std::string(name ? name : "Joystick") + "\" (GUID " + guid + ")";
}

void Close(const SdlInput::OpenedController& c) {
    if (c.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
}

}  // namespace

std::span<const ControllerAxisMapping> ControllerAxisTable() { return kAxisTable; }
std::span<const ControllerButtonMapping> ControllerButtonTable() { return kButtonTable; }

// Each side has its own divisor because the signed range is uneven: -32768 / 32768 is -1 and 32767
// / 32767 is 1. With 32768 for both, full right would stop just short of 1.
float ControllerAxisValue(int raw) {
    raw = std::clamp(raw, -32768, 32767);
    return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

template <std::size_t N>
void SdlInput::Latch<N>::Set(std::size_t i, bool down) {
    // The bitset members below throw on an index out of range, so such an index is dropped here.
    if (i >= N) return;
    if (down) {
        held.set(i);
        pressed.set(i);
        // A new press cancels a waiting release: down, up, down before one poll leaves the key
        // held afterwards.
        deferred.reset(i);
    } else if (pressed.test(i)) {
        // No poll has seen this press yet, so held stays set and the release waits for AfterPoll.
        deferred.set(i);
    } else {
        held.reset(i);
    }
}

template <std::size_t N>
void SdlInput::Latch<N>::AfterPoll() {
    // Has to run after the caller has read held. A key tapped between two polls is still held in
    // the first, is dropped here, and reads released in the second.
    held &= ~deferred;
    deferred.reset();
    pressed.reset();
}

// Key::None marks a scancode without a recorded press, which is what the key-up path in
// HandleEvent tests for.
SdlInput::SdlInput(Log* log) : log_(log), opener_(OpenWithSdl), mappingCheck_(UnmappedWithSdl) { scancodeKeys_.fill(Key::None); }

// The pads own their SDL handles, so this has to run while SDL's controller subsystem is still up.
SdlInput::~SdlInput() {
    for (const Pad& p : pads_) Close(p.info);
}

// Scales to pixels before flipping, since the display height is in pixels. With a scale of 2 and a
// height of 1440, a y of 100 points becomes 1440 - 200 = 1240.
glm::vec2 SdlInput::ToScreen(float x, float y) const {
    return {x * pointScale_.x, static_cast<float>(display().height) - y * pointScale_.y};
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // An auto-repeat would mark the key as freshly pressed, and a release right after it would
        // then be held back for a press that a poll had already seen.
        if (e.key.repeat) break;
        const auto sc = static_cast<std::size_t>(e.key.keysym.scancode);
        // Guards the index into scancodeKeys_, which has 512 entries.
        if (sc >= scancodeKeys_.size()) break;
        const bool down = e.type == SDL_KEYDOWN;
        // A release ends whatever its press began, even if the layout changed in between.
        Key key = down ? KeyOf(e.key.keysym.sym, e.key.keysym.scancode) : scancodeKeys_[sc];
        // Without a recorded press, for instance after a focus loss cleared the table, the key is
        // worked out as for a press. Releasing a key that is not held changes nothing.
        if (!down && key == Key::None) key = KeyOf(e.key.keysym.sym, e.key.keysym.scancode);
        scancodeKeys_[sc] = down ? key : Key::None;
        if (key != Key::None) keys_.Set(static_cast<std::size_t>(key), down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches press Mouse0 through the input model
        // A button without a Key presses nothing, but its event still updates the pointer below.
        if (Key k = MouseKey(e.button.button); k != Key::None)
            keys_.Set(static_cast<std::size_t>(k), e.type == SDL_MOUSEBUTTONDOWN);
        pointer_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        pointerMoved_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        pointerMoved_ = true;
        break;
    case SDL_MOUSEWHEEL: {
        // With a flipped wheel SDL reports the values with the opposite sign, so -1 is turned back
        // into 1.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        scroll_ += glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a touch-down may claim a slot. A motion or lift from a finger that has none gets -1
        // and is dropped.
        const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        const Display& d = display();
        // SDL gives touches as fractions of the window with y growing downwards, so they scale by
        // the display size and not by pointScale_. On 1280×720, (0.25, 0.25) becomes (320, 540).
        const glm::vec2 p(e.tfinger.x * static_cast<float>(d.width), (1.0f - e.tfinger.y) * static_cast<float>(d.height));
        fingerEvents_.push_back({slot, p, e.type != SDL_FINGERUP});
        break;
    }
    // In the two added events, which is a device index; in the removed, axis and button events it
    // is the instance id. The handlers called here expect exactly that.
    case SDL_JOYDEVICEADDED: NoteUnmapped(e.jdevice.which); break;
    case SDL_CONTROLLERDEVICEADDED: AddController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: RemoveController(e.cdevice.which); break;
    // Events from a pad that is not in pads_, such as one turned away by AddController, are
    // dropped.
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* p = FindPad(e.caxis.which))
            for (const auto& m : kAxisTable)
                if (m.sdlAxis == e.caxis.axis) {
                    const float v = ControllerAxisValue(e.caxis.value);
                    // Engine axes count from 1 and the array from 0. Pushing the left stick fully
                    // up gives raw -32768, so v is -1 and axes[1] receives 1.
                    p->axes[static_cast<std::size_t>(m.axis - 1)] = m.flipped ? -v : v;
                }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* p = FindPad(e.cbutton.which))
            if (int b = ButtonNumber(e.cbutton.button); b >= 0)
                p->buttons.Set(static_cast<std::size_t>(b), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window has the focus would otherwise stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseKeysAndButtons();
            focused_ = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused_ = true;
        }
        break;
    default: break;
    }
}

// Maps SDL's arbitrary finger ids to small slot numbers and reuses the lowest free one: with slots
// {41, -1, 43} a new finger gets slot 1. The vector grows only when no slot is free. Returns -1
// for an unknown finger when create is false.
int SdlInput::FingerSlot(std::int64_t sdlFinger, bool create) {
    for (std::size_t i = 0; i < fingerSlots_.size(); ++i)
        if (fingerSlots_[i] == sdlFinger) return static_cast<int>(i);
    if (!create) return -1;
    // A slot lifted since the last poll stays reserved until that poll reports it ended.
    auto busy = [&](std::size_t i) {
        return fingerSlots_[i] != -1 ||
               std::any_of(fingerEvents_.begin(), fingerEvents_.end(), [&](const FingerEvent& f) { return f.slot == static_cast<int>(i); });
    };
    for (std::size_t i = 0; i < fingerSlots_.size(); ++i)
        if (!busy(i)) {
            fingerSlots_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    fingerSlots_.push_back(sdlFinger);
    return static_cast<int>(fingerSlots_.size() - 1);
}

// The pointer goes into the pads_ vector, so it is good only until a pad is added or removed.
SdlInput::Pad* SdlInput::FindPad(std::int32_t instanceId) {
    for (Pad& p : pads_)
        if (p.info.instanceId == instanceId) return &p;
    return nullptr;
}

// The device is opened before the other checks because its instance id is known only then. Each
// path that turns it away afterwards must close it again.
void SdlInput::AddController(int deviceIndex) {
    std::optional<OpenedController> opened = opener_ ? opener_(deviceIndex) : std::nullopt;
    if (!opened) {
        if (log_) log_->Warning("Input: the controller at device " + std::to_string(deviceIndex) + " could not be opened.");
        return;
    }
    if (FindPad(opened->instanceId)) {  // SDL announces a pad once per subsystem start and once per plug
        // SDL counts how often a pad is opened, so this gives back only the second opening and the
        // stored handle keeps working.
        Close(*opened);
        return;
    }
    if (pads_.size() >= static_cast<std::size_t>(kMaxJoysticks)) {
        if (log_) log_->Warning("Input: more than " + std::to_string(kMaxJoysticks) + " controllers; \"" + opened->name + "\" is ignored.");
        Close(*opened);
        return;
    }
    pads_.push_back(Pad{std::move(*opened), {}, {}});
    padsChanged_ = true;
    // The name was moved into the stored pad, so it is read from there; the new size is the
    // joystick number.
    if (log_) log_->Info("Input: \"" + pads_.back().info.name + "\" connected as joystick " + std::to_string(pads_.size()) + ".");
}

void SdlInput::NoteUnmapped(int deviceIndex) {
    const std::optional<std::string> joystick = mappingCheck_ ? mappingCheck_(deviceIndex) : std::nullopt;
    if (!joystick || !log_) return;
    log_->Warning("Input: " + *joystick + " is connected but has no controller mapping, so it cannot play" +
                  (mappingsFile_.empty() ? std::string(".") : "; add a line for it to " + mappingsFile_ + "."));
}

// The lost number is the one valid at that moment, before the later pads move down. Unplugging
// joystick 1 and then the pad that took its place records 1 twice.
void SdlInput::RemoveController(std::int32_t instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (it->info.instanceId == instanceId) {
            if (log_) log_->Info("Input: joystick " + std::to_string(it - pads_.begin() + 1) + " (\"" + it->info.name + "\") disconnected.");
            Close(it->info);
            padsLost_.push_back(static_cast<int>(it - pads_.begin()) + 1);
            pads_.erase(it);
            padsChanged_ = true;
            // Leaves at once, because erase has invalidated the iterator.
            return;
        }
}

// Covers the keyboard and the mouse buttons, which share keys_; pad buttons keep their state.
// Going through Set lets a press that no poll has seen yet still reach one.
void SdlInput::ReleaseKeysAndButtons() {
    for (std::size_t i = 0; i < keys_.held.size(); ++i)
        if (keys_.held.test(i)) keys_.Set(i, false);
    scancodeKeys_.fill(Key::None);
}

void SdlInput::Poll(InputFeed& feed, std::int64_t) {
    // Only differences from the last poll are written. A key held in both polls is left alone, and
    // so is whatever another source wrote for it.
    const std::bitset<kKeyCount> changed = keys_.held ^ appliedKeys_;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (changed.test(i)) feed.keys.set(i, keys_.held.test(i));
    // Copied before AfterPoll drops the held-back releases. The next poll then finds those keys
    // changed and writes them as released.
    appliedKeys_ = keys_.held;
    keys_.AfterPoll();

    if (pointerMoved_) {
        feed.pointer = pointer_;
        feed.pointerPresent = true;
        pointerMoved_ = false;
    }
    feed.scroll += scroll_;
    scroll_ = {};

    for (const FingerEvent& f : fingerEvents_) feed.SetFinger(f.slot, f.position, f.down);
    // Slots are freed only after the whole queue has been passed on, so one slot number never
    // stands for two different fingers within a batch.
    for (const FingerEvent& f : fingerEvents_)
        if (!f.down) fingerSlots_[static_cast<std::size_t>(f.slot)] = -1;
    fingerEvents_.clear();

    // Pads: joystick j is pads_[j-1]; numbers that emptied since the last poll read released.
    const std::size_t slots = std::min<std::size_t>(std::max(pads_.size(), appliedPads_), kMaxJoysticks);
    for (std::size_t j = 0; j < slots; ++j) {
        const int number = static_cast<int>(j) + 1;
        // Null for a number that has just emptied. If three pads became two, j = 2 is still
        // visited once, and its buttons are written as released and its axes as 0.
        Pad* pad = j < pads_.size() ? &pads_[j] : nullptr;
        for (int b = 0; b < kJoystickButtons; ++b)
            feed.SetKey(JoystickButtonKey(number, b), pad && pad->buttons.held.test(static_cast<std::size_t>(b)));
        for (int a = 1; a <= kJoystickAxes; ++a) {
            float v = pad ? pad->axes[static_cast<std::size_t>(a - 1)] : 0.0f;
            // No row of kAxisTable feeds these two axes, so they are computed from the held d-pad
            // buttons. Right alone gives 1 - 0 = 1; right and left together cancel to 0.
            if (pad && (a == kDpadAxisX || a == kDpadAxisY)) {
                const auto& h = pad->buttons.held;
                v = a == kDpadAxisX ? float(h.test(kDpadRight)) - float(h.test(kDpadLeft))
                                    : float(h.test(kDpadUp)) - float(h.test(kDpadDown));
            }
            feed.SetAxis(number, a, v);
        }
        // Comes after the axes as well as the buttons, so that a quick d-pad tap shows in both.
        if (pad) pad->buttons.AfterPoll();
    }
    appliedPads_ = pads_.size();
    feed.joysticksLost.insert(feed.joysticksLost.end(), padsLost_.begin(), padsLost_.end());
    padsLost_.clear();
    feed.focused = focused_;
    // The list is rebuilt whole, because removing one pad renumbers those behind it.
    if (padsChanged_) {
        feed.joystickNames.clear();
        for (const Pad& p : pads_) feed.joystickNames.push_back(p.info.name);
        padsChanged_ = false;
    }
}

}  // namespace engine
