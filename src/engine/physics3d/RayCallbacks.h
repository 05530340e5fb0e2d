#pragma once
// The bridge's ray-cast callbacks and the closest-hit search that small worlds use in place of
// the broadphase. Private to src/engine/physics3d.
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics3d/BridgeAccess.h"

namespace engine::physics3d {

// Ray-cast filter: the layer mask and the trigger choice, per collision object and per
// compound child.
struct RayFilter : btCollisionWorld::RayResultCallback {
    RayFilter(LayerMask m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo* i = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return i && i->solid && (triggers || !i->trigger) && (i->queryLayers & mask) != 0;
    }
    Shape3D* Resolve(const btCollisionWorld::LocalRayResult& r) const {
        const ObjectInfo* i = InfoOf(r.m_collisionObject);
        if (!i) return nullptr;
        Shape3D* c = i->collider;
        if (!c && i->children) {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && child < static_cast<int>(i->children->size())) c = (*i->children)[child];
        }
        if (!c || !(Layers::Bit(c->object()->layer()) & mask)) return nullptr;
        return c;
    }
    static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
        btVector3 n = inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return n.fuzzyZero() ? n : n.normalized();
    }
    LayerMask mask;
    bool triggers;
};

struct ClosestRay final : RayFilter {
    using RayFilter::RayFilter;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Shape3D* c = Resolve(r);
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = WorldNormal(r, normalInWorld);
        return r.m_hitFraction;
    }
    Shape3D* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

struct AllRays final : RayFilter {
    using RayFilter::RayFilter;
    struct Hit {
        Shape3D* collider;
        btScalar fraction;
        btVector3 normal;
    };
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (Shape3D* c = Resolve(r)) {
            m_collisionObject = r.m_collisionObject;
            hits.push_back({c, r.m_hitFraction, WorldNormal(r, normalInWorld)});
        }
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

// The world's collision objects as closest-hit rays go through them, with each one's mesh grid
// found once; triggers apart, so that rays blind to them pass them by. Made afresh whenever
// the world's roster (a count of its joins and departures) has moved on.
class RayRoster {
public:
    struct Entry {
        btCollisionObject* object;
        const ObjectInfo* info;
        const MeshRayGrid* grid;  // the object's mesh grid, or null
    };
    // Brings the lists up to date with the world as of `roster`.
    void Refresh(const btCollisionWorld& world, std::uint64_t roster);
    const std::vector<Entry>& solids() const { return solids_; }
    const std::vector<Entry>& triggers() const { return triggers_; }

private:
    std::vector<Entry> solids_, triggers_;
    std::uint64_t madeFor_ = ~std::uint64_t{0};
};

// The nearest hit of `ray` from a test of every object the filter lets through whose
// broadphase box the ray meets (a mesh with a grid is tested whatever its box: its triangles
// lie inside it), as the broadphase's walk would give it (the nearest hit does not depend on
// the order the objects are tested in). Declines (false, `ray` untouched) in a
// world of more than a few dozen objects, and when two objects are hit at exactly the same
// fraction: the walk's visiting order decides that, so the caller asks the broadphase.
bool ClosestDirect(const btCollisionWorld& world, const RayRoster& roster, const btVector3& from, const btVector3& to,
                   ClosestRay& ray);

}  // namespace engine::physics3d
