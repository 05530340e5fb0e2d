/*
 * Ties a scene object's active state to its place in the tree. It counts as active only while its
 * own flag and every ancestor's are set. Flag changes under active ancestors, and changes of
 * parent, are handed to the runtime for the whole subtree.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::liveInTree() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object()->live_) return false;
    return true;
}

void SceneObject::SetLive(bool active) {
    if (active == live_ || destroyed_) return;
    const bool parentActive = !transform_.parent() || transform_.parent()->object()->liveInTree();
    if (!active) {
        // Runs before the flag is cleared, while activation runs after it is set, so liveInTree()
        // is true for this object at the start of either call.
        if (parentActive) runtime_->DeactivateTree(*this);
        live_ = false;
    } else {
        live_ = true;
        if (parentActive) runtime_->ActivateTree(*this);
    }
}

void SceneObject::KeepAcrossLoads() {
    Transform* root = transform_.root();
    root->object()->keep_ = true;
}

bool SceneObject::keptAcrossLoads() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->object()->keep_;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // A kept null answer would otherwise hide the new component from GetComponent.
    ForgetLookups();
    runtime_->Register(c);
}

void SceneObject::OnParentChanged() {
    // Moving under an inactive parent, or out from under one, changes the hierarchy state.
    if (destroyed_) return;
    if (liveInTree()) runtime_->ActivateTree(*this);
    else runtime_->DeactivateTree(*this);
}

}  // namespace engine
