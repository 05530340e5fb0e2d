/*
 * Turns pointer positions, key steps and direct calls into one constrained value, shown through
 * the anchors of the fill and the handle. Changes go through Set, which constrains, stores, moves
 * the anchors and only then raises the event. The range can change later or run backwards, so
 * reads constrain the stored value again and each late frame refreshes the anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: from 0.5 to 3.7, a value of 3.7 rounds
    // to 4 and comes back to 3.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Tested first, because NaN compares equal to nothing and would go on to be stored and raised
    // as a change.
    if (std::isnan(v)) {
        log().Warning("Slider \"" + object()->name() + "\": a value that is not a number was ignored.");
        return;
    }
    v = Constrain(v);
    // value() is the stored value held to the current range, so after the range has shrunk this
    // can store the constrained number without an event.
    if (v == value()) {
        value_ = v;
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // A reversed range works too, as both differences change sign: from 10 to 0, a value of 7
    // gives -3 / -10 = 0.3.
    return maths::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * maths::Clamp01(t)); }

void Slider::SetFromPointer(vec2 screen) {
    // The handle travels inside its parent rectangle; map the pointer over that span.
    const LayoutRect* rect = object()->GetComponent<LayoutRect>();
    for (LayoutRect* part : {handleRect.get(), fillRect.get()}) {
        Transform* p = part ? part->transform()->parent() : nullptr;
        if (auto* area = p ? p->object()->GetComponent<LayoutRect>() : nullptr) {
            rect = area;
            break;
        }
    }
    if (!rect) return;
    const UiRect r = rect->screenRect();
    if (r.size().x <= 0.0f) return;
    SetNormalizedValue((screen.x - r.min.x) / r.size().x);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Widget::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

bool Slider::OnMove(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    if (!IsInteractable()) return true;
    const float step = wholeNumbers ? 1.0f : std::abs(maxValue - minValue) * keyStep;
    // Keeps Right moving the handle to the right: on a range from 10 to 0 that means lowering the
    // value.
    const float sign = (direction == MoveDirection::Right) == (maxValue >= minValue) ? 1.0f : -1.0f;
    SetValue(value() + sign * step);
    return true;
}

void Slider::OnLateFrame() {
    Widget::OnLateFrame();
    UpdateVisuals();  // the range may have changed
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (LayoutRect* f = fillRect.get()) {
        f->anchorMin = vec2(0.0f, f->anchorMin.y);
        f->anchorMax = vec2(t, f->anchorMax.y);
    }
    if (LayoutRect* h = handleRect.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

}  // namespace engine
