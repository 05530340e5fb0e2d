#pragma once
// Trigger and contact bookkeeping of the 3D world (private to src/engine/physics3d). After each
// step it compares the pairs that touch with the last step's and queues what changed: a new
// trigger overlap (entry), an ended one (exit) and a new contact. The queue is delivered to
// components once the world is no longer being walked.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics3d/BridgeAccess.h"

namespace engine {

class Runtime;
class SceneObject;
class Component;
struct Contact3D;

namespace physics3d {

class ContactTracker {
public:
    // Reads the touching pairs out of the dispatcher's manifolds; call after a step.
    void Collect(btDispatcher& dispatcher);
    // Calls the hooks queued by Collect on every live component of both parties.
    void Deliver(Runtime& runtime);
    // Drops the pairs of a collision object taken out of the world; with `reportExit` the
    // triggers it was in get an exit call at the next delivery (if both parties still exist).
    void Forget(std::uint64_t id, bool reportExit);

private:
    // A touching pair of collision objects, keyed by their ids (lo < hi).
    struct Touch {
        std::uint64_t lo, hi;
        ObjectInfo* a;  // the lo side
        ObjectInfo* b;
        bool trigger;
        const btPersistentManifold* manifold;  // valid during the step that found it
        int point;
        bool swapped;  // manifold body 0 is the hi side
    };
    enum class Kind { Entry, Exit, Contact };
    struct Event {
        Kind kind;
        Ref<SceneObject> party[2];
        Ref<SceneObject> own[2];
        vec3 point{0.0f};
        vec3 normal{0.0f};  // towards side 0
        float speed = 0.0f;
    };

    void Queue(Kind kind, const Touch& t);
    void DeliverTo(Runtime& runtime, SceneObject* target, Kind kind, const Contact3D& c,
                   const Ref<SceneObject>& other);

    std::vector<Touch> touching_, found_;
    std::vector<Event> events_, delivering_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace physics3d
}  // namespace engine
