#pragma once
// Keeps its object's layout rectangle on a camera's viewport, so what it holds (one player's
// figures in a split screen) is laid out inside that player's view whatever the split.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class ViewFrame : public Component {
public:
    Ref<Camera> view;  // the camera whose viewport the rectangle covers; empty: left as it is

    // Sets the rectangle's anchors to the viewport now (it also follows it every late frame).
    void Follow();

protected:
    void OnFirstFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }
};

}  // namespace engine
