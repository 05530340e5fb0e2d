#pragma once
// Base of a component of which the game wants one reachable instance per type T (T derives
// from SingletonComponent<T>). Unlike the hand-written single instances of the progress
// classes it finds an instance lazily, never destroys a duplicate and does not survive scene
// loads.
//
// The registration is kept per runtime (platform::SingleInstance), so a destroyed instance, or
// one of another runtime, reads as none. The lazy search needs to know where to look: Instance()
// takes the runtime to search, which every component has at hand (`Instance(runtime())`).
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "framework/TypeName.h"
#include "platform/SingleInstance.h"

namespace framework {

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The registered instance; when none is registered (or it was destroyed), the first active
    // T in `runtime` is registered. Logs a warning, and returns null, when there is none.
    static T* Instance(engine::Runtime& runtime) {
        T* current = instance_(runtime);
        if (!current) {
            current = runtime.FindComponent<T>();
            if (current) instance_.Register(*current, platform::OnDuplicate::KeepNewcomer);
        }
        if (!current)
            runtime.log().Warning("[SingletonComponent] Returning null instance for component of type " +
                                  framework::TypeName(typeid(T)) + ".");
        return current;
    }

    // Whether a live instance is registered in `runtime`; never searches and never logs.
    static bool Exists(const engine::Runtime& runtime) { return instance_(runtime) != nullptr; }

    // Registers this component. A different live instance already registered wins: this one
    // logs a warning, stays alive unregistered and gets false.
    bool SetInstance() {
        if (instance_.Register(static_cast<T&>(*this), platform::OnDuplicate::KeepNewcomer)) return true;
        log().Warning("[SingletonComponent] Instance already set for type " + framework::TypeName(typeid(T)));
        return false;
    }

protected:
    // Registers at creation. Subclasses that override it call this first.
    void OnCreate() override { SetInstance(); }

private:
    static inline platform::SingleInstance<T> instance_;
};

}  // namespace framework
