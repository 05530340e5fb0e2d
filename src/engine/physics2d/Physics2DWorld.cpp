/*
 * Runs one Box2D world for the runtime: a step brings component changes in, applies waiting
 * forces, steps the solver and writes the results back. While Box2D works, Impl counts touching
 * fixtures per collider pair and queues an event when a pair first touches, or when a trigger pair
 * parts; OnAfterPhysicsStep later hands the queue to the components of both objects. Overlap and
 * line queries run the same sync first, so they see transforms written since the last step. Hollow
 * colliders are made of edges with no inside, so the queries test them a second time through the
 * collider list.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Box2DBridge.h"
#include "engine/physics2d/Shape2D.h"

namespace engine {

using namespace physics2d_detail;

namespace {

// The fixture's user data holds its collider as an integer. Zero comes back as null, which
// ShouldCollide and Accepts both test for.
Shape2D* ShapeOf(b2Fixture* f) { return reinterpret_cast<Shape2D*>(f->GetUserData().pointer); }

// Raycast clamps to this, so an infinite distance still gives Linecast the finite end point it
// insists on.
constexpr float kMaxCastDistance = 1e6f;

}  // namespace

struct Physics2DWorld::Impl : b2ContactListener, b2ContactFilter {
    // What the Box2D step reported, kept until it can be delivered.
    struct PendingEvent {
        enum class Kind { Contact, TriggerEntry, TriggerExit } kind;
        // Held as Ref because a collider may be destroyed between the report and its delivery;
        // get() is then null and the event is dropped.
        Ref<Shape2D> a, b;
        vec2 point{0.0f};
        vec2 normal{0.0f};  // from a towards b
        float relativeSpeed = 0.0f;
    };

    explicit Impl(Physics2DWorld& owner) : owner(owner), world(b2Vec2(0.0f, -9.81f)) {
        // Box2D stores these as plain pointers, so Impl has to stay at one address while the world
        // lives; the unique_ptr in Physics2DWorld sees to that.
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    // Touching fixture pairs per collider pair: a chain loop or a cut polygon meets a body
    // through several fixtures or edges, yet the pair begins and ends once.
    struct PairKey {
        const Shape2D* a;
        const Shape2D* b;
        // Part of the key, so that sensor contacts and solid contacts between the same two
        // colliders are counted apart.
        bool trigger;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        // The hash depends on the order of a and b, which works because KeyOf has already sorted
        // them.
        std::size_t operator()(const PairKey& k) const {
            const auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
            return std::hash<std::uintptr_t>()(x * 31u + y) ^ static_cast<std::size_t>(k.trigger);
        }
    };

    static PairKey KeyOf(b2Contact* c, Shape2D*& a, Shape2D*& b) {
        a = ShapeOf(c->GetFixtureA());
        b = ShapeOf(c->GetFixtureB());
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        // The key is sorted by address so that a pair finds the same count whichever way round
        // Box2D lists it. The a and b handed back keep the contact's own order, because the
        // manifold normal points from fixture A to fixture B.
        return a < b ? PairKey{a, b, trigger} : PairKey{b, a, trigger};
    }

    // Replaces Box2D's default filter, so category bits, mask bits and group indices on the
    // fixtures have no effect here; the layer matrix decides. A fixture without a collider touches
    // nothing.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Shape2D* a = ShapeOf(fa);
        const Shape2D* b = ShapeOf(fb);
        if (!a || !b) return false;
        return owner.LayersCollide(a->object()->layer(), b->object()->layer());
    }

    void BeginContact(b2Contact* c) override {
        Shape2D *a, *b;
        const PairKey key = KeyOf(c, a, b);
        // A new key starts at 0, so only the first touching fixture pair goes on to make an event.
        // A ball resting on two edges of one chain begins twice: the count goes 0 to 1 with an
        // event, then 1 to 2 without.
        if (pairs[key]++ > 0) return;
        PendingEvent e{key.trigger ? PendingEvent::Kind::TriggerEntry : PendingEvent::Kind::Contact, a, b};
        if (key.trigger) {
            // Sensor contacts have no manifold, so the position of the second body stands in for
            // the point, while normal and relative speed stay zero.
            e.point = FromB2(c->GetFixtureB()->GetBody()->GetPosition());
        } else {
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            const int n = c->GetManifold()->pointCount;
            b2Vec2 p = n > 0 ? m.points[0] : c->GetFixtureA()->GetBody()->GetPosition();
            // Two contact points, as when a box lands flat, are reported as their midpoint: (0, 0)
            // and (1, 0) give (0.5, 0).
            if (n > 1) p = 0.5f * (m.points[0] + m.points[1]);
            const b2Body* ba = c->GetFixtureA()->GetBody();
            const b2Body* bb = c->GetFixtureB()->GetBody();
            // Velocities are taken at the contact point, so spin counts too. Box2D reports a new
            // contact before solving it, which makes this the speed of approach, before any
            // bounce. Its full length is kept, sliding included, not just the part along the
            // normal.
            const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
            e.point = FromB2(p);
            e.normal = FromB2(m.normal);
            e.relativeSpeed = rel.Length();
        }
        events.push_back(std::move(e));
    }

    // Box2D also calls this outside a step, when a touching fixture is destroyed. An exit queued
    // that way waits for the next OnAfterPhysicsStep.
    void EndContact(b2Contact* c) override {
        Shape2D *a, *b;
        const PairKey key = KeyOf(c, a, b);
        auto it = pairs.find(key);
        if (it == pairs.end()) return;
        // Other edges or pieces of the pair still touch, so the colliders have not parted yet.
        if (--it->second > 0) return;
        // Erasing at zero lets the next touch count as a new beginning, and keeps the map from
        // growing with pairs that have parted.
        pairs.erase(it);
        // Only triggers report a parting; a solid pair just loses its count.
        if (key.trigger) {
            PendingEvent e{PendingEvent::Kind::TriggerExit, a, b};
            e.point = FromB2(c->GetFixtureB()->GetBody()->GetPosition());
            events.push_back(std::move(e));
        }
    }

    Physics2DWorld& owner;
    b2World world;
    std::unordered_map<PairKey, int, PairHash> pairs;
    std::vector<PendingEvent> events;
    // Trades places with events at delivery, so both vectors keep their capacity from step to
    // step.
    std::vector<PendingEvent> delivering;
    std::vector<Ref<Component>> receivers;
};

Physics2DWorld::Physics2DWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>(*this)) {
    // Row n is a bit mask of the layers that layer n touches.
    layerMatrix_.fill(kAllLayers);
}

// Impl's members are destroyed in reverse order, so the pair counts and event queues go before the
// Box2D world. Without a listener the world cannot call back into them.
Physics2DWorld::~Physics2DWorld() {
    // Components are gone by now; their shapes go with the Box2D world.
    impl_->world.SetContactListener(nullptr);
}

Physics2DWorld& Physics2DWorld::Of(Runtime& runtime) {
    if (auto* w = runtime.GetService<Physics2DWorld>()) return *w;
    return *runtime.AddService<Physics2DWorld>(runtime);
}

b2World& Physics2DWorld::box2d() { return impl_->world; }

vec2 Physics2DWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void Physics2DWorld::SetGravity(const vec2& gravity) {
    if (!Finite(gravity)) {
        runtime_.log().Warning("Physics2DWorld: gravity is not a finite number; kept as it was.");
        return;
    }
    impl_->world.SetGravity(ToB2(gravity));
    // Box2D leaves sleeping bodies out of the step, so a resting body would ignore the new gravity
    // until something else woke it.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics2DWorld::SetIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = std::max(velocityIterations, 1);
    positionIterations_ = std::max(positionIterations, 1);
}

bool Physics2DWorld::LayersCollide(int a, int b) const {
    // A layer outside 0..31 has no row or bit, so it touches nothing rather than indexing past the
    // array.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[static_cast<std::size_t>(a)] & Layers::Bit(b)) != 0;
}

void Physics2DWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        runtime_.log().Warning("Physics2DWorld: layers " + std::to_string(a) + " and " + std::to_string(b) +
                               " are not both in 0..31; nothing changed.");
        return;
    }
    // Both rows are written because LayersCollide reads only the first layer's row, and Box2D may
    // pass the two fixtures in either order. Separating layers 2 and 5 clears bit 5 in row 2 and
    // bit 2 in row 5.
    auto set = [&](int x, int y) {
        auto& row = layerMatrix_[static_cast<std::size_t>(x)];
        row = collide ? (row | Layers::Bit(y)) : (row & ~Layers::Bit(y));
    };
    set(a, b);
    set(b, a);
    // Box2D filters a pair when its contact is made and then keeps the answer. Refilter has
    // existing contacts checked again and lets pairs that were refused before be found.
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int Physics2DWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

// --- Registration --------------------------------------------------------------------------

void Physics2DWorld::Register(Body2D* body) {
    // A second registration is ignored; a duplicate entry would apply the body's sync and step
    // hooks twice.
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void Physics2DWorld::Unregister(Body2D* body) { std::erase(bodies_, body); }

void Physics2DWorld::Register(Shape2D* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
}

void Physics2DWorld::Unregister(Shape2D* collider) { std::erase(colliders_, collider); }

void Physics2DWorld::ReattachShapes(const SceneObject* object) {
    for (Shape2D* c : colliders_)
        if (c->object() == object) c->MarkShapesDirty();
}

// Has to run before the body is destroyed: Box2D frees a body's fixtures with it, and the
// colliders would be left with dangling fixture pointers.
void Physics2DWorld::ForgetShapesOn(b2Body* body) {
    for (Shape2D* c : colliders_)
        if (c->body_ == body) c->ForgetShapes();
}

// --- Stepping ------------------------------------------------------------------------------

void Physics2DWorld::Sync() {
    // Rigid bodies first: their transforms decide where their colliders' shapes go.
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncIn();
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncIn();
    // Mass comes last because it can depend on shapes that the collider pass has just added or
    // removed. These loops go by index, so a list that grows during a call does not invalidate
    // them.
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->massDirty_) bodies_[i]->ApplyMass();
}

void Physics2DWorld::OnPhysicsStep(float stepSeconds) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(stepSeconds > 0.0f)) return;
    Sync();
    // Forces are applied here and not in Sync, because queries call Sync too: a Linecast between
    // two steps would otherwise use up forces meant for the next one.
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->BeforeStep(stepSeconds);
    impl_->world.Step(stepSeconds, velocityIterations_, positionIterations_);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->AfterStep();
}

void Physics2DWorld::OnAfterPhysicsStep() {
    Impl& m = *impl_;
    if (m.events.empty()) return;
    // Emptied before the swap, since this vector becomes the new event queue.
    m.delivering.clear();
    m.delivering.swap(m.events);  // callbacks may cause new events: those wait for the next step
    using PendingEvent = Impl::PendingEvent;
    for (const PendingEvent& e : m.delivering) {
        Shape2D* a = e.a.get();
        Shape2D* b = e.b.get();
        if (!a || !b) continue;
        for (int side = 0; side < 2; ++side) {
            Shape2D* self = side == 0 ? a : b;
            Shape2D* other = side == 0 ? b : a;
            // Asked again for each side, because callbacks on the first side may have destroyed
            // either collider. It breaks rather than continues, since the other side needs the
            // same two colliders.
            if (!self->Alive() || !other->Alive()) break;
            Contact2D info;
            info.other = other->object();
            info.point = e.point;
            // With ground as a, a ball as b and a stored normal of (0, 1), the ground's components
            // receive (0, -1) and the ball's receive (0, 1).
            info.normal = side == 0 ? -e.normal : e.normal;  // from the other party towards self
            info.relativeSpeed = e.relativeSpeed;
            m.receivers.clear();
            // Works on a copy of the component list, because a callback may add or remove
            // components on this object while the loop runs.
            for (const auto& c : self->object()->components()) m.receivers.emplace_back(c.get());
            for (const Ref<Component>& r : m.receivers) {
                Component* c = r.get();
                // An earlier callback in this loop may have destroyed or disabled this component.
                if (!c || !c->isLiveAndEnabled()) continue;
                switch (e.kind) {
                    case PendingEvent::Kind::Contact:
                        runtime_.Guard(*c, "OnContact2D", [&] { ComponentAccess::Contact2D(*c, info); });
                        break;
                    case PendingEvent::Kind::TriggerEntry:
                        runtime_.Guard(*c, "OnTriggerEntry2D", [&] { ComponentAccess::TriggerEntry2D(*c, info); });
                        break;
                    case PendingEvent::Kind::TriggerExit:
                        runtime_.Guard(*c, "OnTriggerExit2D", [&] { ComponentAccess::TriggerExit2D(*c, info); });
                        break;
                }
            }
        }
    }
    m.delivering.clear();
    m.receivers.clear();
}

void Physics2DWorld::OnSceneUnloaded() {
    // The scene's colliders are gone; what they reported goes with them.
    impl_->events.clear();
}

// --- Queries -------------------------------------------------------------------------------

namespace {

bool Accepts(const Shape2D* c, LayerMask mask, bool hitTriggers) {
    return c && (mask & Layers::Bit(c->object()->layer())) != 0 && (hitTriggers || !c->trigger());
}

// Visits every fixture child whose box overlaps `box`; stops when `visit` returns false.
template <class F>
void ForEachProxy(const b2World& world, const b2AABB& box, F&& visit) {
    // Goes to the broad phase directly because b2World's own box query reports only the fixture,
    // while b2TestOverlap also needs the child index, such as which edge of a chain.
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    struct Query {
        const b2BroadPhase* bp;
        F* visit;
        bool QueryCallback(int32 id) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(bp->GetUserData(id));
            return (*visit)(proxy->fixture, proxy->childIndex);
        }
    } q{&bp, &visit};
    // The tree stores boxes enlarged by a margin, so a visited fixture is only a candidate;
    // visitors still have to test the shape itself.
    bp.Query(&q, box);
}

}  // namespace

template <class Found>
void Physics2DWorld::VisitCircleOverlaps(const vec2& centre, float radius, LayerMask mask, Found&& found) {
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        runtime_.log().Warning("Physics2DWorld.OverlapCircle: centre or radius is not valid; nothing overlaps.");
        return;
    }
    Sync();
    b2CircleShape circle;
    circle.m_p = ToB2(centre);
    // A radius of 0 passes the check above and is tested as a circle of 1e-6 units, which serves
    // as a point query.
    circle.m_radius = std::max(radius, 1e-6f);
    // The centre is already a world point, so the circle needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    // Carries the visitor's answer out of the tree walk, so that a stop there also skips the
    // hollow colliders below.
    bool more = true;
    ForEachProxy(impl_->world, box, [&](b2Fixture* f, int32 child) {
        Shape2D* c = ShapeOf(f);
        if (Accepts(c, mask, queriesHitTriggers_) &&
            b2TestOverlap(&circle, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform()))
            more = found(c);
        return more;
    });
    // An outline is solid: a circle wholly inside it touches none of its edges.
    for (std::size_t i = 0; more && i < colliders_.size(); ++i) {
        Shape2D* c = colliders_[i];
        // Testing the centre is enough: a circle that crosses the outline was found by its edges
        // above. One of radius 0.1 in the middle of a hollow 4 by 4 square meets no edge and is
        // found only here.
        if (c->hollow_ && Accepts(c, mask, queriesHitTriggers_) && c->ContainsWorld(centre)) more = found(c);
    }
}

std::vector<Shape2D*> Physics2DWorld::OverlapCircleAll(const vec2& centre, float radius, LayerMask mask) {
    std::vector<Shape2D*> hits;
    VisitCircleOverlaps(centre, radius, mask, [&](Shape2D* c) {
        // A collider with several fixtures or edges, or a hollow one met in both passes, is found
        // repeatedly; the list keeps its first place.
        if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        return true;
    });
    return hits;
}

Shape2D* Physics2DWorld::OverlapCircle(const vec2& centre, float radius, LayerMask mask) {
    // The first of OverlapCircleAll's list, found without making the list: the ground probe
    // asks every frame.
    Shape2D* first = nullptr;
    VisitCircleOverlaps(centre, radius, mask, [&](Shape2D* c) {
        first = c;
        return false;
    });
    return first;
}

Physics2DWorld::Reachable Physics2DWorld::ReachableChildren(LayerMask mask) const {
    Reachable r;
    for (const Shape2D* c : colliders_) {
        if (!Accepts(c, mask, queriesHitTriggers_)) continue;
        for (b2Fixture* f : c->fixtures_) {
            // A circle or polygon has one child, a chain has one per edge. A triangular loop alone
            // therefore gives 3, so the result can exceed two.
            const int32 n = f->GetShape()->GetChildCount();
            if (n > 0 && r.children == 0) r.fixture = f;
            r.children += n;
            // Linecast only tells none, one and several apart, so counting further would be
            // wasted. The fixture is the sole candidate only when the count is exactly 1.
            if (r.children > 1) return r;
        }
    }
    return r;
}

namespace {

// The nearest hit of a ray cast among the colliders `mask` lets through. A collider the mask
// leaves out is passed over before its shape is cast against: a hole line crosses many ground
// edges on its way to the ball.
struct ClosestHit {
    const b2BroadPhase* bp;
    LayerMask mask;
    bool triggers;
    Shape2D* collider = nullptr;
    b2Vec2 point{0.0f, 0.0f}, normal{0.0f, 0.0f};
    float fraction = 1.0f;
    // The broad phase's ray walk calls this, as it does for the world's own ray cast.
    float RayCastCallback(const b2RayCastInput& input, int32 id) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(bp->GetUserData(id));
        return Cast(proxy->fixture, proxy->childIndex, input);
    }
    float Cast(b2Fixture* f, int32 child, const b2RayCastInput& input) {
        Shape2D* c = ShapeOf(f);
        // Returning the current maxFraction leaves the ray at its present length, so the walk goes
        // on as if this fixture were not there.
        if (!Accepts(c, mask, triggers)) return input.maxFraction;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, child)) return input.maxFraction;
        // No comparison with the previous hit is needed, because a shape reports hits only up to
        // input.maxFraction. After a hit at 0.5 the ray is cut to 0.5, and a shape at 0.7 no
        // longer answers.
        collider = c;
        point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
        normal = out.normal;
        fraction = out.fraction;
        return out.fraction;  // only nearer hits from now on
    }
};

}  // namespace

std::optional<RaycastHit2D> Physics2DWorld::Linecast(const vec2& from, const vec2& to, LayerMask mask) {
    if (!Finite(from) || !Finite(to)) {
        runtime_.log().Warning("Physics2DWorld.Linecast: an end is not a finite point; nothing is hit.");
        return std::nullopt;
    }
    Sync();
    const vec2 d = to - from;
    const float length = glm::length(d);
    // A cast of zero length keeps a zero direction instead of dividing by zero. It can still hit a
    // collider that holds the point.
    const vec2 dir = length > 0.0f ? d / length : vec2(0.0f);
    // When the mask lets one shape through (the ball, for the hole line), that shape is tested
    // directly: the tree walk would reach it with the same inputs, after visiting most of the
    // tree, whose boxes the ground outlines stretch far down. With more, the walk keeps its order.
    const Reachable reach = ReachableChildren(mask);
    if (reach.children == 0) return std::nullopt;

    // A cast that starts inside a collider hits it at once.
    Shape2D* inside = nullptr;
    if (reach.children == 1) {
        if (reach.fixture->TestPoint(ToB2(from))) inside = ShapeOf(reach.fixture);
    } else {
        // A box of zero size at the start point limits the walk to fixtures whose boxes hold that
        // point.
        b2AABB point;
        point.lowerBound = ToB2(from);
        point.upperBound = ToB2(from);
        ForEachProxy(impl_->world, point, [&](b2Fixture* f, int32) {
            Shape2D* c = ShapeOf(f);
            if (Accepts(c, mask, queriesHitTriggers_) && f->TestPoint(ToB2(from))) inside = c;
            return inside == nullptr;
        });
    }
    // TestPoint is false for chain shapes wherever the point lies, so hollow colliders have to be
    // asked through their own outline.
    for (std::size_t i = 0; !inside && i < colliders_.size(); ++i)
        if (colliders_[i]->hollow_ && Accepts(colliders_[i], mask, queriesHitTriggers_) &&
            colliders_[i]->ContainsWorld(from))
            inside = colliders_[i];
    // Fraction and distance keep their defaults of 0, as the hit is at the start itself.
    if (inside) {
        RaycastHit2D hit;
        hit.collider = inside;
        hit.object = inside->object();
        hit.point = from;
        hit.normal = -dir;
        return hit;
    }
    // Comes after the inside test so that a point-like cast can still report the collider it
    // starts in. Beyond here the ray needs a usable direction, which Box2D's tree walk requires.
    if (length < kMinPointDistance * 0.01f) return std::nullopt;

    ClosestHit cast{&impl_->world.GetContactManager().m_broadPhase, mask, queriesHitTriggers_};
    b2RayCastInput input;
    input.p1 = ToB2(from);
    input.p2 = ToB2(to);
    input.maxFraction = 1.0f;
    if (reach.children == 1)
        cast.Cast(reach.fixture, 0, input);
    else
        cast.bp->RayCast(&cast, input);
    if (!cast.collider) return std::nullopt;
    RaycastHit2D hit;
    hit.collider = cast.collider;
    hit.object = cast.collider->object();
    hit.point = FromB2(cast.point);
    hit.normal = FromB2(cast.normal);
    hit.fraction = cast.fraction;
    // The fraction is of the whole segment: 0.25 on a cast 8 units long is a distance of 2.
    hit.distance = cast.fraction * length;
    return hit;
}

std::optional<RaycastHit2D> Physics2DWorld::Raycast(const vec2& origin, const vec2& direction, float distance,
                                                    LayerMask mask) {
    const float len = glm::length(direction);
    // A NaN direction fails the len > 0 test. A NaN distance is refused here because std::clamp
    // would let it through, while an infinite one is accepted and clamped below.
    if (!Finite(origin) || !(len > 0.0f) || !std::isfinite(len) || std::isnan(distance)) {
        runtime_.log().Warning("Physics2DWorld.Raycast: origin or direction is not valid; nothing is hit.");
        return std::nullopt;
    }
    // A negative distance becomes 0, which leaves only the test for a collider around the origin.
    const float reach = std::clamp(distance, 0.0f, kMaxCastDistance);
    // Dividing by the length makes the distance count in world units: direction (3, 4) with
    // distance 10 has length 5 and ends at origin + (6, 8).
    return Linecast(origin, origin + direction / len * reach, mask);
}

}  // namespace engine
