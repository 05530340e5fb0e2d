// Key, binding and joystick-axis names as stored settings and scripts spell them: a name that
// is found reads back as itself, and a valid axis name is in range.
#include "FuzzSupport.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "platform/racingkit/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = fuzz::Text(data, size);
    const engine::Key key = engine::KeyFromName(name);
    if (key != engine::Key::None && engine::KeyName(key) != name) __builtin_trap();
    if (platform::BindingToKey(name) != key && !name.empty()) __builtin_trap();
    int joystick = -1, axis = -1;
    if (engine::ParseJoystickAxisName(name, joystick, axis) == engine::JoystickAxisName::Valid &&
        (joystick < 1 || joystick > engine::kMaxJoysticks || axis < 1 || axis > engine::kJoystickAxes))
        __builtin_trap();
    return 0;
}
