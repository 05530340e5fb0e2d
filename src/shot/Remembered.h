#pragma once
// The tagged object that shot components ask for every frame, remembered between frames:
// asking the runtime walks every object. It gives what the look-up would: the remembered
// object while it still qualifies, a fresh look-up once it does not. Where several objects
// could qualify (two with one tag) the remembered one is kept; the shot scene has one ball.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace shot {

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
