#pragma once
// The directional light that lit materials are shaded with.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The scene's directional light (the first enabled one); light travels along the object's
// forward. Without one a soft default light from above is used.
class Light : public Component {
public:
    Color color = Color(1.0f, 0.97f, 0.92f);     // of the light, a warm white
    float intensity = 1.0f;                      // multiplies the colour
    Color ambient = Color(0.42f, 0.45f, 0.52f);  // added to every lit surface
};

}  // namespace engine
