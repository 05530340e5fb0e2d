/*
 * Translates between the forms of a binding: the player, device and action used in code, the
 * settings key built from them, and the key name stored there. WriteDefaultBindings and
 * ReadBinding both go through BindingKey, so they agree on the key text. BindingToKey then turns a
 * stored name into a key. The word table and the default table are indexed by the action's number,
 * so their order must follow BindingAction.
 */
#include "platform/racingkit/InputBindings.h"

#include "engine/settings/SettingsStore.h"
#include "platform/StoredKeys.h"

namespace platform {

std::string_view BindingActionWord(BindingAction action) {
    // These words become part of stored keys, so respelling one, "Break" included, would lose the
    // bindings saved under it.
    static constexpr std::string_view kWords[kBindingActions] = {
        "Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};
    const int i = static_cast<int>(action);
    return i >= 0 && i < kBindingActions ? kWords[i] : std::string_view{};
}

std::string_view BindingDeviceWord(BindingDevice device) {
    return device == BindingDevice::Pad ? "Pad" : "Desktop";
}

std::string BindingKey(int player, BindingDevice device, BindingAction action) {
    return keys::Binding(player, BindingDeviceWord(device), BindingActionWord(action));
}

const DefaultBindings& BuiltInDefaultBindings() {
    // An empty entry leaves its slot unbound: BindingToKey turns it into Key::None.
    static const DefaultBindings kDefaults{
        // pad
        {{{"Joystick1Axis1", "Joystick1Axis1", "Joystick1Axis6", "Joystick1Axis5", "", "Joystick1Button19",
           "Joystick1Button16", "Joystick1Button17", "Joystick1Button9"},
          {"Joystick2Axis1", "Joystick2Axis1", "Joystick2Axis6", "Joystick2Axis5", "", "Joystick2Button19",
           "Joystick2Button16", "Joystick2Button17", "Joystick2Button9"}}},
        // keyboard
        {{{"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "", "H", "", "", ""},
          {"S", "F", "E", "D", "", "C", "", "", ""}}},
    };
    return kDefaults;
}

void WriteDefaultBindings(engine::SettingsStore& settings) {
    const DefaultBindings& d = BuiltInDefaultBindings();
    for (int p = 0; p < 2; ++p) {
        // Keys count players from 1, the table from 0: p = 1, s = 5 stores "Joystick2Button19"
        // under "PP_2_Pad_Respawn".
        for (int s = 0; s < kBindingActions; ++s)
            settings.SetString(BindingKey(p + 1, BindingDevice::Pad, static_cast<BindingAction>(s)),
                               d.pad[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]);
        for (int s = 0; s < kBindingActions; ++s)
            settings.SetString(BindingKey(p + 1, BindingDevice::Desktop, static_cast<BindingAction>(s)),
                               d.desktop[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]);
    }
}

std::string ReadBinding(engine::SettingsStore& settings, int player, BindingDevice device, BindingAction action) {
    return settings.GetString(BindingKey(player, device, action), "");
}

engine::Key BindingToKey(std::string_view name) {
    if (name.empty()) return engine::Key::None;
    return engine::KeyFromName(name);
}

}  // namespace platform
