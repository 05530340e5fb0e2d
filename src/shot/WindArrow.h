#pragma once
// Shows the current wind as an arrow: the shaft grows with the wind's strength, the head is
// hidden in calm air, and the animator plays "WindLeft" (positive wind, which pushes the ball
// towards negative x) or "WindRight".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace shot {

class WindArrow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;  // the shaft; its x scale is bodyXscale × |wind|
    engine::Ref<engine::SceneObject> head;  // the head; scale 0 in calm air
    engine::Ref<engine::Animator> anim;     // the animator on this object, taken at creation

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace shot
