#pragma once
// A half-line in world space, as cameras shoot it through a screen point.
#include "engine/core/Maths.h"

namespace engine {

struct Ray {
    vec3 origin{0.0f};
    vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
