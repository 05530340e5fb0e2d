/*
 * Computes world poses from local ones by walking up the parent links, and turns world poses back
 * into local ones on writing. The local values are what is stored; localToWorld() also keeps the
 * matrix it builds on demand. Writes end in Touch(), which raises the version and drops kept
 * matrices here and below. SetParent finishes by telling the owning object, so that its active
 * state follows the new place.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Each name is matched against direct children only. For "arm/hand" the head is "arm" and "hand"
// goes to that child's own Find; if it has none, the loop tries the next child called "arm".
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ForgetWorld();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world values must be read while the old parent is still linked, as they are derived
    // through it.
    const vec3 wp = position();
    const quat wr = rotation();
    const vec3 ws = worldScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        const vec3 ps = parent_ ? parent_->worldScale() : vec3(1.0f);
        // World scale is the componentwise product up the chain, so 6 under a parent of 2 gives a
        // local 3. A parent scale of 0 can't be divided out, and the world value is stored as is.
        localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touch();
    owner_->OnParentChanged();
}

glm::mat4 Transform::localToWorld() const {
    if (worldKnown_) return world_;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    // The recursion fills the ancestors' matrices before this one is marked known, which keeps the
    // rule that lets ForgetWorld() stop early.
    world_ = parent_ ? parent_->localToWorld() * m : m;
    worldKnown_ = true;
    return world_;
}

vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return vec3(parent_->localToWorld() * vec4(localPosition_, 1.0f));
}

quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

vec3 Transform::worldScale() const {
    return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const vec3& world) {
    localPosition_ = parent_ ? parent_->ToLocalPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Touch();
}

vec3 Transform::ToWorldPoint(const vec3& local) const {
    return vec3(localToWorld() * vec4(local, 1.0f));
}

vec3 Transform::ToLocalPoint(const vec3& world) const {
    return vec3(worldToLocal() * vec4(world, 1.0f));
}

void Transform::Translate(const vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : ToWorldDirection(delta)));
}

void Transform::Rotate(const vec3& degrees, bool worldSpace) {
    const quat r = maths::FromEuler(degrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const vec3& target, const vec3& up) {
    const vec3 d = target - position();
    // A target at this very position gives no direction to face, so the rotation stays.
    if (glm::length(d) > 1e-9f) SetRotation(maths::LookRotation(d, up));
}

unsigned Transform::version() const {
    // Three writes here and two on the parent give 5; one more write to either gives 6, without
    // raising the child's own counter for a parent's change.
    unsigned v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v += p->version_;
    return v;
}

}  // namespace engine
