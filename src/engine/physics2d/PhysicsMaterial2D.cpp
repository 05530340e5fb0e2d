/*
 * Keeps friction at 0 or above and bounciness within 0 to 1, swaps non-finite input for the
 * default, and raises the version on each call.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PhysicsMaterial2D::SetFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : kDefaultFriction;
    ++version_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : kDefaultBounciness;
    ++version_;
}

}  // namespace engine
