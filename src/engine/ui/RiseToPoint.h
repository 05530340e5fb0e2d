#pragma once
// Lifts its object's layout rectangle so that its top edge is no lower than where a world point
// shows through a camera (less a gap): a name plate placed under a 3D model stays right under it
// when a window shape puts the model higher on the screen. It never moves the rectangle down.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class SceneObject;

class RiseToPoint : public Component {
public:
    Ref<Camera> view;        // empty: the main camera
    Ref<SceneObject> point;  // its position is the world point
    float gap = 0.0f;        // canvas units between the point and the rectangle's top

    // Places the rectangle now (it also follows every late frame).
    void Follow();

protected:
    void OnFirstFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    bool based_ = false;
    float baseY_ = 0.0f;  // the placement's own anchored y
};

}  // namespace engine
