#pragma once
// 3D colliders. A collider joins the nearest live Body3D on its object or an ancestor; without
// one it is static. Its layer is its object's layer. Fields, the object's scale and its place
// on the body are read when the collider is enabled; after changing them at run time call
// Refresh(). A static collider's object may move freely: the next step follows it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace engine {

namespace physics3d {
struct BridgeAccess;  // the bridge's view of private state
}

class Physics3DWorld;
class Body3D;
class CollisionMesh;

// Surface response shared by any number of colliders: edit it and every user changes at the
// next physics step. Two touching surfaces multiply their values.
struct Surface3D {
    float friction = 0.6f;    // Coulomb coefficient, 0 = ice
    float bounce = 0.0f;  // restitution, 0 (no bounce) to 1
};

class Shape3D : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Convex, Mesh };

    ~Shape3D() override;

    // A trigger reports entry and exit of other colliders and does not push them.
    bool trigger = false;
    // Shared surface response; null uses the world's default material.
    std::shared_ptr<Surface3D> material;

    Kind kind() const { return kind_; }
    // The body this collider moves with, or nullptr when static (or not enabled).
    Body3D* ownerBody() const;
    // Rebuilds the shape from the fields and the object's current scale; no effect while
    // the collider is not enabled.
    void Refresh();

protected:
    explicit Shape3D(Kind kind);
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics3DWorld;
    friend struct physics3d::BridgeAccess;
    struct State;

    Kind kind_;
    Physics3DWorld* world_ = nullptr;
    std::unique_ptr<State> state_;
};

// An axis-aligned box in the object's local frame.
class Box3D final : public Shape3D {
public:
    Box3D() : Shape3D(Kind::Box) {}
    vec3 size{1.0f};    // full edge lengths, local units
    vec3 center{0.0f};  // local offset of the box's centre
};

class Sphere3D final : public Shape3D {
public:
    Sphere3D() : Shape3D(Kind::Sphere) {}
    float radius = 0.5f;  // local units (the largest scale axis applies)
    vec3 center{0.0f};
};

// A capsule along one local axis; `height` is the full length, caps included.
class Capsule3D final : public Shape3D {
public:
    Capsule3D() : Shape3D(Kind::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    vec3 center{0.0f};
};

// The convex hull of a point cloud given in local coordinates.
class Hull3D final : public Shape3D {
public:
    Hull3D() : Shape3D(Kind::Convex) {}
    std::vector<vec3> points;
};

// A static triangle mesh (a track's road). Share one CollisionMesh among all colliders that use
// the same geometry. On a kinematic body it follows the body; on a dynamic body it is ignored.
class MeshShape3D final : public Shape3D {
public:
    MeshShape3D() : Shape3D(Kind::Mesh) {}
    std::shared_ptr<const CollisionMesh> mesh;
};

}  // namespace engine
