#pragma once
// Notices the player stepping away from a race: the window losing the focus for a moment (a
// flicker of focus, as some desktops give when going full screen, is not stepping away), or the
// pad that drives a car being unplugged (a joystick named in a driving car's pad bindings, or
// any pad when a binding takes any joystick). The race's pause page listens and opens.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace race {

class PauseWhenAway : public engine::Component {
public:
    // Raised once per stepping away, in the frame it is noticed.
    engine::Event<> onAway;
    float unfocusedSeconds = 0.2f;  // real seconds without the focus that count as stepping away

    // The joystick a pad binding reads: 1..8 for "Joystick<j>Axis<a>" and "Joystick<j>Button<b>",
    // 0 for an any-joystick button ("JoystickButton<b>"), -1 for none.
    static int BoundJoystick(std::string_view binding);

protected:
    void OnFrame() override;

private:
    bool DrivesACar(int joystick) const;
    double unfocusedSince_ = -1.0;  // real time the focus went; -1 while focused
    bool raisedForFocus_ = false;
};

}  // namespace race
