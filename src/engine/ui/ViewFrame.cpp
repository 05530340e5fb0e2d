/*
 * Copies a camera's viewport into the rectangle's anchors and zeroes its size and offset, so
 * nothing shifts it off the viewport; lacking either, nothing changes.
 */
#include "engine/ui/ViewFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void ViewFrame::Follow() {
    const Camera* c = view.get();
    auto* r = object()->GetComponent<LayoutRect>();
    if (!c || !r) return;
    r->anchorMin = vec2(c->rect.x, c->rect.y);
    r->anchorMax = vec2(c->rect.x + c->rect.width, c->rect.y + c->rect.height);
    r->extraSize = vec2(0.0f);
    r->anchorOffset = vec2(0.0f);
}

}  // namespace engine
