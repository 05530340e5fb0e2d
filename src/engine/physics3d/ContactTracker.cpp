/*
 * Turns Bullet's contact manifolds into entry, exit and contact calls in two phases. Collect, run
 * after a step, builds a list of touching pairs sorted by id and merges it with the previous
 * step's list, queuing the differences; Deliver later calls the components. Pairs hold raw
 * ObjectInfo pointers, so an object leaving the world must go through Forget while its info still
 * exists, whereas queued events hold handles that may outlive their objects.
 */
#include "engine/physics3d/ContactTracker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine::physics3d {

namespace {

// The object a call names as a party: a body's object, or a lone collider's.
SceneObject* PartyObject(const ObjectInfo& i) {
    return i.body ? i.body->object() : (i.collider ? i.collider->object() : nullptr);
}

// A collider's own object when calls must also reach it besides its body's object.
SceneObject* OwnObject(const ObjectInfo& i) {
    // Null when the collider sits on the body's own object, so that object is not called twice for
    // one event.
    if (!i.collider || !i.body || i.collider->object() == i.body->object()) return nullptr;
    return i.collider->object();
}

// Velocity at a point before the step: the speed of an impact, not of its aftermath.
btVector3 PreVelocityAt(const ObjectInfo& i, const btVector3& p) {
    if (!i.body) return btVector3(0, 0, 0);
    const auto& s = BridgeAccess::Of(*i.body);
    // Linear velocity plus spin cross arm, the spin in radians: spin (0, 2, 0) at arm (3, 0, 0)
    // adds (0, 0, -6).
    return s.preVelocity + s.preAngularVelocity.cross(p - s.preCenter);
}

bool Before(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

}  // namespace

void ContactTracker::Forget(std::uint64_t id, bool reportExit) {
    std::erase_if(touching_, [&](const Touch& t) {
        if (t.lo != id && t.hi != id) return false;
        // Queued before the pair is erased, as Queue reads both infos; plain contacts end without
        // a call.
        if (reportExit && t.trigger) Queue(Kind::Exit, t);
        return true;
    });
}

void ContactTracker::Queue(Kind kind, const Touch& t) {
    Event e;
    e.kind = kind;
    e.party[0] = PartyObject(*t.a);
    e.party[1] = PartyObject(*t.b);
    e.own[0] = OwnObject(*t.a);
    e.own[1] = OwnObject(*t.b);
    // A pair that ended carries a manifold pointer from an earlier step, which may be gone, so
    // exits keep a zero point, normal and speed.
    if (kind != Kind::Exit) {
        const btManifoldPoint& pt = t.manifold->getContactPoint(t.point);
        const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        const btVector3 towardsBody0 = pt.m_normalWorldOnB;
        e.point = ToGlm(p);
        // Bullet's normal points to manifold body 0. With body 0 as id 7 and body 1 as id 3, side
        // 0 is id 3, so the sign flips.
        e.normal = ToGlm(t.swapped ? -towardsBody0 : towardsBody0);
        e.speed = (PreVelocityAt(*t.a, p) - PreVelocityAt(*t.b, p)).length();
    }
    events_.push_back(std::move(e));
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    found_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        ObjectInfo* i0 = InfoOf(m->getBody0());
        ObjectInfo* i1 = InfoOf(m->getBody1());
        if (!i0 || !i1) continue;
        const bool trigger = i0->trigger || i1->trigger;
        int deepest = 0;
        for (int k = 1; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        if (trigger && m->getContactPoint(deepest).getDistance() >= 0.0f) continue;  // near, not inside
        // Bullet may list a pair in either order; ordering by id gives it one key across steps.
        const bool swapped = i0->id > i1->id;
        ObjectInfo* a = swapped ? i1 : i0;
        ObjectInfo* b = swapped ? i0 : i1;
        found_.push_back({a->id, b->id, a, b, trigger, m, deepest, swapped});
    }
    auto before = [](const Touch& x, const Touch& y) { return Before(x.lo, x.hi, y.lo, y.hi); };
    auto same = [](const Touch& x, const Touch& y) { return x.lo == y.lo && x.hi == y.hi; };
    std::sort(found_.begin(), found_.end(), before);
    found_.erase(std::unique(found_.begin(), found_.end(), same), found_.end());  // compound children

    std::size_t i = 0, k = 0;
    // Walks both sorted lists: old (1,2) (3,4) against new (1,2) (2,5) leaves (1,2) quiet, starts
    // (2,5) and ends (3,4).
    while (i < found_.size() || k < touching_.size()) {
        if (k == touching_.size() || (i < found_.size() && before(found_[i], touching_[k]))) {
            Queue(found_[i].trigger ? Kind::Entry : Kind::Contact, found_[i]);
            ++i;
        } else if (i == found_.size() || before(touching_[k], found_[i])) {
            if (touching_[k].trigger) Queue(Kind::Exit, touching_[k]);
            ++k;
        } else {
            ++i;
            ++k;
        }
    }
    touching_.swap(found_);
}

void ContactTracker::DeliverTo(Runtime& runtime, SceneObject* target, Kind kind, const Contact3D& c,
                               const Ref<SceneObject>& other) {
    if (!target || !target->liveInTree()) return;
    // Handlers may add or destroy components: walk a snapshot of handles.
    receivers_.clear();
    for (const auto& comp : target->components()) receivers_.emplace_back(comp.get());
    for (const Ref<Component>& r : receivers_) {
        Component* k = r.get();
        // Checked per receiver, since an earlier handler may have destroyed or disabled this one,
        // or destroyed the other object that c points to.
        if (!k || !k->isLiveAndEnabled() || !other) continue;
        switch (kind) {
            case Kind::Entry: runtime.Guard(*k, "OnTriggerEntry", [&] { ComponentAccess::TriggerEntry(*k, c); }); break;
            case Kind::Exit: runtime.Guard(*k, "OnTriggerExit", [&] { ComponentAccess::TriggerExit(*k, c); }); break;
            case Kind::Contact: runtime.Guard(*k, "OnContact", [&] { ComponentAccess::Contact(*k, c); }); break;
        }
    }
}

void ContactTracker::Deliver(Runtime& runtime) {
    if (events_.empty()) return;
    delivering_.clear();
    // Handlers may cause new events, through Forget for one; those land in events_ for the next
    // delivery and leave this loop's list alone.
    delivering_.swap(events_);
    for (const Event& e : delivering_) {
        for (int side = 0; side < 2; ++side) {
            const Ref<SceneObject>& other = e.party[1 - side];
            if (!other) continue;
            // The normal points towards whichever side receives the call, hence the flip for side
            // 1.
            const Contact3D c{other.get(), e.point, side == 0 ? e.normal : -e.normal, e.speed};
            DeliverTo(runtime, e.party[side].get(), e.kind, c, other);
            DeliverTo(runtime, e.own[side].get(), e.kind, c, other);
        }
    }
    delivering_.clear();
}

}  // namespace engine::physics3d
