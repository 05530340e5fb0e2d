/*
 * Turns collider components into Bullet collision shapes and the poses they are placed at.
 * Enabling a collider hands it to its runtime's Physics3DWorld, and disabling or refreshing it
 * goes through that same world. BuildShape fills the state reached through BridgeAccess: shape is
 * the pointer to collide with, owned holds a shape made for this collider alone, and mesh keeps
 * shared triangle data alive. Scale goes into the shape, so ShapePose returns just a position and
 * a rotation.
 */
#include "engine/physics3d/Shape3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/BridgeAccess.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

Shape3D::Shape3D(Kind kind) : kind_(kind) {}

Shape3D::~Shape3D() = default;

Body3D* Shape3D::ownerBody() const { return state_ ? state_->body : nullptr; }

void Shape3D::OnEnabled() {
    world_ = &Physics3DWorld::Of(runtime());
    world_->AddShape(*this);
}

void Shape3D::OnDisabled() {
    if (world_) world_->RemoveShape(*this);
}

void Shape3D::Refresh() {
    // A set world_ alone does not show that the collider is in the world, so the registered flag
    // is tested as well.
    if (world_ && state_ && state_->registered) world_->RefreshShape(*this);
}

namespace physics3d {

namespace {

// One isfinite call on the sum covers three components, since an infinity in one of them makes the
// sum non-finite. NaN already fails the comparisons.
bool Positive(const vec3& v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f && std::isfinite(v.x + v.y + v.z); }
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

}  // namespace

void BuildShape(Shape3D& c, Log& log) {
    auto& s = BridgeAccess::Of(c);
    // The owned shape may wrap the mesh's tree, so it is released before the mesh. Clearing shape
    // first means that each refusal below leaves it null.
    s.owned.reset();
    s.shape = nullptr;
    s.mesh.reset();
    // A mirrored object has negative scale; the absolute value keeps its sizes positive.
    const vec3 scale = glm::abs(c.transform()->worldScale());
    const std::string where = "\"" + c.object()->name() + "\"";
    auto refuse = [&](const std::string& why) {
        log.Warning(Runtime::TypeName(c) + " on " + where + " " + why + "; it collides with nothing.");
    };
    switch (c.kind()) {
        case Shape3D::Kind::Box: {
            const auto& b = static_cast<const Box3D&>(c);
            const vec3 size = b.size * scale;
            if (!Positive(size)) return refuse("has a size that is not positive");
            // Bullet takes half extents: a size of 2 under a scale of 3 is 6 long and passes 3.
            s.owned = std::make_unique<btBoxShape>(ToBt(size * 0.5f));
            break;
        }
        case Shape3D::Kind::Sphere: {
            const auto& sp = static_cast<const Sphere3D&>(c);
            const float r = sp.radius * std::max({scale.x, scale.y, scale.z});
            if (!Positive(r)) return refuse("has a radius that is not positive");
            s.owned = std::make_unique<btSphereShape>(r);
            break;
        }
        case Shape3D::Kind::Capsule: {
            const auto& cap = static_cast<const Capsule3D&>(c);
            int axis = cap.direction;
            if (axis < 0 || axis > 2) {
                log.Warning("Capsule3D on " + where + " has direction " + std::to_string(axis) +
                            " (0, 1 or 2 expected); it lies along y.");
                axis = 1;
            }
            // The modulo picks the two axes across the capsule: for y (1) they are 2 and 0, z and
            // x.
            const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = cap.radius * radial;
            const float h = cap.height * scale[axis];
            if (!Positive(r)) return refuse("has a radius that is not positive");
            // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 passes 1. A
            // height below the diameter gives 0, which is a sphere.
            const float cylinder = std::max(0.0f, h - 2.0f * r);
            if (axis == 0) s.owned = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1) s.owned = std::make_unique<btCapsuleShape>(r, cylinder);
            else s.owned = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case Shape3D::Kind::Convex: {
            const auto& cv = static_cast<const Hull3D&>(c);
            if (cv.points.empty()) return refuse("has no points");
            auto hull = std::make_unique<btConvexHullShape>();
            for (const vec3& p : cv.points) {
                if (!std::isfinite(p.x + p.y + p.z)) return refuse("has a point that is not finite");
                // Passing false puts off the bounds update, so recalcLocalAabb must run once after
                // the last point.
                hull->addPoint(ToBt(p * scale), false);
            }
            hull->recalcLocalAabb();
            s.owned = std::move(hull);
            break;
        }
        case Shape3D::Kind::Mesh: {
            const auto& m = static_cast<const MeshShape3D&>(c);
            btBvhTriangleMeshShape* tree = m.mesh ? BridgeAccess::Tree(*m.mesh) : nullptr;
            if (!tree) return refuse("has no mesh");
            if (!Positive(scale)) return refuse("has a scale that is not positive");
            s.mesh = m.mesh;
            // At unit scale the collider uses the shared tree itself and owned stays empty.
            // Otherwise a thin wrapper scales the same tree without copying triangles; both need
            // s.mesh to stay set.
            if (scale == vec3(1.0f))
                s.shape = tree;
            else
                s.owned = std::make_unique<btScaledBvhTriangleMeshShape>(tree, ToBt(scale));
            break;
        }
    }
    if (s.owned) s.shape = s.owned.get();
}

btTransform ShapePose(const Shape3D& c) {
    const Transform* t = c.transform();
    vec3 center(0.0f);
    switch (c.kind()) {
        case Shape3D::Kind::Box: center = static_cast<const Box3D&>(c).center; break;
        case Shape3D::Kind::Sphere: center = static_cast<const Sphere3D&>(c).center; break;
        case Shape3D::Kind::Capsule: center = static_cast<const Capsule3D&>(c).center; break;
        default: break;
    }
    // Hulls and meshes have no centre field and keep the zero offset, which uses the object's
    // position directly.
    return Pose(center == vec3(0.0f) ? t->position() : t->ToWorldPoint(center), t->rotation());
}

}  // namespace physics3d
}  // namespace engine
