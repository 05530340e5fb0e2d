#pragma once
// The bridge's ray-cast callbacks and the closest-hit search that small worlds use in place of
// the broadphase. Private to src/engine/physics3d.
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

// The nearest hit of `ray` from a test of every object the filter lets through whose
// broadphase box the ray meets, as the broadphase's walk would give it. Declines (false, `ray`
// untouched) in a world of more than a few dozen objects, and when two objects are hit at
// exactly the same fraction: the walk's visiting order decides that, so the caller asks the
// broadphase.
bool ClosestDirect(const btCollisionWorld& world, const btVector3& from, const btVector3& to, ClosestRay& ray);

}  // namespace engine::physics3d
