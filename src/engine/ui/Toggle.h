#pragma once
// An on/off switch. A click or submit flips it; its checkmark graphic is drawn only while on.
// Toggles of one group are exclusive: switching one on switches the others off.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class UiVisual;
class ToggleGroup;

class Toggle : public Widget {
public:
    Event<bool> onValueChanged;   // the new state, raised only when it changes
    Ref<UiVisual> checkmark;       // enabled while on; may be empty
    Ref<ToggleGroup> group;       // set with SetGroup; empty: independent

    bool isOn() const { return isOn_; }
    // Sets the state; raises onValueChanged when it changes (and lets the group react).
    void SetIsOn(bool on);
    // Sets the state without raising anything (scene set-up).
    void SetIsOnWithoutNotify(bool on);
    // Joins a group (or leaves it with null).
    void SetGroup(ToggleGroup* g);

protected:
    void OnPointerClick(const PointerEventData& data) override { Flip(); }
    void OnSubmit() override { Flip(); }
    void OnEnabled() override { UpdateCheckmark(); }

private:
    void Flip();
    void Set(bool on, bool notify);
    void UpdateCheckmark();
    bool isOn_ = false;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;  // a click may switch the last toggle that is on off

    // The group's toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
