/*
 * Each call puts the rectangle back at its remembered base offset, projects the world point into
 * canvas units and lifts the offset by whatever the top edge lacks.
 */
#include "engine/ui/RiseToPoint.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void RiseToPoint::Follow() {
    auto* r = object()->GetComponent<LayoutRect>();
    const Camera* c = view ? view.get() : Camera::main(runtime());
    const SceneObject* p = point.get();
    const Canvas* canvas = r ? r->canvas() : nullptr;
    if (!r || !c || !p || !canvas) return;
    if (!based_) {
        baseY_ = r->anchorOffset.y;
        based_ = true;
    }
    // Back to the base first, so that canvasRect is measured without the previous lift and lifts
    // do not add up.
    r->anchorOffset.y = baseY_;
    const vec3 pixel = c->WorldToPixel(p->transform()->position());
    if (pixel.z <= 0.0f) return;  // behind the camera
    const float pointY = pixel.y / canvas->scaleFactor();
    const float rise = std::max(0.0f, pointY - gap - r->canvasRect().max.y);
    const float parentScale = std::max(std::abs(r->ParentFrame().scale.y), 1e-6f);
    // The rise is in canvas units, the offset in the parent's: a rise of 20 under a parent scale
    // of 2 adds 10.
    r->anchorOffset.y = baseY_ + rise / parentScale;
}

}  // namespace engine
