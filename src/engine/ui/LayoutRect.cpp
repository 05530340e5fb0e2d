/*
 * Works out where a rectangle sits by resolving frames from the canvas downwards. frame() asks
 * ParentFrame(), which calls frame() on the nearest ancestor rectangle, until a canvas supplies
 * its root frame or the whole screen stands in; Resolve() then places one rectangle in its
 * parent's frame. Nothing is cached, so each call climbs the chain again.
 */
#include "engine/ui/LayoutRect.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect UiFrame::rect() const {
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    const vec2 a = offset + scale * local.min, b = offset + scale * local.max;
    return {glm::min(a, b), glm::max(a, b)};
}

void LayoutRect::Place(vec2 anchor, vec2 position, vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = vec2(0.5f);
    anchorOffset = position;
    extraSize = size;
}

// Uses the pivot as it is now, so set the pivot first. With left 10, right 30, pivot 0.5 and a
// parent 200 wide, the size is 160 and the pivot lands at 90, giving 10 to 170.
void LayoutRect::Stretch(float left, float bottom, float right, float top) {
    anchorMin = vec2(0.0f);
    anchorMax = vec2(1.0f);
    extraSize = vec2(-(left + right), -(bottom + top));
    // The pivot sits at pivot * span from the anchors' corner; shift it so the insets hold.
    anchorOffset = vec2(left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y);
}

UiFrame LayoutRect::Resolve(const UiFrame& parent) const {
    const Display& d = runtime().display();
    // A square screen keeps the normal placement.
    const bool tall = whenTall && d.height > d.width;
    const vec2& aMin = tall ? whenTall->anchorMin : anchorMin;
    const vec2& aMax = tall ? whenTall->anchorMax : anchorMax;
    const vec2& pivot = tall ? whenTall->pivot : this->pivot;
    const vec2 parentSize = parent.local.size();
    const vec2 lo = parent.local.min + aMin * parentSize;
    const vec2 hi = parent.local.min + aMax * parentSize;
    const vec2 size = (hi - lo) + (tall ? whenTall->extraSize : extraSize);
    const vec2 pivotAt = lo + (hi - lo) * pivot + (tall ? whenTall->anchorOffset : anchorOffset);
    const vec3 s = transform()->localScale();
    UiFrame f;
    f.offset = parent.offset + parent.scale * pivotAt;
    f.scale = parent.scale * vec2(s.x, s.y);
    if (coverParent && size.x > 0.0f && size.y > 0.0f) {
        const vec2 shown = size * glm::abs(vec2(s.x, s.y));
        // The larger ratio covers both axes: 800x600 in 1600x900 gives 2 and 1.5, so it grows to
        // 1600x1200. The floor avoids dividing by zero at zero scale.
        const float grow = std::max(parentSize.x / std::max(shown.x, 1e-6f), parentSize.y / std::max(shown.y, 1e-6f));
        if (grow > 1.0f) f.scale *= grow;
    }
    f.local = {-pivot * size, (vec2(1.0f) - pivot) * size};
    return f;
}

namespace {

// The frame of the whole screen when no canvas is found: canvas units are pixels.
UiFrame ScreenFrame(const Runtime& runtime) {
    auto& d = const_cast<Runtime&>(runtime).display();
    UiFrame f;
    f.local = {vec2(0.0f), vec2(static_cast<float>(d.width), static_cast<float>(d.height))};
    return f;
}

}  // namespace

UiFrame LayoutRect::ParentFrame() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        SceneObject* o = t->object();
        if (auto* c = o->GetComponent<Canvas>()) return c->rootFrame();
        if (auto* r = o->GetComponent<LayoutRect>()) return r->frame();
    }
    return ScreenFrame(runtime());
}

UiFrame LayoutRect::frame() const {
    if (auto* c = object()->GetComponent<Canvas>()) return c->rootFrame();
    return Resolve(ParentFrame());
}

Canvas* LayoutRect::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->object()->GetComponent<Canvas>()) return c;
    return nullptr;
}

UiRect LayoutRect::screenRect() const {
    const UiRect r = canvasRect();
    const Canvas* c = canvas();
    // Without a canvas, units are already pixels, matching ScreenFrame.
    const float k = c ? c->scaleFactor() : 1.0f;
    return {r.min * k, r.max * k};
}

}  // namespace engine
