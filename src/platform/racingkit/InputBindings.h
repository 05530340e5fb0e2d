#pragma once
// The stored input bindings as the racing kit reads them: two players × two devices × nine
// actions, each a string under "PP_<player>_<Desktop|Pad>_<Action>", and the built-in default
// table. The writers of the defaults (race manager, input menu) and every reader share this
// one definition.
#include <array>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {
class SettingsStore;
}

namespace platform {

// Slot order of every binding list.
enum class BindingAction : int { Left, Right, Acceleration, Break, Other, Respawn, Validate, Back, Pause };
constexpr int kBindingActions = 9;

enum class BindingDevice { Desktop, Pad };

// "Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause".
std::string_view BindingActionWord(BindingAction action);
// "Desktop" or "Pad".
std::string_view BindingDeviceWord(BindingDevice device);
// "PP_" + player + "_" + device word + "_" + action word, e.g. "PP_1_Pad_Respawn".
std::string BindingKey(int player, BindingDevice device, BindingAction action);
// The key whose presence marks that bindings were written: "PP_1_Desktop_Left".
inline constexpr const char* kBindingsMarkerKey = "PP_1_Desktop_Left";

// The built-in defaults, by player (index 0 is player 1) and slot.
struct DefaultBindings {
    std::array<std::array<std::string_view, kBindingActions>, 2> pad;
    std::array<std::array<std::string_view, kBindingActions>, 2> desktop;
};
const DefaultBindings& BuiltInDefaultBindings();

// Writes the 36 keys of the built-in table: player 1 then 2, pad keys before keyboard keys,
// slots in order. Stored settings only.
void WriteDefaultBindings(engine::SettingsStore& settings);

// The stored binding, or "" when the key is absent.
std::string ReadBinding(engine::SettingsStore& settings, int player, BindingDevice device, BindingAction action);

// A keyboard binding turned into a key: the first value of the key enumeration whose name
// equals `name`; Key::None (never pressed) for "" and unknown names.
engine::Key BindingToKey(std::string_view name);

}  // namespace platform
