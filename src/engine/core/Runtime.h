#pragma once
// The runtime: owns the scene objects, the clocks, the random source, the log, the stored
// settings, the input, the scenes, the templates and the engine services (physics, rendering,
// audio), and runs one frame at a time.
//
// One frame (Step), in this order:
//   1. clocks advance; input is polled
//   2. first-frame calls for components that became live since the last frame
//   3. physics steps at the fixed rate (0.02 s by default), each: physics-step calls, the
//      physics worlds' step, then their trigger and contact calls
//   4. first-frame calls for components created during the physics steps
//   5. frame calls, then late-frame calls
//   6. routines and delayed calls that are due
//   7. rendering
//   8. end of frame: end-of-frame waits, deferred destruction, a pending scene switch
// Within a phase components run in their execution order, then in creation order. A
// component's physics-step and frame calls only begin after its first-frame call.
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Display.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"

namespace engine {

// An engine module that takes part in the frame (a physics world, the renderer, audio).
class Service {
public:
    virtual ~Service() = default;
    virtual void OnBeginFrame() {}
    virtual void OnPhysicsStep(float stepSeconds) {}
    // Delivers what the step collected (contacts, triggers) once the world is no longer walked.
    virtual void OnAfterPhysicsStep() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloaded() {}
    // Brings its sections of the report up to date before the report is read out.
    virtual void OnReport() {}
    // Services run in ascending order, then in the order they were added.
    virtual int Order() const { return 0; }
};

// A named recipe that builds a scene object tree; copies are named after it with "(Clone)".
using TemplateBuilder = std::function<void(SceneObject& root)>;

// A template field of a component: the name of a registered template.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

class Runtime {
public:
    // `settings` null gives an in-memory store.
    explicit Runtime(std::unique_ptr<SettingsStore> settings = nullptr, std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    SettingsStore& settings() { return *settings_; }
    SceneManager& scenes() { return scenes_; }
    Layers& layers() { return layers_; }
    Display& display() { return display_; }
    // Runs `call` when this runtime ends, after its objects and services are gone; the last
    // added runs first, and calls added meanwhile run too. State that lives outside the
    // runtime but belongs to it (per-runtime values of the game) is dropped this way.
    void AtEnd(std::function<void()> call) { endCalls_.push_back(std::move(call)); }
    // What a run reports (`--report json`); components fill their game's section. Services may
    // keep theirs up to date only when it is read out: read it through FinishReport.
    nlohmann::json& report() { return *report_; }
    const nlohmann::json& FinishReport();

    // --- Objects -----------------------------------------------------------------------------
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Destroys at once: callbacks run now, handles test empty, lookups no longer see it.
    void DestroyNow(SceneObject* object);
    void DestroyNow(Component* component);

    // Lookups see active objects only.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindTagged(std::string_view tag) const;
    std::vector<SceneObject*> FindAllTagged(std::string_view tag) const;
    template <class T>
    T* FindComponent() const {
        for (const auto& o : objects_)
            if (Visible(*o))
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->liveInTree()))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // --- Templates ---------------------------------------------------------------------------
    void RegisterTemplate(std::string name, TemplateBuilder build);
    bool HasTemplate(std::string_view name) const;
    // A fresh copy named "<name>(Clone)"; null (and a log line) for an unknown template.
    SceneObject* MakeCopy(std::string_view name, const vec3& position = vec3(0.0f),
                             const quat& rotation = quat(1, 0, 0, 0), Transform* parent = nullptr);
    SceneObject* MakeCopy(const TemplateRef& ref, const vec3& position = vec3(0.0f),
                             const quat& rotation = quat(1, 0, 0, 0), Transform* parent = nullptr) {
        return MakeCopy(std::string_view(ref.name), position, rotation, parent);
    }

    // While a build scope is open, new components wait; when the outermost scope closes they
    // get OnCreate (and OnEnabled) in creation order, so builders can set their fields first.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& r) : r_(r) { ++r_.buildDepth_; }
        ~BuildScope() { if (--r_.buildDepth_ == 0) r_.Awaken(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& r_;
    };

    // --- Services ----------------------------------------------------------------------------
    template <class T, class... A>
    T* AddService(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        InsertService(std::move(s));
        return raw;
    }
    // The first service that is a T. Asked every step by components, so each type's answer is
    // kept until the services change.
    template <class T>
    T* GetService() const {
        const std::size_t slot = ServiceSlot<T>();
        if (slot < kServiceSlots) {
            void* known = serviceSlots_[slot].load(std::memory_order_relaxed);
            if (known == NoService()) return nullptr;
            if (known) return static_cast<T*>(known);
        }
        T* found = nullptr;
        for (const auto& s : services_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (slot < kServiceSlots)
            serviceSlots_[slot].store(found ? static_cast<void*>(found) : NoService(), std::memory_order_relaxed);
        return found;
    }

    // --- Frames ------------------------------------------------------------------------------
    // Runs one frame of `frameSeconds` game seconds (before time scale); `realFrameSeconds` is the
    // real time it stands for (the same when headless).
    void Step(float frameSeconds, float realFrameSeconds = -1.0f);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // --- Routines and delayed calls (through Component) --------------------------------------
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    void ScheduleCall(Component& owner, std::string_view name, float delay, float interval, bool repeat);
    void CancelCalls(const Component& owner, std::string_view name);  // empty name: all
    bool IsCallPending(const Component& owner, std::string_view name) const;
    std::size_t routineCount() const;

    // Runs a hook, turning an exception into an error line so the game goes on.
    template <class F>
    void Guard(const Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            HookFailed(c, hook, e.what());
        } catch (...) {
            HookFailed(c, hook, "unknown exception");
        }
    }
    static std::string TypeName(const Component& c);

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    bool Visible(const SceneObject& o) const { return !o.destroyed_ && o.liveInTree(); }
    void Register(Component* c);
    void Awaken();
    void Awaken(Component* c);
    void ActivateTree(SceneObject& o);
    void DeactivateTree(SceneObject& o);
    void DestroyNow(SceneObject& o);
    void DestroyNow(Component& c);
    void MergeNew();
    void RunFirstFrames();
    enum Hook : std::size_t { kPhysicsStepHook, kFrameHook, kLateFrameHook, kHookCount };
    // A frame hook's idle mark, its call and its name in fault reports.
    struct HookKind {
        std::uint8_t idle;
        void (Component::*call)();
        const char* name;
    };
    static const HookKind& KindOf(Hook hook);
    void RunHook(Hook hook);
    void RebuildHookLists();
    void DropDestroyedComponents();
    void TickRoutines(bool endOfFrame);
    void TickCalls();
    void EndOfFrame();
    void UnloadScene();
    void InsertService(std::unique_ptr<Service> s);
    void ForEachService(const std::function<void(Service&)>& call);
    void HookFailed(const Component& c, const char* hook, const char* what);
    void RoutineFailed(const Component& c, std::exception_ptr error);

    Log log_;
    Time time_;
    Random random_;
    Input input_;
    std::unique_ptr<SettingsStore> settings_;
    Layers layers_;
    Display display_;
    std::unique_ptr<nlohmann::json> report_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> order_;       // live list in execution order
    std::vector<Component*> newcomers_;   // waiting to join order_ at the next merge
    std::vector<Component*> unawakened_;  // waiting for a build scope to close
    // Per frame hook, the started components of order_ (in that order) that may implement it,
    // so a walk passes over neither those that left it empty nor those not yet started (only
    // RunFirstFrames starts them, never during a walk). Rebuilt before a walk when order_,
    // the started ones or the idle hooks changed; destruction during a walk removes entries in
    // place and keeps the walk's place (`next`).
    struct HookWalk {
        std::vector<Component*> list;
        std::size_t next = 0;
    };
    std::array<HookWalk, kHookCount> hooks_;
    bool hooksStale_ = true;
    std::uint64_t nextSeq_ = 1;
    int buildDepth_ = 0;
    bool destroyPending_ = false;
    bool mayStart_ = false;  // a component joined or went live since the last first-frame pass
    bool quit_ = false;
    double physicsAccumulator_ = 0.0;

    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle root;
        bool stopped = false;
    };
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutineId_ = 1;
    bool routinesRunning_ = false;

    struct Call {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string name;
        double due;
        float interval;
        bool repeat;
        bool cancelled = false;
    };
    std::vector<Call> calls_;

    // Service look-up answers by type (a slot per type, numbered on first use).
    static constexpr std::size_t kServiceSlots = 64;
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    static void* NoService() {
        static char none;
        return &none;
    }
    void ForgetServiceLookups();
    mutable std::array<std::atomic<void*>, kServiceSlots> serviceSlots_{};

    std::vector<std::unique_ptr<Service>> services_;
    std::vector<Service*> servicing_;  // the walk order, rebuilt when services change
    bool servicesChanged_ = false;
    std::vector<std::pair<std::string, TemplateBuilder>> templates_;
    SceneManager scenes_;
    std::vector<std::function<void()>> endCalls_;
};

}  // namespace engine
