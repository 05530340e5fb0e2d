/*
 * Owns the scene objects, services, routines and delayed calls, and drives them one frame at a
 * time through Step. New components wait in newcomers_ until MergeNew sorts them into order_;
 * RunFirstFrames then starts those that are live, and only started ones enter the lists that
 * RunHook walks. Destruction has two phases: DestroyNow runs the hooks and marks things dead,
 * while their memory goes later, in EndOfFrame or UnloadScene. Stopped routines and cancelled
 * calls are likewise only marked, and swept after the pass that walks them.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {

// A null store is replaced by a new SettingsStore, so settings_ starts out non-null.
Runtime::Runtime(std::unique_ptr<SettingsStore> settings, std::uint64_t seed)
    : random_(seed),
      settings_(settings ? std::move(settings) : std::make_unique<SettingsStore>()),
      report_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      scenes_(*this) {
    input_.SetLog(&log_);
}

Runtime::~Runtime() {
    // Components get their OnDisabled / OnDestroyed while the services still exist.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform()->parent()) DestroyNow(*o);
    // Destroying a routine frame runs the destructors of its locals, which may still refer to
    // components, so this comes before objects_ is cleared.
    for (auto& r : routines_) Routine::DestroyChain(r.root);
    routines_.clear();
    order_.clear();
    newcomers_.clear();
    for (HookWalk& walk : hooks_) walk.list.clear();
    objects_.clear();
    // Services are sorted by Order, so taking them from the back removes the highest order first.
    while (!services_.empty()) {
        ForgetServiceLookups();  // a service going away may still look the others up
        services_.pop_back();
    }
    ForgetServiceLookups();
    // Runs the calls last in, first out. Each is taken off the list before it runs, so a call may
    // add another, which this loop then runs too.
    while (!endCalls_.empty()) {
        auto call = std::move(endCalls_.back());
        endCalls_.pop_back();
        call();
    }
}

std::string Runtime::TypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    // The demangler allocates with malloc, so the buffer goes back through free, which also
    // accepts the null of a failed attempt.
    std::free(d);
    if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
    return out;
}

void Runtime::HookFailed(const Component& c, const char* hook, const char* what) {
    log_.Error(TypeName(c) + "." + hook + " on \"" + (c.owner_ ? c.owner_->name() : "?") + "\" failed: " + what);
}

void Runtime::RoutineFailed(const Component& c, std::exception_ptr error) {
    // An exception_ptr cannot be inspected directly; rethrowing it is how its message is reached.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        HookFailed(c, "routine", e.what());
    } catch (...) {
        HookFailed(c, "routine", "unknown exception");
    }
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject* Runtime::CreateObject(std::string name, Transform* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    o->seq_ = nextSeq_++;
    SceneObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

// Queues a new component for MergeNew and wakes it. While buildDepth_ is above 0 the waking is put
// off: the component stays in unawakened_ until Awaken() goes through that list.
void Runtime::Register(Component* c) {
    c->seq_ = nextSeq_++;
    newcomers_.push_back(c);
    if (buildDepth_ > 0)
        unawakened_.push_back(c);
    else
        Awaken(c);
}

void Runtime::Awaken() {
    // Components added while awakening join the queue and are handled in the same pass.
    for (std::size_t i = 0; i < unawakened_.size(); ++i) Awaken(unawakened_[i]);
    unawakened_.clear();
}

void Runtime::Awaken(Component* c) {
    // A component whose object is not live stays uncreated; ActivateTree tries again once the
    // object goes live.
    if (c->created_ || c->destroyed_ || !c->owner_->liveInTree()) return;
    c->created_ = true;
    Guard(*c, "OnCreate", [&] { c->OnCreate(); });
    // OnCreate may have disabled or destroyed the component, deactivated its object or already
    // made it live, so everything is tested again.
    if (c->enabled_ && !c->destroyed_ && !c->live_ && c->owner_->liveInTree()) {
        c->live_ = true;
        mayStart_ = true;
        Guard(*c, "OnEnabled", [&] { c->OnEnabled(); });
    }
}

// Brings the components of a live object and then its children to life. Components not yet created
// go through Awaken, which calls both OnCreate and OnEnabled; those created earlier get only
// OnEnabled. During a build the uncreated ones are left to the queue.
void Runtime::ActivateTree(SceneObject& o) {
    if (!o.live_ || o.destroyed_) return;
    // Goes by index because a hook may add components to this object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->created_) {
            if (buildDepth_ == 0) Awaken(c);
        } else if (c->enabled_ && !c->live_) {
            c->live_ = true;
            mayStart_ = true;
            Guard(*c, "OnEnabled", [&] { c->OnEnabled(); });
        }
    }
    const auto children = o.transform()->children();
    for (Transform* t : children) ActivateTree(*t->object());
}

void Runtime::DeactivateTree(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->live_) {
            // Cleared before the hook, so OnDisabled comes once for each time the component went
            // live.
            c->live_ = false;
            Guard(*c, "OnDisabled", [&] { c->OnDisabled(); });
        }
        // Reached for components that were not live as well. Routines stopped here do not resume
        // on reactivation, while delayed calls stay scheduled.
        StopRoutines(*c);
    }
    const auto children = o.transform()->children();
    for (Transform* t : children) DeactivateTree(*t->object());
}

void Runtime::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0.0f) {
        // Due in game time, so the wait stretches or shrinks with gameSpeed: asked for at time 10
        // with a delay of 2, it falls due in the first frame that reaches 12. The Ref tests empty
        // if the object is destroyed earlier by other means.
        delayedDestroys_.push_back({Ref<SceneObject>(object), time_.time + delay});
        return;
    }
    // Only queued: the object stays alive and keeps its hooks until EndOfFrame sweeps it.
    object->destroyQueued_ = true;
    destroyPending_ = true;
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyQueued_ = true;
    destroyPending_ = true;
}

void Runtime::DestroyNow(SceneObject* object) {
    if (object && !object->destroyed_) DestroyNow(*object);
}

void Runtime::DestroyNow(Component* component) {
    if (component && !component->destroyed_) DestroyNow(*component);
}

void Runtime::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        Guard(c, "OnDisabled", [&] { c.OnDisabled(); });
    }
    // A component that was never created gets no OnDestroyed, since it had no OnCreate either.
    if (c.created_) Guard(c, "OnDestroyed", [&] { c.OnDestroyed(); });
    c.destroyed_ = true;
    if (c.owner_) c.owner_->ForgetLookups();
    // Comes after both hooks, so a Ref to this component still works inside them.
    c.MarkDead();
    StopRoutines(c);
    // The empty name matches all of the owner's calls.
    CancelCalls(c, {});
    destroyPending_ = true;  // memory goes at the end of the frame
}

void Runtime::DestroyNow(SceneObject& o) {
    if (o.destroyed_) return;
    // Set first, so a hook that destroys this object again returns at once. The object's own Refs
    // hold until MarkDead below, after its components and children are gone.
    o.destroyed_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) DestroyNow(*o.components_[i]);
    const auto children = o.transform()->children();
    for (Transform* t : children) DestroyNow(*t->object());
    o.transform()->Detach();
    o.MarkDead();
    destroyPending_ = true;
}

SceneObject* Runtime::Find(std::string_view name) const {
    // A path "A/B" names a child B of an active root A.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        // "A/B/C" looks for a root A and hands "B/C" to its transform. If that fails, the search
        // goes on with the next root of the same name.
        for (const auto& o : objects_)
            if (Visible(*o) && !o->transform()->parent() && o->name() == name.substr(0, slash))
                if (Transform* t = o->transform()->Find(name.substr(slash + 1)))
                    if (t->object()->liveInTree()) return t->object();
        return nullptr;
    }
    // New objects are appended, so among equal names the one created first is found.
    for (const auto& o : objects_)
        if (Visible(*o) && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Runtime::FindTagged(std::string_view tag) const {
    for (const auto& o : objects_)
        if (Visible(*o) && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Runtime::FindAllTagged(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (Visible(*o) && o->tag() == tag) out.push_back(o.get());
    return out;
}

// --- Templates -------------------------------------------------------------------------------

void Runtime::RegisterTemplate(std::string name, TemplateBuilder build) {
    for (auto& [n, b] : templates_)
        if (n == name) {
            // A name registered again takes the new builder in the old entry, so names stay
            // unique.
            b = std::move(build);
            return;
        }
    templates_.emplace_back(std::move(name), std::move(build));
}

bool Runtime::HasTemplate(std::string_view name) const {
    return std::any_of(templates_.begin(), templates_.end(), [&](const auto& t) { return t.first == name; });
}

SceneObject* Runtime::MakeCopy(std::string_view name, const vec3& position, const quat& rotation,
                                  Transform* parent) {
    auto it = std::find_if(templates_.begin(), templates_.end(), [&](const auto& t) { return t.first == name; });
    if (it == templates_.end()) {
        log_.Error("No template named \"" + std::string(name) + "\"; nothing was created.");
        return nullptr;
    }
    // The scope covers creating, placing and filling the copy. The pose is set before the builder
    // runs, so the builder can rely on it.
    BuildScope scope(*this);
    SceneObject* root = CreateObject(std::string(name) + "(Clone)", parent);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    it->second(*root);
    return root;
}

// --- Services --------------------------------------------------------------------------------

void Runtime::InsertService(std::unique_ptr<Service> s) {
    const int order = s->Order();
    // Inserting before the first higher order keeps equal orders in the sequence they were added:
    // a 10 joining 0, 10, 20 goes between 10 and 20.
    auto pos = std::find_if(services_.begin(), services_.end(), [&](const auto& o) { return o->Order() > order; });
    services_.insert(pos, std::move(s));
    servicesChanged_ = true;
    ForgetServiceLookups();
}

std::size_t Runtime::NextServiceSlot() {
    // Shared by all Runtime instances in the process, so a slot number is not given out twice.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Runtime::ForgetServiceLookups() {
    // Clears the cached pointers only; the services themselves stay.
    for (auto& slot : serviceSlots_) slot.store(nullptr, std::memory_order_relaxed);
}

void Runtime::ForEachService(const std::function<void(Service&)>& call) {
    // A service added during the walk (a component creating its physics world from inside a
    // contact call) takes part from the next walk on.
    if (servicesChanged_) {
        servicing_.clear();
        for (auto& s : services_) servicing_.push_back(s.get());
        servicesChanged_ = false;
    }
    const std::size_t count = servicing_.size();
    for (std::size_t i = 0; i < count && i < servicing_.size(); ++i) call(*servicing_[i]);
}

const nlohmann::json& Runtime::FinishReport() {
    // Each call runs the OnReport hooks again on the same report object.
    ForEachService([](Service& s) { s.OnReport(); });
    return *report_;
}

// --- Frames ----------------------------------------------------------------------------------

void Runtime::MergeNew() {
    if (newcomers_.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        // ExecutionOrder has to stay the same once a component has joined, because the merge below
        // relies on order_ still being sorted by it. Ties go to the component registered first.
        const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->seq_ < b->seq_;
    };
    std::vector<Component*> fresh;
    // Takes the queue over in one move, leaving newcomers_ empty for later registrations.
    fresh.swap(newcomers_);
    std::erase_if(fresh, [](Component* c) { return c->destroyed_; });
    std::stable_sort(fresh.begin(), fresh.end(), before);
    std::vector<Component*> merged;
    merged.reserve(order_.size() + fresh.size());
    std::merge(order_.begin(), order_.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), before);
    order_.swap(merged);
    mayStart_ = true;
    hooksStale_ = true;
}

const Runtime::HookKind& Runtime::KindOf(Hook hook) {
    // The hook value is the index, so the rows must stand in the order of the Hook enumerators.
    static constexpr HookKind kKinds[kHookCount] = {
        {Component::kIdlePhysicsStep, &Component::OnPhysicsStep, "OnPhysicsStep"},
        {Component::kIdleFrame, &Component::OnFrame, "OnFrame"},
        {Component::kIdleLateFrame, &Component::OnLateFrame, "OnLateFrame"},
    };
    return kKinds[hook];
}

void Runtime::RebuildHookLists() {
    for (std::size_t h = 0; h < kHookCount; ++h) {
        const std::uint8_t idle = KindOf(static_cast<Hook>(h)).idle;
        auto& list = hooks_[h].list;
        list.clear();
        // Walking order_ keeps the execution order in each list. live_ is left out of the test
        // because it can change without marking the lists stale; RunHook checks it for each call.
        for (Component* c : order_)
            if (c->started_ && !c->destroyed_ && !(c->idleHooks_ & idle)) list.push_back(c);
    }
    hooksStale_ = false;
}

void Runtime::RunHook(Hook hook) {
    if (hooksStale_) RebuildHookLists();
    const HookKind& k = KindOf(hook);
    HookWalk& walk = hooks_[hook];
    // Reads the list afresh each time: a hook may destroy (and with a scene unload, free)
    // components, which leaves the list and `next` pointing at what is still there.
    for (walk.next = 0; walk.next < walk.list.size();) {
        // `next` moves on before the call, so DropDestroyedComponents counts the running component
        // among those already passed.
        Component* c = walk.list[walk.next++];
        // Tested again because an earlier hook in this walk may have changed any of these.
        if (c->live_ && c->started_ && !c->destroyed_ && !(c->idleHooks_ & k.idle))
            Guard(*c, k.name, [&] { (c->*k.call)(); });
    }
    // Outside a walk `next` is 0, so dropping components has no position to correct.
    walk.next = 0;
}

void Runtime::DropDestroyedComponents() {
    // Reads through the raw pointers, so this has to run before the components are freed.
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(order_, gone);
    std::erase_if(newcomers_, gone);
    std::erase_if(unawakened_, gone);
    for (HookWalk& walk : hooks_) {
        const auto before = walk.list.begin() + static_cast<std::ptrdiff_t>(walk.next);
        // Moves the position back by the number of dropped entries before it: at 5 with two of the
        // first five gone, the walk goes on at 3.
        walk.next -= static_cast<std::size_t>(std::count_if(walk.list.begin(), before, gone));
        std::erase_if(walk.list, gone);
    }
}

void Runtime::RunFirstFrames() {
    // Only a component that joined or went live since the last pass can start; one that goes
    // live during this pass is seen by the next.
    if (!mayStart_) return;
    // Cleared before the loop, so a component that goes live in one of the hooks sets it again for
    // the next pass.
    mayStart_ = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->started_ || !c->live_ || c->destroyed_) continue;
        // Set before the call, so a hook that fails is not tried again next frame.
        c->started_ = true;
        // The hook lists hold only started components, so they now need rebuilding.
        hooksStale_ = true;
        Guard(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
}

// Runs one frame in a fixed order: clocks, input and services, first frames, physics steps, frame
// hooks, routines, delayed calls, rendering and clean-up. A negative realFrameSeconds means that
// real time passed at the same rate as frameSeconds.
void Runtime::Step(float frameSeconds, float realFrameSeconds) {
    if (realFrameSeconds < 0.0f) realFrameSeconds = frameSeconds;
    // The limit bounds how many physics steps follow a stall, and it applies before gameSpeed: 0.5
    // s with a limit of 0.1 and speed 2 gives 0.2 s of game time. The real-time clock is not
    // limited.
    const float clamped = std::min(std::max(frameSeconds, 0.0f), time_.longestCatchUp);
    const float frameDelta = clamped * time_.gameSpeed;
    time_.frameSeconds = frameDelta;
    time_.realFrameSeconds = realFrameSeconds;
    time_.time += frameDelta;
    time_.realtime += realFrameSeconds;

    input_.BeginFrame(realFrameSeconds, time_.frameCount);
    ForEachService([&](Service& s) { s.OnBeginFrame(); });

    MergeNew();
    RunFirstFrames();

    physicsAccumulator_ += frameDelta;
    const double fixed = time_.stepSeconds;
    // Takes whole steps and carries the rest over: with steps of 0.02, a frame of 0.05 runs two
    // and leaves 0.01 for the next. The small tolerance keeps rounding from putting off a step
    // that is due, and a step length of 0 skips the loop instead of running it forever.
    while (fixed > 0.0 && physicsAccumulator_ + 1e-9 >= fixed) {
        physicsAccumulator_ -= fixed;
        time_.inPhysicsStep = true;
        // During a step frameSeconds holds the step length, so code that reads it works in both
        // kinds of hook. The frame's own value is put back after each step.
        time_.frameSeconds = time_.stepSeconds;
        time_.stepClock += fixed;
        RunHook(kPhysicsStepHook);
        // Component hooks come first, so what they set up counts in this step. The second walk
        // starts only after every service in the first has stepped.
        ForEachService([&](Service& s) { s.OnPhysicsStep(time_.stepSeconds); });
        ForEachService([&](Service& s) { s.OnAfterPhysicsStep(); });
        time_.inPhysicsStep = false;
        time_.frameSeconds = frameDelta;
    }

    // Components made during the physics steps get their first frame here, ahead of this frame's
    // OnFrame.
    MergeNew();
    RunFirstFrames();

    RunHook(kFrameHook);
    RunHook(kLateFrameHook);

    TickRoutines(false);
    TickCalls();

    ForEachService([&](Service& s) { s.OnRender(); });

    EndOfFrame();
}

void Runtime::EndOfFrame() {
    TickRoutines(true);
    ForEachService([&](Service& s) { s.OnEndOfFrame(); });

    // Due objects are only queued here, and the sweep below destroys them in the same frame.
    for (auto& d : delayedDestroys_)
        if (d.object && time_.time + 1e-9 >= d.due) Destroy(d.object.get());
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return !d.object || d.object->destroyQueued_; });

    if (destroyPending_) {
        destroyPending_ = false;
        // Goes by index because the hooks run by DestroyNow may create objects or add components.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            SceneObject& o = *objects_[i];
            if (o.destroyQueued_ && !o.destroyed_) DestroyNow(o);
            for (std::size_t k = 0; k < o.components_.size(); ++k)
                if (o.components_[k]->destroyQueued_) DestroyNow(*o.components_[k]);
        }
        // The lists of raw pointers are cleaned first, then components are freed, then whole
        // objects.
        DropDestroyedComponents();
        for (auto& o : objects_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
        destroyPending_ = false;
    }

    scenes_.ProcessPending();
    // Goes up last, so a NextFrame wait begun anywhere in this frame records the old number and
    // ends in the next Step at the earliest.
    ++time_.frameCount;
}

void Runtime::UnloadScene() {
    // Only roots are tested for keep_, so children share the fate of their root.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform()->parent() && !o->keep_) DestroyNow(*o);
    // Destroyed objects still have their memory here, so services can let go of them before it is
    // freed below.
    ForEachService([&](Service& s) { s.OnSceneUnloaded(); });
    DropDestroyedComponents();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
    delayedDestroys_.clear();
    destroyPending_ = false;
}

// --- Routines --------------------------------------------------------------------------------

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.destroyed_ || !owner.owner_->liveInTree()) {
        log_.Warning("Routine of " + TypeName(owner) + " on \"" + owner.owner_->name() +
                     "\" was not started: the object is inactive.");
        return {};
    }
    // Takes the frame away from `routine`, whose destructor would otherwise destroy it on return.
    Routine::Handle h = routine.release();
    // Has to be set before the first resume, because the waits read this clock to record their
    // frame and deadline.
    h.promise().time = &time_;
    const std::uint64_t id = nextRoutineId_++;
    h.resume();
    if (h.done()) {
        if (h.promise().error) RoutineFailed(owner, h.promise().error);
        // A routine that never waits is not stored, so the returned id matches no entry.
        h.destroy();
        return {id};
    }
    // The Ref tells whether the owner still lives; the raw pointer allows comparing owners after
    // the Ref tests empty.
    routines_.push_back({id, Ref<Component>(&owner), &owner, h});
    return {id};
}

void Runtime::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id.value) r.stopped = true;
}

void Runtime::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerRaw == &owner) r.stopped = true;
}

std::size_t Runtime::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.stopped; }));
}

// Resumes each routine whose innermost wait is over and, when a child finishes, carries on with
// its parent in the same pass. Frames that finished or were stopped are destroyed only after the
// loop.
void Runtime::TickRoutines(bool endOfFrame) {
    const std::int64_t frame = time_.frameCount;
    auto ready = [&](Routine::promise_type& p) {
        switch (p.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::NextFrame: return frame > p.since;
        case Routine::Wait::Seconds: return frame > p.since && time_.time + 1e-9 >= p.until;
        case Routine::Wait::RealSeconds: return frame > p.since && time_.realtime + 1e-9 >= p.until;
        case Routine::Wait::EndOfFrame: return endOfFrame;
        // An empty predicate counts as true.
        case Routine::Wait::Until: return frame > p.since && (!p.predicate || p.predicate());
        // A parent waiting on a child is resumed by the loop below, not by this test.
        case Routine::Wait::Child: return false;
        }
        return false;
    };

    // Routines started during this pass are appended past `count` and wait for a later pass.
    // Appending can move the entries, hence the indexing instead of references.
    const std::size_t count = routines_.size();
    std::vector<Routine::Handle> chain;
    for (std::size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        if (!routines_[i].owner) {
            routines_[i].stopped = true;
            continue;
        }
        chain.clear();
        // Lists the frames from the root to the innermost child, the only one that can be resumed
        // directly.
        for (Routine::Handle h = routines_[i].root; h; h = h.promise().child) chain.push_back(h);
        Routine::Handle leaf = chain.back();
        if (!ready(leaf.promise())) continue;
        leaf.promise().wait = Routine::Wait::None;
        leaf.resume();
        // A finished child hands control back to its parent at once.
        while (leaf.done()) {
            if (leaf.promise().error) {
                RoutineFailed(*routines_[i].ownerRaw, leaf.promise().error);
                // An error ends the whole routine, parents included.
                routines_[i].stopped = true;
                break;
            }
            chain.pop_back();
            // The root itself has finished; its frame is destroyed through `root` after the loop.
            if (chain.empty()) {
                routines_[i].stopped = true;
                break;
            }
            Routine::Handle parent = chain.back();
            // The link is cut before the child is destroyed, or DestroyChain would destroy the
            // same frame again.
            parent.promise().child = {};
            leaf.destroy();
            leaf = parent;
            // The child may have stopped the routine while it ran, in which case the parent must
            // not go on.
            if (routines_[i].stopped) break;
            leaf.promise().wait = Routine::Wait::None;
            leaf.resume();
        }
    }
    // Frames of finished or stopped routines go now (never while one of them is running).
    for (auto& r : routines_)
        if (r.stopped) Routine::DestroyChain(std::exchange(r.root, {}));
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.root; });
}

// --- Delayed calls ---------------------------------------------------------------------------

void Runtime::ScheduleCall(Component& owner, std::string_view name, float delay, float interval, bool repeat) {
    // A negative delay counts as 0, and the smallest repeat interval of 0.0001 makes sure that the
    // due time moves forward.
    calls_.push_back({Ref<Component>(&owner), &owner, std::string(name), time_.time + std::max(0.0f, delay),
                      repeat ? std::max(interval, 0.0001f) : 0.0f, repeat});
}

void Runtime::CancelCalls(const Component& owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.ownerRaw == &owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool Runtime::IsCallPending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerRaw == &owner && (name.empty() || c.name == name);
    });
}

void Runtime::TickCalls() {
    // Calls scheduled from within a call are left for the next frame.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled) continue;
        if (!calls_[i].owner) {
            calls_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < calls_[i].due) continue;
        // The next due time counts from the last one, not from now, so repeats do not drift. Each
        // entry runs at most once a frame: due at 1.0 with interval 0.1, a frame at 1.25 runs it
        // once and leaves 1.1, to be caught up in the following frames.
        if (calls_[i].repeat)
            calls_[i].due += calls_[i].interval;
        else
            calls_[i].cancelled = true;
        Component* owner = calls_[i].owner.get();
        // Copied because the called method may schedule more calls, which can move the entries of
        // calls_.
        const std::string name = calls_[i].name;
        owner->CallMethod(name);
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
