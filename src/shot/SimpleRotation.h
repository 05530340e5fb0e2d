#pragma once
// Spins its object without end about the world axes.
#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace shot {

class SimpleRotation : public engine::Component {
public:
    int speed = 10;                        // degrees per second
    engine::vec3 dir{0.0f, 1.0f, 0.0f};    // rotation axis and weight per world axis

protected:
    void OnFrame() override;
};

}  // namespace shot
