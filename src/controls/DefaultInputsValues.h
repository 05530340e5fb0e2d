#pragma once
// The default bindings of both players and their one writer. The race manager (on entering a
// track with no bindings stored) and the input menu (on its reset) both write through
// WriteDefaultInputs, so the two can never disagree for the same record.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SettingsStore;
class Log;
}  // namespace engine

namespace controls {

constexpr int kActions = 9;  // slot order: Left Right Acceleration Break Other Respawn Validate Back Pause

// One player's bindings in slot order.
struct PlayerInputs {
    std::vector<std::string> Desktop;  // keyboard: key names, or ""
    std::vector<std::string> Gamepad;  // pad: axis or joystick button names, or ""
};

// A configured replacement for the built-in defaults; index 0 is player 1. Lists may be short:
// a missing entry counts as "".
struct DefaultInputsValues {
    std::vector<PlayerInputs> ListOfInputs;
};

// The nine bindings of both players on both devices, as fixed-size rows.
struct BindingTable {
    std::array<std::array<std::string, kActions>, 2> desktop;
    std::array<std::array<std::string, kActions>, 2> pad;
};

// The defaults a writer produces: from `record` when given (pad Other, keyboard Other,
// Validate, Back and Pause always empty), otherwise the built-in table. A record lacking a
// player or an entry gives "" there and one log line when `log` is given.
BindingTable DefaultTable(const DefaultInputsValues* record, engine::Log* log = nullptr);

// Writes the 36 keys: player 1 then 2, pad keys before keyboard keys, slots in order.
// Stored settings only; returns what it wrote.
BindingTable WriteDefaultInputs(engine::SettingsStore& settings, const DefaultInputsValues* record,
                                engine::Log* log = nullptr);

// Holder of a record in a scene, read by whoever needs defaults; no behaviour.
class SetupDefaultInputs : public engine::Component {
public:
    bool SeeInspector = false;  // for editing tools only
    std::shared_ptr<const DefaultInputsValues> defaultInputsValues;
};

}  // namespace controls
