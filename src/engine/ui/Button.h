#pragma once
// A push button: a click over it, or submit while it is selected, raises onClick.
#include "engine/core/Event.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
public:
    Event<> onClick;  // raised synchronously, only while interactable

    // Clicks it as a pointer would (does nothing when not interactable).
    void Click();

protected:
    void OnPointerClick(const PointerEventData& data) override { Click(); }
    void OnSubmit() override { Click(); }
};

}  // namespace engine
