#pragma once
// A one-shot scale animation from two curves on a screen element: while started, a clock runs
// from its value to 1 in 1 / speed seconds and the element's scale follows the curves; the
// animation stops by itself at 1. The clock is not reset: whoever starts it again sets it back.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace shot {

// A curve of (time, value) keys in time order, linear between keys and held outside them;
// an empty curve reads 0.
struct ScaleCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

class SimpleScale : public engine::Component {
public:
    int speed = 2;                                 // the clock runs from 0 to 1 in 1 / speed seconds
    ScaleCurve curveX;                             // x scale over the clock
    ScaleCurve curveY;                             // y scale over the clock
    float tmpTime = 0.0f;                          // the clock, 0..1
    engine::Ref<engine::SceneObject> rectTransform;  // the element that is scaled
    bool startAnimation = false;                   // the animation runs while set

protected:
    void OnFrame() override;
};

}  // namespace shot
