#pragma once
// Look-ups that shot components make every frame, remembered between frames. Asking the
// runtime each time (the main camera walks the services and cameras, a tag walks every
// object) was a large part of a headless frame; an object keeps its own component answers.
// Each gives what its look-up would: the remembered answer while it still qualifies, a fresh
// look-up once it does not. Where several objects could qualify (two main cameras, two
// objects with one tag) the remembered one is kept; the shot scene has one of each.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace shot {

// Camera::main.
class RememberedCamera {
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

// Runtime::FindTagged(tag): an object in the scene, live in its tree, with the tag.
class RememberedTagged {
public:
    explicit RememberedTagged(std::string_view tag) : tag_(tag) {}
    engine::SceneObject* Get(const engine::Runtime& runtime) {
        if (engine::SceneObject* o = object_.get(); o && o->liveInTree() && o->HasTag(tag_)) return o;
        engine::SceneObject* found = runtime.FindTagged(tag_);
        object_ = found;
        return found;
    }

private:
    std::string_view tag_;
    engine::Ref<engine::SceneObject> object_;
};

}  // namespace shot
