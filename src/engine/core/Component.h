#pragma once
// Base of every behaviour attached to a scene object. The runtime calls the hooks below; the
// order within a frame is written down in Runtime.h and pinned by tests.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Log;
class Random;
class Input;
class SettingsStore;
class SceneManager;
struct Time;

// What a 3D trigger or contact call reports about the other party.
struct Contact3D {
    SceneObject* other = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};
    float relativeSpeed = 0.0f;  // world units per second along the contact, at impact
};

struct Contact2D {
    SceneObject* other = nullptr;
    vec2 point{0.0f};
    vec2 normal{0.0f};
    // World units per second: length of the two bodies' relative velocity at the first touch
    // point, at impact (sliding counts as well as closing).
    float relativeSpeed = 0.0f;
};

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    SceneObject* object() const { return owner_; }
    Transform* transform() const;
    Runtime& runtime() const;
    Time& time() const;
    Log& log() const;
    Random& random() const;
    Input& input() const;
    SettingsStore& settings() const;
    SceneManager& scenes() const;

    bool enabled() const { return enabled_; }
    // Enabling calls OnEnabled, disabling OnDisabled, when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isLiveAndEnabled() const;

    // Lower runs earlier in every phase; equal orders run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    // --- Routines -------------------------------------------------------------------------
    // Runs `routine` at once up to its first wait; it then resumes once a frame until done.
    // Refused (with a warning) while the object is inactive. Ends when the object is
    // deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines();

    // --- Delayed calls by name ------------------------------------------------------------
    // Names a method so that it can be called later by name.
    void DefineMethod(std::string name, std::function<void()> method);
    // Calls the named method after `delay` seconds of game time.
    void CallLater(std::string_view name, float delay);
    // Calls it after `delay` seconds, then every `interval` seconds.
    void CallRepeating(std::string_view name, float delay, float interval);
    // Cancels the pending calls of one name, or all of this component's.
    void CancelCall(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;
    // Calls the named method now; false (and a warning) if there is none.
    bool CallMethod(std::string_view name);

protected:
    // --- Lifecycle hooks --------------------------------------------------------------------
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    // The three per-frame hooks, left as they are here, tell the runtime so on their first
    // call, and it calls them no more: most components have one of them at most. (An override
    // has no reason to call these empty ones.)
    virtual void OnFrame() { MarkIdle(kIdleFrame); }
    // After every component's OnFrame, once a frame (cameras follow what moved).
    virtual void OnLateFrame() { MarkIdle(kIdleLateFrame); }
    virtual void OnPhysicsStep() { MarkIdle(kIdlePhysicsStep); }
    virtual void OnTriggerEntry(const Contact3D& other) {}
    virtual void OnTriggerExit(const Contact3D& other) {}
    virtual void OnContact(const Contact3D& contact) {}
    virtual void OnTriggerEntry2D(const Contact2D& other) {}
    virtual void OnTriggerExit2D(const Contact2D& other) {}
    virtual void OnContact2D(const Contact2D& contact) {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class ComponentAccess;

    SceneObject* owner_ = nullptr;
    std::uint64_t seq_ = 0;       // creation order
    bool enabled_ = true;
    bool created_ = false;        // OnCreate ran
    bool live_ = false;           // OnEnabled ran without a matching OnDisabled
    bool started_ = false;        // OnFirstFrame ran
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    static constexpr std::uint8_t kIdleFrame = 1, kIdleLateFrame = 2, kIdlePhysicsStep = 4;
    std::uint8_t idleHooks_ = 0;  // per-frame hooks not overridden, found on their first call
    void MarkIdle(std::uint8_t hook);
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

// Lets engine modules (physics, rendering) call the protected hooks.
class ComponentAccess {
public:
    static void TriggerEntry(Component& c, const Contact3D& o) { c.OnTriggerEntry(o); }
    static void TriggerExit(Component& c, const Contact3D& o) { c.OnTriggerExit(o); }
    static void Contact(Component& c, const Contact3D& o) { c.OnContact(o); }
    static void TriggerEntry2D(Component& c, const Contact2D& o) { c.OnTriggerEntry2D(o); }
    static void TriggerExit2D(Component& c, const Contact2D& o) { c.OnTriggerExit2D(o); }
    static void Contact2D(Component& c, const engine::Contact2D& o) { c.OnContact2D(o); }
    static bool Started(const Component& c) { return c.started_; }
    static std::uint64_t Sequence(const Component& c) { return c.seq_; }  // creation order
};

}  // namespace engine
