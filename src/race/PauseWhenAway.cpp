/*
 * Checks each frame for lost focus and unplugged joysticks and raises onAway at most once in that
 * frame. Focus loss is timed in real seconds and latched until the focus returns; a lost joystick
 * counts only if an active player driver has it bound.
 */
#include "race/PauseWhenAway.h"

#include <charconv>

#include "engine/core/Runtime.h"
#include "platform/racingkit/PlayerDriver.h"

namespace race {

int PauseWhenAway::BoundJoystick(std::string_view binding) {
    constexpr std::string_view prefix = "Joystick";
    if (!binding.starts_with(prefix)) return -1;
    binding.remove_prefix(prefix.size());
    // Must precede the number parse, which would fail on a name without a joystick number.
    if (binding.starts_with("Button")) return 0;
    int j = 0;
    const auto [end, ec] = std::from_chars(binding.data(), binding.data() + binding.size(), j);
    // "Joystick2Axis1" parses to 2 with "Axis1" left over, giving 2; "Joystick0Axis1" gives -1.
    if (ec != std::errc() || j < 1) return -1;
    const std::string_view rest(end, static_cast<std::size_t>(binding.data() + binding.size() - end));
    return rest.starts_with("Axis") || rest.starts_with("Button") ? j : -1;
}

bool PauseWhenAway::DrivesACar(int joystick) const {
    for (const platform::PlayerDriver* d : runtime().FindComponents<platform::PlayerDriver>()) {
        if (!d->isLiveAndEnabled() || !d->drives()) continue;
        const platform::CarBindings& b = d->bindings();
        for (const std::string* binding : {&b.padLeft, &b.padRight, &b.padAcceleration, &b.padBreak, &b.padRespawn}) {
            const int bound = BoundJoystick(*binding);
            if (bound == joystick || bound == 0) return true;
        }
    }
    return false;
}

void PauseWhenAway::OnFrame() {
    bool away = false;
    if (input().hasFocus()) {
        unfocusedSince_ = -1.0;
        raisedForFocus_ = false;
    } else {
        // Only the first unfocused frame sets the start; later frames measure from it.
        if (unfocusedSince_ < 0.0) unfocusedSince_ = time().realtime;
        if (!raisedForFocus_ && time().realtime - unfocusedSince_ >= unfocusedSeconds) away = raisedForFocus_ = true;
    }
    for (int j : input().joysticksLost()) away = away || DrivesACar(j);
    if (away) onAway.Raise();
}

}  // namespace race
