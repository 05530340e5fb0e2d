#include "engine/physics3d/RayCallbacks.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/physics3d/MeshRayGrid.h"

namespace engine::physics3d {

namespace {

// Up to this many collision objects a closest-hit ray tests each object the filter lets through
// itself; the broadphase pays only in larger worlds.
constexpr int kDirectRayObjects = 48;
// Widening of an object's broadphase box for the direct ray's box test, world units: the test
// may pass a few more objects than the broadphase walk, never fewer (shapes sit at least the
// contact threshold, 0.02, inside their boxes).
constexpr float kDirectRayBoxSlack = 1.0e-3f;

// The ray grid of an object that is an unscaled static or kinematic mesh, or null.
const MeshRayGrid* GridOf(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const ObjectInfo* info = InfoOf(&o);
    if (!info || !info->collider) return nullptr;
    const auto& mesh = BridgeAccess::Of(*info->collider).mesh;
    const MeshRayGrid* grid = mesh ? BridgeAccess::Rays(*mesh) : nullptr;
    return grid && &grid->tree() == o.getCollisionShape() ? grid : nullptr;
}

// The next float up from a hit fraction, as std::nextafter(f, 2) gives it: for the usual
// fractions in [0, 2) the next bit pattern up (from either zero, the least subnormal).
btScalar NextUp(btScalar f) {
    if (!(f >= btScalar(0) && f < btScalar(2))) return std::nextafter(f, btScalar(2));
    if (f == btScalar(0)) return std::numeric_limits<btScalar>::denorm_min();
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    ++bits;
    std::memcpy(&f, &bits, sizeof bits);
    return f;
}

}  // namespace

void RayRoster::Refresh(const btCollisionWorld& world, std::uint64_t roster) {
    if (roster == madeFor_) return;
    madeFor_ = roster;
    solids_.clear();
    triggers_.clear();
    const auto& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        const ObjectInfo* info = InfoOf(o);
        if (!info) continue;
        (info->trigger ? triggers_ : solids_).push_back({o, info, GridOf(*o)});
    }
}

bool ClosestDirect(const btCollisionWorld& world, const RayRoster& roster, const btVector3& from, const btVector3& to,
                   ClosestRay& ray) {
    if (world.getNumCollisionObjects() > kDirectRayObjects) return false;
    const MeshRayGrid::Ray terms(from, to);
    const btVector3 slack(kDirectRayBoxSlack, kDirectRayBoxSlack, kDirectRayBoxSlack);
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    ClosestRay best(ray.mask, ray.triggers);
    best.m_closestHitFraction = ray.m_closestHitFraction;
    // One object's nearest hit; false on a tie with the best so far.
    auto test = [&](const RayRoster::Entry& e) {
        const ObjectInfo& info = *e.info;
        if (!info.solid || (info.queryLayers & ray.mask) == 0) return true;
        const auto* proxy = static_cast<const btDbvtProxy*>(e.object->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return true;
        // A mesh's grid finds the leaves the ray meets at once: the box test, which only passes
        // rays that may meet a leaf (they all lie inside the box), is left to it.
        if (!e.grid) {
            const btVector3 box[2] = {proxy->leaf->volume.Mins() - slack, proxy->leaf->volume.Maxs() + slack};
            btScalar enter = 1;
            if (!btRayAabb2(from, terms.inverse, terms.signs, box, enter, 0, terms.length)) return true;
        }
        // Asked with a limit just past the best so far, so that an equal hit shows.
        ClosestRay probe(ray.mask, ray.triggers);
        probe.m_closestHitFraction =
            best.hit ? NextUp(best.m_closestHitFraction) : ray.m_closestHitFraction;
        if (!e.grid || !e.grid->Cast(terms, *e.object, info.identityPose, probe))
            btCollisionWorld::rayTestSingle(fromPose, toPose, e.object, e.object->getCollisionShape(),
                                            e.object->getWorldTransform(), probe);
        if (!probe.hit) return true;
        if (best.hit && probe.m_closestHitFraction == best.m_closestHitFraction) return false;
        best.m_closestHitFraction = probe.m_closestHitFraction;
        best.m_collisionObject = probe.m_collisionObject;
        best.hit = probe.hit;
        best.normal = probe.normal;
        return true;
    };
    for (const auto& e : roster.solids())
        if (!test(e)) return false;
    if (ray.triggers)
        for (const auto& e : roster.triggers())
            if (!test(e)) return false;
    ray.m_closestHitFraction = best.m_closestHitFraction;
    ray.m_collisionObject = best.m_collisionObject;
    ray.hit = best.hit;
    ray.normal = best.normal;
    return true;
}

}  // namespace engine::physics3d
