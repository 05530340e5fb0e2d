#pragma once
// The main camera, remembered between frames by a component that needs it every frame.
// Camera::main walks the runtime's services and cameras; asked by every shot component every
// frame, that walk was a sixth of a headless frame. The camera remembered is given as long as
// it is still what Camera::main accepts (alive, live and enabled, tagged "MainCamera"), and
// looked up again once it is not. The shot scene has one main camera.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace shot {

class MainCameraCache {
public:
    engine::Camera* Get(engine::Runtime& runtime) {
        if (engine::Camera* c = camera_.get(); c && c->isLiveAndEnabled() && c->object()->HasTag("MainCamera"))
            return c;
        engine::Camera* found = engine::Camera::main(runtime);
        camera_ = found;
        return found;
    }

private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace shot
