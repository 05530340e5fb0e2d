#pragma once
// Bullet-side state of the 3D physics components and the bridge's access to it. Private to
// src/engine/physics3d: nothing outside this folder includes it, so Bullet's headers stay out
// of the engine's surface.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/CollisionMesh.h"
#include "engine/physics3d/MeshRayGrid.h"
#include "engine/physics3d/Shape3D.h"

// Debian's Bullet (bullet.pc) is built in single precision and defines nothing; the engine must
// see the same btScalar as the library it links.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be used in single precision here");

namespace engine::physics3d {

// Bullet's dynamic body and the world calls that take one, named once here.
using BulletBody = btRigidBody;
using BulletBodyInfo = btRigidBody::btRigidBodyConstructionInfo;
inline void JoinWorld(btDiscreteDynamicsWorld& w, BulletBody& b) {
    w.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}
inline void LeaveWorld(btDiscreteDynamicsWorld& w, BulletBody& b) { w.removeRigidBody(&b); }

inline btVector3 ToBt(const vec3& v) { return btVector3(v.x, v.y, v.z); }
inline vec3 ToGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat ToGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const vec3& p, const quat& r) { return btTransform(ToBt(r), ToBt(p)); }

// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
    std::uint64_t id = 0;                            // never reused; keys touching pairs
    Body3D* body = nullptr;                       // the body it is or moves with
    Shape3D* collider = nullptr;                    // set when the object holds one collider
    const std::vector<Shape3D*>* children = nullptr;  // a body's compound children, by index
    int layer = 0;                                   // layer seen by the collision matrix
    LayerMask queryLayers = 0;                       // layers of the colliders inside (rays)
    bool dynamic = false;                            // a simulated, non-kinematic body
    bool trigger = false;
    bool solid = false;                              // has a shape that collides at all
    bool identityPose = false;                       // a collider's object placed exactly at the origin, unturned
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::physics3d

namespace engine {

struct CollisionMesh::Tree {
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<physics3d::MeshRayGrid> rays;  // short rays' and small boxes' way to the triangles
};

struct Body3D::State {
    btCompoundShape compound{true, 4};
    btEmptyShape empty;  // the shape of a body with no solid collider
    std::unique_ptr<physics3d::BulletBody> body;
    physics3d::ObjectInfo info;
    std::vector<Shape3D*> children;  // compound child i is children[i]
    bool registered = false;          // in the world
    int joinedRevision = -1;          // the compound's revision when the body last joined the world
    unsigned seenVersion = 0;         // transform version after our last write
    std::optional<vec3> movePosition;
    std::optional<quat> moveRotation;
    bool moved = false;               // placed by a move this step: write the pose back
    btVector3 pendingAngularAcceleration{0, 0, 0};  // radians per second squared, next step
    // Velocities and centre before the step, for the speed of new contacts.
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngularVelocity{0, 0, 0};
    btVector3 preCenter{0, 0, 0};

    // Pose of the object's origin from the body's centre-of-mass pose.
    btTransform ObjectPose(const vec3& centerOfMass) const {
        return body->getWorldTransform() *
               btTransform(btQuaternion::getIdentity(), physics3d::ToBt(-centerOfMass));
    }
    // Its origin alone: the same sum as ObjectPose's, without the rotation part.
    btVector3 ObjectOrigin(const vec3& centerOfMass) const {
        return body->getWorldTransform()(physics3d::ToBt(-centerOfMass));
    }

    // The rotation and world centre of mass of the body's pose, worked out again only when the
    // pose or the centre's offset has changed to the bit: the car's readers ask for them many
    // times a step.
    void Keep(const vec3& centerOfMass) {
        const btTransform& pose = body->getWorldTransform();
        if (kept && std::memcmp(&pose, &keptPose, sizeof pose) == 0 &&
            std::memcmp(&centerOfMass, &keptOffset, sizeof centerOfMass) == 0)
            return;
        kept = true;
        keptPose = pose;
        keptOffset = centerOfMass;
        keptRotation = physics3d::ToGlm(pose.getRotation());
        keptCenter = physics3d::ToGlm(ObjectOrigin(centerOfMass)) + keptRotation * centerOfMass;
    }
    bool kept = false;
    btTransform keptPose;
    vec3 keptOffset{0.0f};
    quat keptRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 keptCenter{0.0f};
};

struct Shape3D::State {
    std::unique_ptr<btCollisionShape> owned;     // the shape, unless shared
    btCollisionShape* shape = nullptr;           // null when the fields give no usable shape
    std::shared_ptr<const CollisionMesh> mesh;   // keeps a shared tree alive
    std::unique_ptr<btCollisionObject> object;   // when the collider stands alone in the world
    physics3d::ObjectInfo info;
    Body3D* body = nullptr;                   // the body it moves with
    bool inCompound = false;
    btTransform local = btTransform::getIdentity();  // pose relative to the body's object
    unsigned seenVersion = 0;
    bool registered = false;
};

}  // namespace engine

namespace engine::physics3d {

struct BridgeAccess {
    static Shape3D::State& Of(Shape3D& c) { return *c.state_; }
    static Body3D::State& Of(Body3D& b) { return *b.state_; }
    static const Body3D::State& Of(const Body3D& b) { return *b.state_; }
    static void ApplySettings(Body3D& b) { b.ApplySettings(); }
    static btBvhTriangleMeshShape* Tree(const CollisionMesh& m) { return m.tree_ ? m.tree_->shape.get() : nullptr; }
    static const MeshRayGrid* Rays(const CollisionMesh& m) { return m.tree_ ? m.tree_->rays.get() : nullptr; }
};

// Builds the collider's shape from its fields and its object's scale into its state; leaves
// the shape null (with a warning) when the fields describe no usable shape.
void BuildShape(Shape3D& collider, Log& log);
// The collider's world pose (at its centre for the primitive shapes), without scale.
btTransform ShapePose(const Shape3D& collider);

}  // namespace engine::physics3d
