#pragma once
// Base of a component of which the game wants one reachable instance per type T (T derives
// from SingletonComponent<T>). Unlike the hand-written single instances of the progress
// classes it finds an instance lazily, never destroys a duplicate and does not survive scene
// loads.
//
// The instance is kept as a handle per type, so a destroyed instance reads as none. The lazy
// search needs to know where to look, and a static cannot own a runtime: Instance() takes the
// runtime to search, which every component has at hand (`Instance(runtime())`). An instance
// registered in another runtime (tests run several one after the other) counts as none.
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "framework/TypeName.h"

namespace framework {

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The registered instance; when none is registered (or it was destroyed), the first active
    // T in `runtime` is registered. Logs a warning, and returns null, when there is none.
    static T* Instance(engine::Runtime& runtime) {
        T* current = Registered(runtime);
        if (!current) {
            current = runtime.FindComponent<T>();
            if (current) instance_ = current;
        }
        if (!current)
            runtime.log().Warning("[SingletonComponent] Returning null instance for component of type " +
                                  framework::TypeName(typeid(T)) + ".");
        return current;
    }

    // Whether a live instance is registered; never searches and never logs.
    static bool Exists() { return static_cast<bool>(instance_); }

    // Registers this component. A different live instance already registered wins: this one
    // logs a warning, stays alive unregistered and gets false.
    bool SetInstance() {
        T* self = static_cast<T*>(this);
        T* current = Registered(runtime());
        if (current && current != self) {
            log().Warning("[SingletonComponent] Instance already set for type " + framework::TypeName(typeid(T)));
            return false;
        }
        instance_ = self;
        return true;
    }

protected:
    // Registers at creation. Subclasses that override it call this first.
    void OnCreate() override { SetInstance(); }

private:
    static T* Registered(engine::Runtime& runtime) {
        T* current = instance_.get();
        return current && &current->runtime() == &runtime ? current : nullptr;
    }

    static inline engine::Ref<T> instance_;
};

}  // namespace framework
