/*
 * Connects a component to its owner and the runtime. The accessors reach the runtime's services
 * through owner_, so they need a component that is already attached to an object. Routines and
 * delayed calls are passed to the runtime together with this component, while the named methods
 * themselves are kept here. Hooks and named methods run through the runtime's Guard.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }
Time& Component::time() const { return runtime().time(); }
Log& Component::log() const { return runtime().log(); }
Random& Component::random() const { return runtime().random(); }
Input& Component::input() const { return runtime().input(); }
SettingsStore& Component::settings() const { return runtime().settings(); }
SceneManager& Component::scenes() const { return runtime().scenes(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // Before OnCreate has run, or while the object is not live in the tree, only the flag changes
    // and no hook is called.
    if (!created_ || !owner_->liveInTree()) return;
    if (enabled && !live_) {
        // live_ changes before the hook runs, so a SetEnabled call made inside OnEnabled already
        // sees the new state and the two hooks stay paired.
        live_ = true;
        runtime().mayStart_ = true;
        runtime().Guard(*this, "OnEnabled", [&] { OnEnabled(); });
    } else if (!enabled && live_) {
        live_ = false;
        runtime().Guard(*this, "OnDisabled", [&] { OnDisabled(); });
    }
}

void Component::MarkIdle(std::uint8_t hook) {
    idleHooks_ |= hook;
    // Marking the lists stale is needed as well as setting the bit; idleHooks_ alone does not tell
    // the runtime that a list has changed.
    runtime().hooksStale_ = true;  // the hook's walk list drops this component
}

bool Component::isLiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->liveInTree();
}

RoutineId Component::StartRoutine(Routine routine) { return runtime().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { runtime().StopRoutine(id); }
void Component::StopRoutines() { runtime().StopRoutines(*this); }

void Component::DefineMethod(std::string name, std::function<void()> method) {
    for (auto& [n, m] : methods_)
        if (n == name) {
            // Replacing in place keeps one entry per name, so CallMethod, which stops at the first
            // match, finds the latest definition.
            m = std::move(method);
            return;
        }
    methods_.emplace_back(std::move(name), std::move(method));
}

void Component::CallLater(std::string_view name, float delay) {
    // The zero interval goes with the false flag: a single call, not a repeating one.
    runtime().ScheduleCall(*this, name, delay, 0.0f, false);
}

void Component::CallRepeating(std::string_view name, float delay, float interval) {
    runtime().ScheduleCall(*this, name, delay, interval, true);
}

void Component::CancelCall(std::string_view name) { runtime().CancelCalls(*this, name); }
void Component::CancelAllCalls() { runtime().CancelCalls(*this, {}); }
bool Component::IsCallPending(std::string_view name) const { return runtime().IsCallPending(*this, name); }

bool Component::CallMethod(std::string_view name) {
    for (auto& [n, m] : methods_)
        if (n == name) {
            // True means that the name was found; it says nothing about how the method itself
            // fared.
            runtime().Guard(*this, n.c_str(), m);
            return true;
        }
    log().Warning("Trying to call " + std::string(name) + " on " + Runtime::TypeName(*this) + " of \"" +
                  owner_->name() + "\", which has no method of that name.");
    return false;
}

}  // namespace engine
