/*
 * Limits friction and bounce to their ranges, with defaults for non-finite input, and counts each
 * call as a change.
 */
#include "engine/physics2d/Surface2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Surface2D::SetFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : kDefaultFriction;
    ++version_;
}

void Surface2D::SetBounce(float bounce) {
    bounce_ = std::isfinite(bounce) ? std::clamp(bounce, 0.0f, 1.0f) : kDefaultBounce;
    ++version_;
}

}  // namespace engine
