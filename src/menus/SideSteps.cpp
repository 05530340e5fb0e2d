/*
 * Turns this frame's key presses and pad axis positions into steps of -1 or +1 per slot, using the
 * bindings in the settings store. Read looks at the sticks on every call and at the keys only when
 * something went down, and both paths report through the caller's callback. The stick path
 * remembers in latched which pad has already stepped, so a held stick does not step again. The key
 * path keeps no state and works from a single key name per frame.
 */
#include "menus/SideSteps.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"

namespace menus {

using platform::BindingAction;
using platform::BindingDevice;

std::string FirstKeyDownName(const engine::Input& input) {
    // Keys are tried in the order of their codes, so when two go down in the same frame the lower
    // code wins and the other is not reported.
    for (int k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (key != engine::Key::None && input.KeyWentDown(key)) return std::string(engine::KeyName(key));
    }
    return "None";
}

void SideSteps::Reset(const engine::Input& input) { latched.assign(input.joystickNames().size(), false); }

void SideSteps::Read(const engine::Input& input, engine::SettingsStore& settings, int players, const Step& step) {
    Sticks(input, settings, step);
    if (input.anyWentDown()) Keys(input, settings, players, step);
}

std::string SideSteps::KeyName(const engine::Input& input, engine::SettingsStore& settings) {
    const std::string name = FirstKeyDownName(input);
    if (name == "None") return name;
    // The arrows pass without a look at the bindings, because Keys lets player 1 step with them
    // even when they are bound to nothing.
    if (name == "LeftArrow" || name == "RightArrow") return name;
    for (int p = 1; p <= 2; ++p)
        for (BindingDevice device : {BindingDevice::Desktop, BindingDevice::Pad})
            for (BindingAction action : {BindingAction::Left, BindingAction::Right})
                if (platform::ReadBinding(settings, p, device, action) == name) return name;
    return "None";
}

void SideSteps::Sticks(const engine::Input& input, engine::SettingsStore& settings, const Step& step) {
    const int joysticks = static_cast<int>(input.joystickNames().size());
    // Growing here also keeps latched[j] in range when Reset has not run; the vector is not
    // shortened when a pad goes away.
    if (static_cast<int>(latched.size()) < joysticks) latched.resize(joysticks, false);  // pads plugged in since
    const std::string leftP1 = platform::ReadBinding(settings, 1, BindingDevice::Pad, BindingAction::Left);
    const std::string leftP2 = platform::ReadBinding(settings, 2, BindingDevice::Pad, BindingAction::Left);
    for (int j = 0; j < std::min(joysticks, 2); ++j) {
        const std::string right = platform::ReadBinding(settings, j + 1, BindingDevice::Pad, BindingAction::Right);
        const std::string left = platform::ReadBinding(settings, j + 1, BindingDevice::Pad, BindingAction::Left);
        for (int a = 1; a <= 10; ++a) {
            const std::string name = "Joystick" + std::to_string(j + 1) + "Axis" + std::to_string(a);
            const float v = input.SmoothedAxis(name);
            // With both directions on Joystick1Axis1, a smoothed 0.6 calls step(0, 1) and sets the
            // latch. While the stick is held, the latch sends the code to the last branch, where a
            // raw 0.7 changes nothing; a raw 0.2 clears the latch and the next push steps again.
            if (v > 0.5f && !latched[j] && right == name) {
                latched[j] = true;
                step(j, 1);
            } else if (v < -0.5f && !latched[j] && left == name) {
                latched[j] = true;
                step(j, -1);
            } else {
                const float raw = input.RawAxis(name);
                if (raw > -0.5f && raw < 0.5f && latched[j] && (name == leftP1 || name == leftP2)) latched[j] = false;
            }
        }
    }
}

void SideSteps::Keys(const engine::Input& input, engine::SettingsStore& settings, int players, const Step& step) {
    const std::string text = KeyName(input, settings);
    for (int i = 0; i < players; ++i) {
        const auto bound = [&](int player, BindingDevice device, BindingAction action) {
            return platform::ReadBinding(settings, player, device, action);
        };
        // Slots count from 0, the players in the stored bindings from 1.
        const int n = i + 1;
        // Player 1 also steps with the arrows while they are not bound to something else.
        if (text == bound(n, BindingDevice::Desktop, BindingAction::Left) ||
            (i == 0 && bound(1, BindingDevice::Desktop, BindingAction::Left) != "LeftArrow" && text == "LeftArrow"))
            step(i, -1);
        // With player 1 on A and D, "RightArrow" fails the first test but passes the second, since
        // D is not the arrow. When the arrow itself is bound, the first test alone matches.
        if (text == bound(n, BindingDevice::Desktop, BindingAction::Right) ||
            (i == 0 && bound(1, BindingDevice::Desktop, BindingAction::Right) != "RightArrow" && text == "RightArrow"))
            step(i, 1);
        // Pad bindings are compared with the key name too, which covers directions bound to pad
        // buttons.
        if (text == bound(n, BindingDevice::Pad, BindingAction::Left)) step(i, -1);
        if (text == bound(n, BindingDevice::Pad, BindingAction::Right)) step(i, 1);
    }
}

}  // namespace menus
