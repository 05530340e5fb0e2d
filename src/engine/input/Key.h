#pragma once
#include <optional>
#include <string_view>

#include "engine/input/KeyList.h"

namespace engine {

enum class Key : int {
#define HOLESHOT_KEY_ENUM(name) name,
    HOLESHOT_KEYS(HOLESHOT_KEY_ENUM)
#undef HOLESHOT_KEY_ENUM
    Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);
constexpr int kMaxJoysticks = 8;
constexpr int kJoystickButtons = 20;
constexpr int kJoystickAxes = 10;

// The key's name exactly as the enumeration spells it ("LeftArrow", "Joystick1Button9").
std::string_view KeyName(Key key);
// The first key, in ascending key order, whose name equals `name`; Key::None if none does.
Key KeyFromName(std::string_view name);
// Joystick button `button` (0..19) of joystick `joystick` (1..8), or of any joystick for 0.
constexpr Key JoystickButtonKey(int joystick, int button) {
    if (button < 0 || button >= kJoystickButtons || joystick < 0 || joystick > kMaxJoysticks) return Key::None;
    const int base = joystick == 0 ? static_cast<int>(Key::JoystickButton0)
                                   : static_cast<int>(Key::Joystick1Button0) + (joystick - 1) * kJoystickButtons;
    return static_cast<Key>(base + button);
}
Key MouseButtonKey(int button);

}  // namespace engine
