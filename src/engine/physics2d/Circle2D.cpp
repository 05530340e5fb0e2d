/*
 * Gives Box2D one circle from a radius and an offset scaled by the object, and answers point tests
 * from the same scaled numbers, so both describe one circle.
 */
#include "engine/physics2d/Circle2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics2d/Box2DBridge.h"

namespace engine {

void Circle2D::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? radius : 0.0f;
    MarkShapesDirty();
}

void Circle2D::BuildShapes(physics2d_detail::ShapeSink& out, const vec2& scale, bool) {
    const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
    // Negated so that a NaN product is refused along with zero and negative ones.
    if (!(r > 0.0f)) {
        log().Warning("Circle2D on \"" + object()->name() + "\": radius " + std::to_string(radius_) +
                      " gives no shape.");
        return;
    }
    out.Circle(offset() * scale, r);
}

bool Circle2D::ContainsLocal(const vec2& point, const vec2& scale) const {
    const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
    const vec2 d = point - offset() * scale;
    return glm::dot(d, d) <= r * r;
}

}  // namespace engine
