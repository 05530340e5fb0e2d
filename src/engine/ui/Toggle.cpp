/*
 * Keeps a toggle's state, its checkmark and its group in step. Changes go through Set, and
 * switching on makes the group switch its other toggles off through their own SetIsOn. Switching
 * off does not call the group back, which ends the chain.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/UiVisual.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Flip() {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.get();
    // Checked only here: SetIsOn(false) and SetAllTogglesOff can still leave the group with none
    // on.
    if (isOn_ && g && !g->allowSwitchOff) return;  // the group needs one on
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateCheckmark();
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyOn(this);
    // Raised last, after the toggles that the group switched off have raised their own events.
    if (notify) onValueChanged.Raise(on);
}

void Toggle::UpdateCheckmark() {
    if (UiVisual* c = checkmark.get()) c->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->Unregister(this);
    group = g;
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyOn(this);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Loops over a copy, as a callback raised by SetIsOn may register or unregister toggles and so
    // change the list.
    for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != on) t->SetIsOn(false);
}

}  // namespace engine
