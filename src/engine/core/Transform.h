#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* object() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A descendant by name, or a path of names separated by '/'; active or not.
    Transform* Find(std::string_view path) const;
    Transform* root();

    // Reparents; with `keepWorld` the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorld = true);

    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const vec3& p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(const quat& r) { localRotation_ = glm::normalize(r); Touch(); }
    void SetLocalScale(const vec3& s) { localScale_ = s; Touch(); }
    // Euler angles in degrees.
    vec3 localAngles() const { return maths::ToEuler(localRotation_); }
    void SetLocalAngles(const vec3& degrees) { SetLocalRotation(maths::FromEuler(degrees)); }

    vec3 position() const;
    quat rotation() const;
    vec3 angles() const { return maths::ToEuler(rotation()); }
    vec3 worldScale() const;
    void SetPosition(const vec3& world);
    void SetRotation(const quat& world);
    void SetAngles(const vec3& degrees) { SetRotation(maths::FromEuler(degrees)); }
    void SetPose(const vec3& p, const quat& r) { SetPosition(p); SetRotation(r); }

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 ToWorldPoint(const vec3& local) const;
    vec3 ToLocalPoint(const vec3& world) const;
    vec3 ToWorldDirection(const vec3& local) const { return rotation() * local; }
    vec3 ToLocalDirection(const vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const vec3& delta, bool worldSpace = false);
    // Rotates by Euler angles in degrees, about the local axes unless `worldSpace`.
    void Rotate(const vec3& degrees, bool worldSpace = false);
    void LookAt(const vec3& target, const vec3& up = vec3(0, 1, 0));

    // Rises whenever this transform or an ancestor is written; physics uses it to notice moves.
    unsigned version() const;

private:
    friend class SceneObject;
    friend class Runtime;
    void Touch() {
        ++version_;
        ForgetWorld();
    }
    // Drops the kept world matrix here and below. A kept matrix implies kept ones all the way
    // up, so a transform that keeps none has descendants that keep none either.
    void ForgetWorld() const {
        if (!worldKnown_) return;
        worldKnown_ = false;
        for (const Transform* c : children_) c->ForgetWorld();
    }
    void Detach();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    unsigned version_ = 0;
    // localToWorld() as last computed, kept until this transform or an ancestor changes.
    mutable glm::mat4 world_{1.0f};
    mutable bool worldKnown_ = false;
};

}  // namespace engine
