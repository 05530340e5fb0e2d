#pragma once
// Look-ups that shot components make every frame, remembered between frames. Asking the
// runtime each time (the main camera walks the services and cameras, a tag walks every
// object, a component type casts along the object's components) was a third of a headless
// frame. Each gives what its look-up would: the remembered answer while it still qualifies,
// a fresh look-up once it does not. Where several objects could qualify (two main cameras,
// two objects with one tag) the remembered one is kept; the shot scene has one of each.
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

// object->GetComponent<T>(): kept while asked of the same object and not destroyed.
template <class T>
class RememberedComponent {
public:
    T* Get(const engine::SceneObject* object) {
        if (object && object == of_)
            if (T* c = component_.get()) return c;
        of_ = object;
        T* found = object ? object->GetComponent<T>() : nullptr;
        component_ = found;
        return found;
    }

private:
    const engine::SceneObject* of_ = nullptr;
    engine::Ref<T> component_;
};

}  // namespace shot
