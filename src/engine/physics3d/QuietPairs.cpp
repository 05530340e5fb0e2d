#include "engine/physics3d/QuietPairs.h"

#include "engine/physics3d/BridgeAccess.h"

namespace engine::physics3d {

namespace {

// World units added to the boxes, far beyond the rounding of the contact search's own box sums
// (a child's box lies inside its compound's, and the mesh's space is the world's).
constexpr btScalar kSlack = 0.05f;

// The grid of a static mesh collider placed exactly at the identity, or null.
const MeshRayGrid* StillGrid(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const ObjectInfo* info = InfoOf(&o);
    if (!info || !info->collider || info->body || !info->identityPose) return nullptr;
    const auto& mesh = BridgeAccess::Of(*info->collider).mesh;
    const MeshRayGrid* grid = mesh ? BridgeAccess::Rays(*mesh) : nullptr;
    return grid && &grid->tree() == o.getCollisionShape() ? grid : nullptr;
}

// The body whose own object the object is, its shape the body's compound, or null.
const Body3D* CompoundBody(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    const ObjectInfo* info = InfoOf(&o);
    if (!info || !info->body) return nullptr;
    const auto& s = BridgeAccess::Of(*static_cast<const Body3D*>(info->body));
    return s.body.get() == &o && &s.compound == o.getCollisionShape() ? info->body : nullptr;
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
    for (int a = 0; a < 3; ++a)
        if (!(lo[a] > outerLo[a] && hi[a] < outerHi[a])) return false;
    return true;
}

}  // namespace

bool QuietPairs::Quiet(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Body3D* owner = CompoundBody(*a);
    const btCollisionObject* mesh = b;
    if (!owner) {
        owner = CompoundBody(*b);
        mesh = a;
    }
    if (!owner) return false;
    const auto* body = &BridgeAccess::Of(*owner);
    const MeshRayGrid* grid = StillGrid(*mesh);
    if (!grid) return false;
    // Every search on this pair was made after the body joined: with the compound unchanged
    // since, none rebuilds its children's searches.
    const btCompoundShape& compound = body->compound;
    if (compound.getUpdateRevision() != body->joinedRevision) return false;
    const int children = compound.getNumChildShapes();
    if (children == 0) return false;
    for (int i = 0; i < children; ++i)
        if (!compound.getChildShape(i)->isConvex()) return false;
    // A convex child's search against a mesh keeps one manifold: one each, all empty, means no
    // child is without its search and none has points to refresh.
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    if (manifolds_.size() != children) return false;
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() != 0) return false;
    btVector3 lo, hi, meshLo, meshHi;
    compound.getAabb(body->body->getWorldTransform(), lo, hi);
    mesh->getCollisionShape()->getAabb(mesh->getWorldTransform(), meshLo, meshHi);
    const btVector3 slack(kSlack, kSlack, kSlack);
    if (!Inside(lo - slack, hi + slack, meshLo, meshHi)) return false;
    const btScalar reach = mesh->getCollisionShape()->getMargin() + kSlack;
    const btVector3 near(reach, reach, reach);
    return !grid->MayMeet(lo - near, hi + near);
}

}  // namespace engine::physics3d
