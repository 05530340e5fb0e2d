#pragma once
// The one registered instance of a component type in each runtime: the managers the game
// reaches from everywhere (`Instance`, the race manager's `instance`, SingletonComponent) keep
// it here. It is kept as a handle per runtime, so a destroyed instance, or one registered in
// another runtime, reads as none.
//
// Declared as a static member named as the game names it and read like a function:
//     static platform::SingleInstance<SoundManager> Instance;   // in the class
//     SoundManager::Instance(runtime())                        // the runtime's live one, or null
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "platform/PerRuntime.h"

namespace platform {

// What registering does when the runtime already has another live instance registered.
enum class OnDuplicate {
    DestroyNewcomerNow,         // the newcomer's object is destroyed at once
    DestroyNewcomerAtFrameEnd,  // the newcomer's object goes at the end of the frame; it runs until then
    DestroyOlderNow,            // the registered one's object is destroyed at once; the newcomer takes over
    KeepNewcomer,               // the newcomer stays alive, unregistered
};

template <class T>
class SingleInstance {
public:
    // The live instance registered in `runtime`, or null.
    T* operator()(const engine::Runtime& runtime) const {
        const engine::Ref<T>* slot = slots_.Find(runtime);
        return slot ? slot->get() : nullptr;
    }

    // Registers `component` in its own runtime, dealing with another live one registered there
    // by `rule`. Whether `component` is the registered instance afterwards.
    bool Register(T& component, OnDuplicate rule) {
        engine::Runtime& runtime = component.runtime();
        if (T* current = (*this)(runtime); current && current != &component) {
            switch (rule) {
            case OnDuplicate::DestroyNewcomerNow:
                runtime.DestroyNow(component.object());
                return false;
            case OnDuplicate::DestroyNewcomerAtFrameEnd:
                runtime.Destroy(component.object());
                return false;
            case OnDuplicate::KeepNewcomer:
                return false;
            case OnDuplicate::DestroyOlderNow:
                runtime.DestroyNow(current->object());
                break;
            }
        }
        slots_.Of(runtime) = &component;
        return true;
    }

private:
    PerRuntime<engine::Ref<T>> slots_;
};

}  // namespace platform
