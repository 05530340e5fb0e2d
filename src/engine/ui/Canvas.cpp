/*
 * Scales a tree of layout rectangles to the display, draws its visuals and finds the one under a
 * point. Drawing and hit testing share Walk, which visits an object before its children and hands
 * each visual its frame in canvas units and its clip in screen pixels. Because the order is the
 * same, what is drawn last is also hit first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiVisual.h"

namespace engine {

namespace {

// Rectangles are min x, min y, max x, max y. Disjoint ones give a min above the max, which InClip
// rejects and DrawOverlay skips.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

bool InClip(vec2 p, const glm::vec4& clip) { return p.x >= clip.x && p.y >= clip.y && p.x <= clip.z && p.y <= clip.w; }

}  // namespace

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScale > 0.0f ? constantScale : 1.0f;
    const Display& d = runtime().display();
    const vec2 ref = d.height > d.width && tallReference.x > 0.0f && tallReference.y > 0.0f ? tallReference
                                                                                           : referenceResolution;
    // A result of 1 keeps size() from dividing by zero.
    if (d.width <= 0 || d.height <= 0 || ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
    const float byWidth = static_cast<float>(d.width) / ref.x;
    const float byHeight = static_cast<float>(d.height) / ref.y;
    if (scaleMode == CanvasScaleMode::FitReference) return std::min(byWidth, byHeight);
    // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at an even
    // match give 1, where a plain average would give 1.25.
    const float logW = std::log2(byWidth), logH = std::log2(byHeight);
    return std::exp2(maths::LerpClamped(logW, logH, matchWidthOrHeight));
}

vec2 Canvas::size() const {
    const Display& d = runtime().display();
    return vec2(static_cast<float>(d.width), static_cast<float>(d.height)) / scaleFactor();
}

UiFrame Canvas::rootFrame() const {
    UiFrame f;
    f.local = {vec2(0.0f), size()};
    return f;
}

// The offset of 16777216 lifts these canvases above ordinary draw orders.
int Canvas::OverlayOrder() const { return renderOverEverything ? drawOrder + (1 << 24) : drawOrder; }

void Canvas::OnEnabled() {
    UiRegistry::Of(runtime()).AddCanvas(this);
    EventSystem::Of(runtime());
}

void Canvas::OnDisabled() { UiRegistry::Of(runtime()).RemoveCanvas(this); }

void Canvas::WalkObject(SceneObject& o, const UiFrame& frame, const glm::vec4& clip, const Visitor& visit) const {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<UiVisual*>(c.get()); g && g->enabled() && g->Alive()) visit(*g, frame, clip);
    glm::vec4 inner = clip;
    // The clip narrows for the children only; the object's own visuals were visited with the outer
    // one.
    if (auto* r = o.GetComponent<LayoutRect>(); r && r->clipChildren) {
        const float k = scaleFactor();
        const UiRect rect = frame.rect();
        inner = Intersect(clip, {rect.min.x * k, rect.min.y * k, rect.max.x * k, rect.max.y * k});
    }
    for (Transform* t : o.transform()->children()) {
        SceneObject& child = *t->object();
        // A nested canvas is left out because it walks its own tree.
        if (!child.live() || child.destroying() || child.GetComponent<Canvas>()) continue;
        const auto* r = child.GetComponent<LayoutRect>();
        // A child without a LayoutRect passes its parent's frame on.
        WalkObject(child, r ? r->Resolve(frame) : frame, inner, visit);
    }
}

void Canvas::Walk(const Visitor& visit) const {
    if (!isLiveAndEnabled()) return;
    // Bounds this wide mean no clipping at the root.
    WalkObject(*object(), rootFrame(), glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f), visit);
}

UiVisual* Canvas::Raycast(vec2 screenPoint) const {
    UiVisual* hit = nullptr;
    const float k = scaleFactor();
    Walk([&](UiVisual& g, const UiFrame& frame, const glm::vec4& clip) {
        if (!g.takesPointer || !InClip(screenPoint, clip)) return;
        const UiRect r = frame.rect();
        // Both ends are scaled to pixels, as screenPoint is.
        if (UiRect{r.min * k, r.max * k}.Contains(screenPoint)) hit = &g;  // later is in front
    });
    return hit;
}

void Canvas::DrawOverlay(DrawList2D& list, int, int) {
    const float k = scaleFactor();
    Walk([&](UiVisual& g, const UiFrame& frame, const glm::vec4& clip) {
        if (clip.x >= clip.z || clip.y >= clip.w) return;
        const UiRect r = frame.rect();
        UiDrawContext ctx;
        ctx.screen = {r.min * k, r.max * k};
        ctx.pixelScale = glm::abs(frame.scale) * k;
        ctx.clip = clip;
        runtime().Guard(g, "Populate", [&] { g.Populate(list, ctx); });
    });
}

}  // namespace engine
