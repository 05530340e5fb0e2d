#pragma once
// A value kept for each runtime that asks for one: the game's static state (a flag that
// outlives a scene load, a static event) lives here instead of in a plain static, so two
// runtimes side by side each see their own, and what one runtime left behind is gone when it
// ends instead of reaching the next one.
//
// A runtime's value is made on its first Of and dropped by the runtime's end calls, after its
// objects are gone. Runtimes may run on different threads; each value is only for its own.
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/core/Runtime.h"

namespace platform {

template <class V>
class PerRuntime {
public:
    // `make` gives each runtime's first value; without it the first value is V{}.
    PerRuntime() : PerRuntime([] { return V{}; }) {}
    explicit PerRuntime(std::function<V()> make) : make_(std::move(make)) {}
    PerRuntime(const PerRuntime&) = delete;
    PerRuntime& operator=(const PerRuntime&) = delete;

    // `runtime`'s value, made now if it has none yet.
    V& Of(engine::Runtime& runtime) {
        std::lock_guard lock(slots_->mutex);
        auto found = slots_->values.find(&runtime);
        if (found != slots_->values.end()) return found->second;
        V& made = slots_->values.try_emplace(&runtime, make_()).first->second;
        runtime.AtEnd([slots = std::weak_ptr<Slots>(slots_), key = &runtime] {
            if (auto alive = slots.lock()) alive->Drop(key);
        });
        return made;
    }

    // `runtime`'s value, or null while it has none; makes nothing.
    V* Find(const engine::Runtime& runtime) const {
        std::lock_guard lock(slots_->mutex);
        auto found = slots_->values.find(&runtime);
        return found == slots_->values.end() ? nullptr : &found->second;
    }

private:
    struct Slots {
        std::mutex mutex;
        std::unordered_map<const engine::Runtime*, V> values;  // nodes stay put: Of hands out references

        void Drop(const engine::Runtime* key) {
            // Destroyed outside the lock: a value's destructor may reach other per-runtime state.
            typename std::unordered_map<const engine::Runtime*, V>::node_type gone;
            std::lock_guard lock(mutex);
            gone = values.extract(key);
        }
    };

    std::function<V()> make_;
    // Shared with the end calls, so a runtime that ends after this is gone (statics at exit)
    // finds nothing to drop.
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace platform
