/*
 * Keeps a Bullet dynamics world and the scene's bodies and shapes in agreement, and answers ray
 * casts against it. Solid shapes under a registered body, meshes aside, are merged into that
 * body's compound; triggers, meshes and shapes without a body get a collision object of their own.
 * A physics step pulls transforms written by game code, prepares velocities, steps Bullet, writes
 * poses back and gathers contacts, which are delivered in a later call. Version numbers on the
 * transforms tell game writes from the world's own. Membership changes go through Attach and
 * Detach, which rebuild the compounds concerned.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/BridgeAccess.h"
#include "engine/physics3d/ContactTracker.h"
#include "engine/physics3d/QuietPairs.h"
#include "engine/physics3d/RayCallbacks.h"

namespace engine {

using namespace physics3d;

namespace {

constexpr float kMaxRayLength = 1.0e6f;  // longer rays lose all precision

// A pure translation. Bullet keeps a body's origin at its centre of mass, so an object pose times
// Offset(centre) gives the Bullet pose, and Offset(-centre) shifts child shapes into the
// compound's space.
btTransform Offset(const vec3& v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms (about
// 3.5 MB) before the first object; a scene of a few cars uses a few dozen, and a pool that
// runs out takes more from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Runs for every body with compound shapes and every standalone object at each step. Bullet's
// setters also raise the object's update revision, so they are called only when a value differs.
void ApplyMaterial(btCollisionObject& o, const Surface3D& m) {
    if (o.getFriction() != m.friction) o.setFriction(m.friction);
    if (o.getRestitution() != m.bounce) o.setRestitution(m.bounce);
}

}  // namespace

// --- Bullet's side -------------------------------------------------------------------------------

struct Physics3DWorld::Impl {
    // Decides which pairs Bullet examines; re-asked every step, so layer changes apply at once.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, const Physics3DWorld& world)
            : btCollisionDispatcher(config), world_(world) {}
        // Called for each overlapping pair, so the cheap refusals come first and Bullet's own test
        // last. Two objects that are both not dynamic pass only when one is a trigger: a kinematic
        // trigger still notices a static wall, but a kinematic body and that wall are not
        // searched. Two objects without a body are refused before triggers are considered, so a
        // static trigger does not notice static shapes.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            const ObjectInfo* ia = InfoOf(a);
            const ObjectInfo* ib = InfoOf(b);
            if (!ia || !ib || !ia->solid || !ib->solid) return false;
            if (!ia->body && !ib->body) return false;              // static against static
            if (ia->body && ia->body == ib->body) return false;    // a body's own parts
            if (!ia->dynamic && !ib->dynamic && !ia->trigger && !ib->trigger) return false;
            if (!world_.LayersCollide(ia->layer, ib->layer)) return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }
        // Pairs whose search would change nothing this step are passed by.
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            // The cast holds because the Impl constructor installs this callback on a Dispatcher
            // only. The shortcut covers the discrete search alone; other dispatch kinds take
            // Bullet's default path.
            if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && static_cast<Dispatcher&>(d).quiet_.Quiet(pair))
                return;
            defaultNearCallback(pair, d, info);
        }

    private:
        const Physics3DWorld& world_;
        QuietPairs quiet_;
    };


    Impl(Physics3DWorld& w, Runtime& r)
        : owner(w), runtime(r), config(SmallPools()), dispatcher(&config, w),
          world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(ToBt(w.gravity_));
        world.setForceUpdateAllAabbs(false);  // static objects refresh their box when moved
        dispatcher.setNearCallback(&Dispatcher::NearCallback);
    }
    // Bodies and shapes own their collision objects, so the world must let go of them while the
    // broadphase and dispatcher are still alive, which they are until this destructor body ends.
    // Going from the back keeps the index valid as the array shrinks.
    ~Impl() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    Physics3DWorld& owner;
    Runtime& runtime;
    // Declaration order matters from here to world: each part is built before those that take its
    // address, and world, which points at all of them, is destroyed first.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<Body3D*> bodies;
    std::vector<Shape3D*> colliders;   // enabled
    std::vector<Shape3D*> standalone;  // those with a collision object of their own
    // Bodies and standalone objects draw from the same counter, so an id names one of them. A body
    // keeps its id through rebuilds; a standalone object gets a new one whenever it is made again.
    std::uint64_t nextId = 1;
    Surface3D defaultMaterial;
    ContactTracker contacts;
    bool warnedRay = false;
    std::uint64_t roster = 0;  // joins and departures of collision objects so far
    RayRoster rays;

    const Surface3D& MaterialOf(const Shape3D& c) const {
        return c.material ? *c.material : defaultMaterial;
    }

    // --- Structure -------------------------------------------------------------------------

    static Body3D* FindBody(Shape3D& c) {
        // Starts at the shape's own object, so a body beside the shape wins over one further up.
        // An unregistered body is passed over and the climb goes on, which is how RemoveBody hands
        // shapes to an ancestor.
        for (Transform* t = c.transform(); t; t = t->parent())
            if (Body3D* rb = t->object()->GetComponent<Body3D>())
                if (BridgeAccess::Of(*rb).registered) return rb;
        return nullptr;
    }

    static btTransform BodyObjectPose(Body3D& rb) { return BridgeAccess::Of(rb).ObjectPose(rb.centerOfMass()); }

    // Frees the pair algorithms of this object and with them their contact manifolds.
    // needsCollision is asked again each step, but a refusal alone would leave the old contacts
    // with the dispatcher. An object outside the world has no handle and nothing to free.
    void CleanPairs(btCollisionObject& o) {
        if (o.getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
    }

    // `leaving`: the object leaves the world for good (not a rebuild), so triggers it was in
    // get their exit.
    void Purge(std::uint64_t id, bool leaving) { contacts.Forget(id, leaving); }

    // Puts the body's compound together from its children and (re)adds it to the world.
    void RebuildBody(Body3D& rb) {
        // The body leaves the world before its shape changes, because Bullet's broadphase box and
        // the joined state belong to the old shape. It comes back only at the end, once the
        // compound and settings are complete.
        auto& s = BridgeAccess::Of(rb);
        BulletBody& b = *s.body;
        if (b.isInWorld()) physics3d::LeaveWorld(world, b);
        ++roster;
        while (s.compound.getNumChildShapes() > 0) s.compound.removeChildShapeByIndex(s.compound.getNumChildShapes() - 1);
        // Child poses are kept relative to the object, while the compound's origin is the centre
        // of mass. With the centre at (0, 1, 0), a shape at (0, 1, 0) on the object lands on the
        // compound's origin.
        const btTransform toCenter = Offset(-rb.centerOfMass());
        for (Shape3D* c : s.children) s.compound.addChildShape(toCenter * BridgeAccess::Of(*c).local, BridgeAccess::Of(*c).shape);
        b.setCollisionShape(s.children.empty() ? static_cast<btCollisionShape*>(&s.empty) : &s.compound);
        s.info.solid = !s.children.empty();
        s.info.queryLayers = 0;
        for (Shape3D* c : s.children) s.info.queryLayers |= Layers::Bit(c->object()->layer());
        // A compound has one friction and one bounce, so the first child's material stands for the
        // whole body. PrepareStep picks the same child.
        if (!s.children.empty()) ApplyMaterial(b, MaterialOf(*s.children.front()));
        if (!s.registered) return;
        BridgeAccess::ApplySettings(rb);
        s.joinedRevision = s.compound.getUpdateRevision();
        physics3d::JoinWorld(world, b);
        ++roster;
    }

    // Places a standalone collider's object.
    static void PlaceObject(Shape3D::State& cs, const btTransform& pose) {
        // Both transforms are set so that Bullet sees a placement, not a motion between two poses.
        // Moves of standalone objects must go through here, or identityPose would no longer match
        // the pose. The broadphase box is left to the caller.
        cs.object->setWorldTransform(pose);
        cs.object->setInterpolationWorldTransform(pose);
        cs.info.identityPose = IsIdentity(pose);
    }

    void AddStandalone(Shape3D& c, Body3D* rb) {
        auto& cs = BridgeAccess::Of(c);
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *cs.object;
        o.setCollisionShape(cs.shape);
        cs.info = ObjectInfo{};
        cs.info.id = nextId++;
        cs.info.body = rb;
        cs.info.collider = &c;
        cs.info.layer = c.object()->layer();
        cs.info.queryLayers = Layers::Bit(cs.info.layer);
        cs.info.trigger = c.trigger;
        cs.info.solid = true;
        // Bullet keeps this raw pointer, so cs.info must stay at its address for as long as the
        // object lives.
        o.setUserPointer(&cs.info);
        int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        PlaceObject(cs, rb ? BodyObjectPose(*rb) * cs.local : ShapePose(c));
        ApplyMaterial(o, MaterialOf(c));
        // Static objects carry the static group and a mask without it, so the broadphase makes no
        // pair of two of them. Objects that follow a body use the default group and do pair with
        // static ones; needsCollision then sorts out which of those matter.
        if (rb)
            world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ++roster;
        // With forced box updates off, Bullet refreshes the boxes of active objects only, and it
        // skips pairs in which both sides are inactive. Objects that follow a body therefore never
        // sleep, while static ones count as asleep from the start.
        o.forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        cs.seenVersion = c.transform()->version();
        standalone.push_back(&c);
    }

    void Attach(Shape3D& c) {
        auto& cs = BridgeAccess::Of(c);
        Body3D* rb = FindBody(c);
        // Recorded before the early returns below, so a shape that gets no object still belongs to
        // its body: Rehome sees no change and does not try again, while RefreshBody finds the
        // shape and decides afresh.
        cs.body = rb;
        cs.inCompound = false;
        if (!cs.shape) return;
        if (c.kind() == Shape3D::Kind::Mesh && rb && !rb->kinematic()) {
            runtime.log().Warning("MeshShape3D on \"" + c.object()->name() + "\" is under the dynamic body \"" +
                                  rb->object()->name() + "\"; a mesh collides only when static or kinematic, so it is left out.");
            return;
        }
        // The offset from the body is fixed here, from the poses at this moment, and holds until
        // the shape is attached again.
        if (rb) cs.local = BodyObjectPose(*rb).inverse() * ShapePose(c);
        // Contact response is a flag of the whole collision object, so a trigger cannot share the
        // compound with solid shapes. A kinematic body's mesh also keeps its own object.
        if (rb && !c.trigger && c.kind() != Shape3D::Kind::Mesh) {
            BridgeAccess::Of(*rb).children.push_back(&c);
            cs.inCompound = true;
            RebuildBody(*rb);
            return;
        }
        AddStandalone(c, rb);
    }

    // Pass rebuild as false when several shapes come off at once or the body itself is going; the
    // caller then puts the compound right. A shape in a compound has no id of its own, so only the
    // standalone branch purges contacts.
    void Detach(Shape3D& c, bool rebuild, bool leaving = false) {
        auto& cs = BridgeAccess::Of(c);
        if (cs.inCompound && cs.body) {
            auto& bs = BridgeAccess::Of(*cs.body);
            std::erase(bs.children, &c);
            cs.inCompound = false;
            if (rebuild && bs.registered) RebuildBody(*cs.body);
        } else if (cs.object) {
            world.removeCollisionObject(cs.object.get());
            ++roster;
            Purge(cs.info.id, leaving);
            std::erase(standalone, &c);
            cs.object.reset();
        }
        cs.body = nullptr;
    }

    // Covers every shape assigned to the body, including triggers and meshes that are not among
    // its children. Callers collect the list before detaching, since Detach clears the link it is
    // found by.
    std::vector<Shape3D*> AttachedTo(Body3D& rb) const {
        std::vector<Shape3D*> out;
        for (Shape3D* c : colliders)
            if (BridgeAccess::Of(*c).body == &rb) out.push_back(c);
        return out;
    }

    // Shapes follow the nearest live body after bodies come or go.
    void Rehome() {
        // A body added between a shape and its old body takes the shape over: Detach rebuilds the
        // old compound without it and Attach rebuilds the new one with it.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Shape3D& c = *colliders[i];
            if (FindBody(c) != BridgeAccess::Of(c).body) {
                Detach(c, true);
                Attach(c);
            }
        }
    }

    // --- Stepping --------------------------------------------------------------------------

    // Standalone colliders that move with a body take its pose.
    void PlaceAttached() {
        for (Shape3D* c : standalone) {
            auto& cs = BridgeAccess::Of(*c);
            if (!cs.body) continue;
            PlaceObject(cs, BodyObjectPose(*cs.body) * cs.local);
            world.updateSingleAabb(cs.object.get());
        }
    }

    // Transforms written by game code move their bodies and static colliders; layer changes
    // drop the pairs they no longer allow.
    void PullObjectPoses() {
        for (Body3D* rb : bodies) {
            auto& s = BridgeAccess::Of(*rb);
            BulletBody& b = *s.body;
            const Transform* t = rb->transform();
            // WriteBack stores the version left by its own writes, so a difference here means that
            // someone else moved the transform. Setting the interpolation pose too makes this a
            // jump, from which Bullet derives no kinematic velocity.
            if (t->version() != s.seenVersion) {
                const btTransform pose = Pose(t->position(), t->rotation()) * Offset(rb->centerOfMass());
                b.setWorldTransform(pose);
                b.setInterpolationWorldTransform(pose);
                if (rb->clearVelocityOnTeleport) {
                    b.setLinearVelocity(btVector3(0, 0, 0));
                    b.setAngularVelocity(btVector3(0, 0, 0));
                }
                b.activate();
                world.updateSingleAabb(&b);
                s.seenVersion = t->version();
            }
            // Gathered anew at each pull, because a child can change layer without any call here.
            // Only a change of the body object's own layer, the one kept in s.info.layer, frees
            // its pairs.
            LayerMask query = 0;
            for (Shape3D* c : s.children) query |= Layers::Bit(c->object()->layer());
            s.info.queryLayers = query;
            if (rb->object()->layer() != s.info.layer) {
                s.info.layer = rb->object()->layer();
                CleanPairs(b);
            }
        }
        for (Shape3D* c : standalone) {
            auto& cs = BridgeAccess::Of(*c);
            if (!cs.body && c->transform()->version() != cs.seenVersion) {
                PlaceObject(cs, ShapePose(*c));
                world.updateSingleAabb(cs.object.get());
                cs.seenVersion = c->transform()->version();
            }
            if (c->object()->layer() != cs.info.layer) {
                cs.info.layer = c->object()->layer();
                cs.info.queryLayers = Layers::Bit(cs.info.layer);
                CleanPairs(*cs.object);
            }
        }
        PlaceAttached();
    }

    void PrepareStep(float dt) {
        for (Body3D* rb : bodies) {
            auto& s = BridgeAccess::Of(*rb);
            BulletBody& b = *s.body;
            if (s.movePosition || s.moveRotation) {
                const btTransform now = s.ObjectPose(rb->centerOfMass());
                // Either half of a move may be missing; it then keeps the object's present
                // position or rotation.
                const vec3 p = s.movePosition.value_or(ToGlm(now.getOrigin()));
                const quat r = s.moveRotation.value_or(ToGlm(now.getRotation()));
                const btTransform target = Pose(p, r) * Offset(rb->centerOfMass());
                b.setWorldTransform(target);  // a kinematic body sweeps from its last pose
                if (!rb->kinematic()) b.setInterpolationWorldTransform(target);
                b.activate();
                s.movePosition.reset();
                s.moveRotation.reset();
                // Makes WriteBack copy the new pose to the transform even if the body is kinematic
                // or asleep.
                s.moved = true;
            }
            if (!s.children.empty()) ApplyMaterial(b, MaterialOf(*s.children.front()));
            if (!rb->kinematic()) {
                btVector3 w = b.getAngularVelocity() + s.pendingAngularAcceleration * dt * b.getAngularFactor();
                s.pendingAngularAcceleration.setZero();
                // Dividing keeps the velocity's direction however strong the drag. With drag 100
                // and a step of 0.02 the speed falls to a third, where a factor of 1 - 100 * 0.02
                // = -1 would throw the body backwards.
                if (rb->drag() > 0.0f) b.setLinearVelocity(b.getLinearVelocity() / (1.0f + rb->drag() * dt));
                if (rb->angularDrag() > 0.0f) w /= 1.0f + rb->angularDrag() * dt;
                b.setAngularVelocity(w);
            }
            // Taken after drag and pending acceleration but before Bullet steps, so these hold the
            // motion the body brings into any collision.
            s.preVelocity = b.getLinearVelocity();
            s.preAngularVelocity = b.getAngularVelocity();
            s.preCenter = b.getWorldTransform().getOrigin();
        }
        for (Shape3D* c : standalone) ApplyMaterial(*BridgeAccess::Of(*c).object, MaterialOf(*c));
        PlaceAttached();
    }

    // Body poses go back to their transforms.
    void WriteBack() {
        for (Body3D* rb : bodies) {
            auto& s = BridgeAccess::Of(*rb);
            BulletBody& b = *s.body;
            const bool simulated = !rb->kinematic() && b.isActive();
            if (!simulated && !s.moved) continue;
            s.moved = false;
            const btTransform pose = s.ObjectPose(rb->centerOfMass());
            Transform* t = rb->transform();
            t->SetPosition(ToGlm(pose.getOrigin()));
            t->SetRotation(ToGlm(pose.getRotation()));
            // Read after both writes. Otherwise the next pull would take them for a teleport and,
            // with clearVelocityOnTeleport set, stop the body.
            s.seenVersion = t->version();
            world.updateSingleAabb(&b);  // queries until the next step see the final pose
        }
        PlaceAttached();
    }

    bool RayEnds(const vec3& origin, const vec3& direction, float maxDistance, btVector3& from,
                 btVector3& to, float& length) {
        const float d = glm::length(direction);
        // The negated comparison also catches a NaN length. Summing the origin's parts tests all
        // three at once, since an infinite or NaN part leaves the sum non-finite.
        if (!(d > 1e-12f) || !std::isfinite(d) || !std::isfinite(origin.x + origin.y + origin.z)) {
            if (!warnedRay) {
                runtime.log().Warning("Physics3DWorld: a ray cast with a zero or non-finite origin or direction hits nothing.");
                warnedRay = true;
            }
            return false;
        }
        // A zero, negative or NaN distance misses without a warning, while an infinite one is cut
        // to kMaxRayLength. The direction's length does not count: (0, 0, 2) with a distance of 10
        // ends 10 units away.
        if (!(maxDistance > 0.0f)) return false;
        length = std::min(maxDistance, kMaxRayLength);
        from = ToBt(origin);
        to = ToBt(origin + direction / d * length);
        return true;
    }

    RaycastHit MakeHit(Shape3D* c, const btVector3& from, const btVector3& to, btScalar fraction,
                       const btVector3& normal, float length) const {
        RaycastHit h;
        h.point = ToGlm(from.lerp(to, fraction));
        h.normal = ToGlm(normal);
        h.distance = fraction * length;
        h.collider = c;
        h.object = c->object();
        h.body = BridgeAccess::Of(*c).body;
        return h;
    }
};

// --- Service ---------------------------------------------------------------------------------------

Physics3DWorld::Physics3DWorld(Runtime& runtime) : runtime_(runtime) {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
    impl_ = std::make_unique<Impl>(*this, runtime);
}

Physics3DWorld::~Physics3DWorld() = default;

Physics3DWorld& Physics3DWorld::Of(Runtime& runtime) {
    if (auto* w = runtime.GetService<Physics3DWorld>()) return *w;
    return *runtime.AddService<Physics3DWorld>(runtime);
}

void Physics3DWorld::SetGravity(const vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
}

void Physics3DWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        runtime_.log().Warning("Physics3DWorld: layer collision " + std::to_string(a) + " / " +
                               std::to_string(b) + " ignored (layers are 0 to 31).");
        return;
    }
    // Stopping here when nothing changes spares the pass over every object below. Otherwise both
    // rows are written, as LayersCollide reads only one: for layers 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5.
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
    auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) impl_->CleanPairs(*objects[i]);
}

bool Physics3DWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[a] >> b) & 1u;
}

Surface3D& Physics3DWorld::defaultMaterial() { return impl_->defaultMaterial; }
int Physics3DWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int Physics3DWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void Physics3DWorld::PullObjectPoses() { impl_->PullObjectPoses(); }

void Physics3DWorld::OnPhysicsStep(float stepSeconds) {
    if (!(stepSeconds > 0.0f)) return;
    impl_->PullObjectPoses();
    impl_->PrepareStep(stepSeconds);
    // With zero substeps allowed, Bullet takes one step of exactly this length instead of
    // splitting it or saving up time.
    impl_->world.stepSimulation(stepSeconds, 0);
    impl_->WriteBack();
    impl_->contacts.Collect(impl_->dispatcher);
}

void Physics3DWorld::OnAfterPhysicsStep() {
    impl_->contacts.Deliver(runtime_);
}

// --- Queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> Physics3DWorld::Raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) {
    btVector3 from, to;
    float length = 0.0f;
    if (!impl_->RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
    ClosestRay ray(mask, triggers == QueryTriggers::Collide);
    impl_->rays.Refresh(impl_->world, impl_->roster);
    // The direct search works on the refreshed roster; when it returns false, Bullet's own ray
    // test fills the same callback.
    if (!ClosestDirect(impl_->world, impl_->rays, from, to, ray)) impl_->world.rayTest(from, to, ray);
    if (!ray.hit) return std::nullopt;
    return impl_->MakeHit(ray.hit, from, to, ray.m_closestHitFraction, ray.normal, length);
}

std::vector<RaycastHit> Physics3DWorld::RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0.0f;
    if (!impl_->RayEnds(origin, direction, maxDistance, from, to, length)) return out;
    AllRays ray(mask, triggers == QueryTriggers::Collide);
    impl_->world.rayTest(from, to, ray);
    out.reserve(ray.hits.size());
    for (const auto& h : ray.hits) out.push_back(impl_->MakeHit(h.collider, from, to, h.fraction, h.normal, length));
    // Bullet reports hits in the order its trees are walked, so they are put nearest first. Hits
    // at equal distance come in no fixed order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// --- Membership ----------------------------------------------------------------------------------

void Physics3DWorld::AddBody(Body3D& rb) {
    auto& s = BridgeAccess::Of(rb);
    if (s.registered) return;
    // Set before RebuildBody and Rehome: the first would stop short of joining the world, and
    // FindBody, which the second relies on, would pass this body over.
    s.registered = true;
    impl_->bodies.push_back(&rb);
    s.info.id = impl_->nextId++;
    s.info.layer = rb.object()->layer();
    const Transform* t = rb.transform();
    const btTransform pose = Pose(t->position(), t->rotation()) * Offset(rb.centerOfMass());
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.seenVersion = t->version();
    s.movePosition.reset();
    s.moveRotation.reset();
    impl_->RebuildBody(rb);
    impl_->Rehome();
}

void Physics3DWorld::RemoveBody(Body3D& rb) {
    auto& s = BridgeAccess::Of(rb);
    if (!s.registered) return;
    const std::vector<Shape3D*> attached = impl_->AttachedTo(rb);
    // No rebuild, as the body is about to go. Attaching again waits until registered is false, or
    // FindBody would return this same body.
    for (Shape3D* c : attached) impl_->Detach(*c, false, true);
    s.children.clear();
    if (s.body->isInWorld()) physics3d::LeaveWorld(impl_->world, *s.body);
    ++impl_->roster;
    s.registered = false;
    std::erase(impl_->bodies, &rb);
    impl_->Purge(s.info.id, true);
    for (Shape3D* c : attached) impl_->Attach(*c);  // to a body further up, or static
}

void Physics3DWorld::RefreshBody(Body3D& rb) {
    const std::vector<Shape3D*> attached = impl_->AttachedTo(rb);
    for (Shape3D* c : attached) impl_->Detach(*c, false);
    BridgeAccess::Of(rb).children.clear();
    for (Shape3D* c : attached) impl_->Attach(*c);
    // Needed even after the attaches above, since a body whose shapes are all triggers or meshes,
    // or that has none, would otherwise not be rebuilt.
    impl_->RebuildBody(rb);
}

void Physics3DWorld::BodyTeleported(Body3D& rb) {
    impl_->world.updateSingleAabb(BridgeAccess::Of(rb).body.get());
    impl_->PlaceAttached();
}

void Physics3DWorld::AddShape(Shape3D& c) {
    if (!c.state_) c.state_ = std::make_unique<Shape3D::State>();
    auto& cs = *c.state_;
    if (cs.registered) return;
    cs.registered = true;
    impl_->colliders.push_back(&c);
    // Attach makes no object for a shape that is not built, so building comes first.
    BuildShape(c, runtime_.log());
    impl_->Attach(c);
}

void Physics3DWorld::RemoveShape(Shape3D& c) {
    if (!c.state_ || !c.state_->registered) return;
    auto& cs = *c.state_;
    // The compound or collision object points at the shape, so it is detached before the shape and
    // its mesh are released.
    impl_->Detach(c, true, true);
    cs.registered = false;
    std::erase(impl_->colliders, &c);
    cs.owned.reset();
    cs.shape = nullptr;
    cs.mesh.reset();
}

void Physics3DWorld::RefreshShape(Shape3D& c) {
    impl_->Detach(c, true);
    BuildShape(c, runtime_.log());
    impl_->Attach(c);
}

}  // namespace engine
