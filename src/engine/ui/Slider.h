#pragma once
// A horizontal slider from `minValue` (left) to `maxValue` (right). Dragging a pointer on it
// sets the value under the pointer; left and right step it while it is selected. The value is
// always kept inside the range and, with `wholeNumbers`, rounded to an integer.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class LayoutRect;

class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // One left/right step as a fraction of the range (whole-number sliders step by 1).
    float keyStep = 0.1f;
    Event<float> onValueChanged;   // the new value, raised only when it changes
    Ref<LayoutRect> fillRect;   // stretched from the left edge to the value; may be empty
    Ref<LayoutRect> handleRect; // anchored at the value; may be empty

    float value() const { return Constrain(value_); }
    // Sets the value (clamped, rounded); raises onValueChanged when it changes. NaN is refused.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 across the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

protected:
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool OnMove(MoveDirection direction) override;
    void OnEnabled() override { UpdateVisuals(); }
    void OnLateFrame() override;

private:
    void Set(float v, bool notify);
    float Constrain(float v) const;
    void SetFromPointer(vec2 screen);
    void UpdateVisuals();
    float value_ = 0.0f;  // as set; value() keeps it inside the current range
};

}  // namespace engine
