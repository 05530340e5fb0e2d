/*
 * Arranges two camera views, their divider and a shared timer from the current window shape.
 * OnFirstFrame records the timer's built anchoring before the first Arrange, which later runs
 * again every late frame. Arrange works everything out afresh, so a resized window or a hidden
 * second view is picked up without any event.
 */
#include "race/SplitScreenLayout.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace race {

namespace {

// Stretches a rectangle between two anchor points. The anchors give the length and `thickness`
// adds size across it, so the line scales with the canvas at a constant width.
void Line(engine::LayoutRect* r, engine::vec2 from, engine::vec2 to, engine::vec2 thickness) {
    if (!r) return;
    r->anchorMin = from;
    r->anchorMax = to;
    r->pivot = engine::vec2(0.5f);
    r->extraSize = thickness;
    r->anchorOffset = engine::vec2(0.0f);
}

constexpr float kDivider = 6.0f;         // canvas units
constexpr float kTimerFromEdge = 140.0f;  // canvas units from the window's left, stacked

}  // namespace

bool SplitScreenLayout::stacked() const {
    const engine::Display& d = runtime().display();
    return d.height > d.width;
}

void SplitScreenLayout::OnFirstFrame() {
    timerAsBuilt_.clear();
    // A missing rectangle still gets a blank entry, so index i means the same timer in both lists.
    for (auto& t : timer)
        if (const engine::LayoutRect* r = t.get())
            timerAsBuilt_.push_back({r->anchorMin, r->anchorMax, r->pivot, r->extraSize, r->anchorOffset});
        else
            timerAsBuilt_.push_back({});
    Arrange();
}

void SplitScreenLayout::Arrange() {
    engine::Camera* one = view1.get();
    engine::Camera* two = view2.get();
    const bool split = one && two && two->object()->liveInTree();
    const bool tall = split && stacked();
    if (split) {
        // Viewport y counts from the bottom, so player 1's upper half starts at 0.5.
        one->rect = tall ? engine::ViewportRect{0.0f, 0.5f, 1.0f, 0.5f} : engine::ViewportRect{0.0f, 0.0f, 0.5f, 1.0f};
        two->rect = tall ? engine::ViewportRect{0.0f, 0.0f, 1.0f, 0.5f} : engine::ViewportRect{0.5f, 0.0f, 0.5f, 1.0f};
        if (tall) {
            Line(dividerFirst.get(), {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, kDivider});
            Line(dividerSecond.get(), {0.5f, 0.5f}, {1.0f, 0.5f}, {0.0f, kDivider});
        } else {
            Line(dividerFirst.get(), {0.5f, 0.5f}, {0.5f, 1.0f}, {kDivider, 0.0f});
            Line(dividerSecond.get(), {0.5f, 0.0f}, {0.5f, 0.5f}, {kDivider, 0.0f});
        }
    }
    // Until OnFirstFrame has filled `timerAsBuilt_` this loop does nothing, so a timer is never
    // placed from values that were not recorded.
    for (std::size_t i = 0; i < timer.size() && i < timerAsBuilt_.size(); ++i) {
        engine::LayoutRect* r = timer[i].get();
        if (!r) continue;
        const Anchoring& a = timerAsBuilt_[i];
        r->extraSize = a.extraSize;
        if (tall) {  // on the divider's left end: player 1's figures are at the top, player 2's at the right
            r->anchorMin = r->anchorMax = engine::vec2(0.0f, 0.5f);
            r->pivot = engine::vec2(0.5f);
            r->anchorOffset = engine::vec2(kTimerFromEdge, 0.0f);
        } else {
            // Also taken without a split, which undoes an earlier stacked placement.
            r->anchorMin = a.anchorMin;
            r->anchorMax = a.anchorMax;
            r->pivot = a.pivot;
            r->anchorOffset = a.anchorOffset;
        }
    }
}

}  // namespace race
