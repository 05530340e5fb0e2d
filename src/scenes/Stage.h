#pragma once
// The stage of the scenes that show models under an evening sky (the race menu's showroom, the
// character selection): a camera over a sky gradient and a floor that fades into the horizon.
#include "engine/core/Color.h"
#include "engine/core/Runtime.h"

namespace engine {
class Camera;
}

namespace scenes {

// "Main Camera": perspective, at `position` looking at `target`, over a gradient from
// `skyBottom` (the horizon) to `skyTop`.
engine::Camera* AddSkyCamera(engine::Runtime& rt, engine::vec3 position, engine::vec3 target, float fieldOfView,
                             engine::Color skyBottom, engine::Color skyTop);

// "Floor": flat at height 0, `halfWidth` to each side, from z `nearZ` (in `nearColor`) to z
// `farZ` (in `farColor`, the sky's lowest colour, so the floor meets the horizon unseen).
void AddFadingFloor(engine::Runtime& rt, float halfWidth, float nearZ, float farZ, engine::Color nearColor,
                    engine::Color farColor);

}  // namespace scenes
