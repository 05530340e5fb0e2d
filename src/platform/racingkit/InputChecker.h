#pragma once
// Lets the pads drive the menus and the race, on the object named "Check_GamepadInputs".
// Navigation itself is the event system's (sticks and d-pads move the selection); this adds
// the players' stored pad Validate and Pause bindings: Validate presses the selected widget
// (a button clicks, a toggle flips; on the toggle named "Mute" it raises onMuteToggle
// instead, since the sound switch has its own gamepad path), Pause raises onPause.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Key.h"

namespace platform {

class InputChecker : public engine::Component {
public:
    // The stored pad bindings as last read: joystick button names, or "".
    std::string s_P1Validate, s_P1Pause, s_P2Validate, s_P2Pause;
    // Validate and Pause do nothing while this is clear (a key capture is running).
    bool b_Enabled = true;

    // Raised when a player presses their pad Pause binding (bound to the pause toggle and the
    // pause page).
    engine::Event<> onPause;
    // Raised when a player presses their pad Validate binding while the widget named "Mute"
    // is selected (bound to the sound switch's gamepad flip).
    engine::Event<> onMuteToggle;

    // Re-reads "PP_1_Pad_Validate", "PP_1_Pad_Pause", "PP_2_Pad_Validate", "PP_2_Pad_Pause";
    // also done by itself whenever the stored settings have changed (the defaults written on a
    // first start, a remapping).
    void ReloadPadBindings();
    // Presses the selected widget as a Validate would (no effect without a selection).
    void ValidateSelected();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Key validate_[2]{engine::Key::None, engine::Key::None};
    engine::Key pause_[2]{engine::Key::None, engine::Key::None};
    std::size_t settingsSeen_ = 0;  // the stored settings' change count at the last reading
};

}  // namespace platform
