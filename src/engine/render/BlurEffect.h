#pragma once
// A camera's blur post effect (the shot camera's blur switch).
#include "engine/core/Component.h"

namespace engine {

// A blur over everything a camera draws, on the camera's object; switched with SetEnabled.
class BlurEffect : public Component {
public:
    float radius = 6.0f;  // pixels of the full-size image
    int downsample = 2;   // 1 blurs at full size, 2 at half size (softer and cheaper), ...
    int iterations = 2;   // passes of the two-way blur
};

}  // namespace engine
