#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
#define HOLESHOT_KEY_NAME(name) #name,
    HOLESHOT_KEYS(HOLESHOT_KEY_NAME)
#undef HOLESHOT_KEY_NAME
};
}  // namespace

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Key>(i);
    return Key::None;
}

Key JoystickButtonKey(int joystick, int button) {
    if (button < 0 || button >= kJoystickButtons || joystick < 0 || joystick > kMaxJoysticks)
        return Key::None;
    const int base = joystick == 0 ? static_cast<int>(Key::JoystickButton0)
                                   : static_cast<int>(Key::Joystick1Button0) + (joystick - 1) * kJoystickButtons;
    return static_cast<Key>(base + button);
}

Key MouseButtonKey(int button) {
    if (button < 0 || button > 6) return Key::None;
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

}  // namespace engine
