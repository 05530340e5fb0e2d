/*
 * Polls both players' pad bindings each frame and turns a press into one of two actions:
 * activating the selected interface element or raising onPause. ReloadPadBindings caches the
 * bindings as keys and notes the settings' change count; OnFrame reloads when that count differs,
 * so a new binding works without a restart. While b_Enabled is false, neither the reload nor the
 * polling happens.
 */
#include "platform/racingkit/InputChecker.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "platform/racingkit/InputBindings.h"

namespace platform {

void InputChecker::OnCreate() { ReloadPadBindings(); }

void InputChecker::ReloadPadBindings() {
    auto& s = settings();
    settingsSeen_ = s.changeCount();
    s_P1Validate = ReadBinding(s, 1, BindingDevice::Pad, BindingAction::Validate);
    s_P1Pause = ReadBinding(s, 1, BindingDevice::Pad, BindingAction::Pause);
    s_P2Validate = ReadBinding(s, 2, BindingDevice::Pad, BindingAction::Validate);
    s_P2Pause = ReadBinding(s, 2, BindingDevice::Pad, BindingAction::Pause);
    validate_[0] = BindingToKey(s_P1Validate);
    validate_[1] = BindingToKey(s_P2Validate);
    pause_[0] = BindingToKey(s_P1Pause);
    pause_[1] = BindingToKey(s_P2Pause);
}

void InputChecker::ValidateSelected() {
    auto* es = runtime().FindComponent<engine::EventSystem>();
    engine::SceneObject* selected = es ? es->currentSelected() : nullptr;
    if (!selected) return;
    // Matched by object name ahead of the component checks, so this element raises the event and
    // its own button or toggle is left untouched.
    if (selected->name() == "Mute") {
        onMuteToggle.Raise();
        return;
    }
    if (auto* b = selected->GetComponent<engine::Button>()) b->Click();
    else if (auto* t = selected->GetComponent<engine::Toggle>(); t && t->IsInteractable()) t->SetIsOn(!t->isOn());
}

void InputChecker::OnFrame() {
    if (!b_Enabled) return;
    if (settings().changeCount() != settingsSeen_) ReloadPadBindings();
    const engine::Input& in = input();
    // One press per frame at most, even when both players press together.
    bool validate = false, pause = false;
    for (int p = 0; p < 2; ++p) {
        // An unbound slot holds Key::None and is skipped; |= keeps player 1's press when player 2
        // has none.
        validate |= validate_[p] != engine::Key::None && in.KeyWentDown(validate_[p]);
        pause |= pause_[p] != engine::Key::None && in.KeyWentDown(pause_[p]);
    }
    if (validate) ValidateSelected();
    if (pause) onPause.Raise();
}

}  // namespace platform
