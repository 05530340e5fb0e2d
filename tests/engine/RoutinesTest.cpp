// Routines, delayed calls by name, and events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Checks routines, calls delayed by name and events, mostly by stepping a runtime frame by frame.
// Host's routines append what they reach to a log, often with the frame number, and the tests
// compare that log after a known number of steps. A routine belongs to the component that started
// it and ends with it, or when its object is deactivated. The event tests need no runtime: Raise
// calls the handlers directly, and an owner's address identifies them for removal.
struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits() {
        log.push_back("start@" + std::to_string(time().frameCount));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(time().frameCount));
        co_await Seconds(0.5);
        log.push_back("half@" + std::to_string(time().frameCount));
        co_await Until([this] { return flag; });
        log.push_back("flag@" + std::to_string(time().frameCount));
        co_await Child();
        log.push_back("after-child@" + std::to_string(time().frameCount));
    }
    Routine Child() {
        log.push_back("child@" + std::to_string(time().frameCount));
        co_await NextFrame();
        log.push_back("child-end@" + std::to_string(time().frameCount));
    }
    // Never ends by itself and ticks once per frame, so the ticks added by one step tell how many
    // copies are still running.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Fails() {
        // Waits first, so the exception comes out of a later frame's resume and not out of
        // StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("bad routine");
    }
    // A wait whose predicate holds a counted reference, awaited as a named awaiter.
    Routine WaitsHolding(std::shared_ptr<int> count) {
        // The predicate copies the pointer and lives in a named local, so it is part of the
        // routine's own state until the routine ends.
        auto done = Until([count] { return *count > 1; });
        co_await done;
        log.push_back("held");
    }
};

TEST(Routines, WaitsResumeInTheRightFrames) {
    TestRuntime rt(1, 0.1f);
    auto* h = rt.Create("H")->AddComponent<Host>();
    h->StartRoutine(h->Waits());
    EXPECT_EQ(h->log, (std::vector<std::string>{"start@0"})) << "a routine runs at once up to its first wait";
    rt.Step();  // frame 0: NextFrame does not end in the frame it began
    EXPECT_EQ(h->log.size(), 1u);
    rt.Step();  // frame 1
    EXPECT_EQ(h->log.back(), "next@1");
    rt.Step(4);  // frames 2..5: the half second from 0.2 ends at 0.7, in frame 6
    EXPECT_EQ(h->log.back(), "next@1");
    // Runs frames 6 and 7. The entry says 6, so the wait ended in the first of them.
    rt.Step(2);
    EXPECT_EQ(h->log.back(), "half@6");
    rt.Step(3);
    EXPECT_EQ(h->log.back(), "half@6");
    // Set between frames; the predicate sees it at the next step, which is frame 11.
    h->flag = true;
    rt.Step();
    EXPECT_EQ(h->log.back(), "child@11") << "a child starts in the same frame as the wait ends";
    rt.Step();
    // Two entries were added in this frame, so the child's end is the last but one.
    EXPECT_EQ(h->log[h->log.size() - 2], "child-end@12");
    EXPECT_EQ(h->log.back(), "after-child@12") << "the parent goes on as soon as the child ends";
    EXPECT_EQ(rt->routineCount(), 0u);
}

TEST(Routines, APredicateHoldingACountedReferenceReleasesItExactlyOnce) {
    TestRuntime rt;
    auto* h = rt.Create("H")->AddComponent<Host>();
    auto count = std::make_shared<int>(1);
    h->StartRoutine(h->WaitsHolding(count));
    rt.Step(2);
    // One reference is the test's own; the routine may hold more than one, as parameter and in the
    // predicate.
    EXPECT_GE(count.use_count(), 2) << "the waiting routine still holds it";
    *count = 2;
    rt.Step(2);
    EXPECT_EQ(h->log, (std::vector<std::string>{"held"}));
    EXPECT_EQ(count.use_count(), 1) << "released once, not twice, when the routine ends";
}

TEST(Routines, StoppingOneLeavesTheOthersAndStoppingAllEndsEveryOne) {
    TestRuntime rt;
    auto* h = rt.Create("H")->AddComponent<Host>();
    RoutineId a = h->StartRoutine(h->Forever());
    h->StartRoutine(h->Forever());
    rt.Step(2);
    h->StopRoutine(a);
    // Emptied after the stop, so the single tick that follows comes from the routine left running.
    h->log.clear();
    rt.Step();
    EXPECT_EQ(h->log.size(), 1u);
    h->StopRoutines();
    rt.Step();
    // The log was not emptied this time: still one entry means that no tick was added.
    EXPECT_EQ(h->log.size(), 1u);
}

TEST(Routines, DeactivatingTheObjectEndsThemAndRefusesNewOnes) {
    TestRuntime rt;
    SceneObject* o = rt.Create("H");
    auto* h = o->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    rt.Step();
    o->SetLive(false);
    h->log.clear();
    rt.Step();
    EXPECT_TRUE(h->log.empty()) << "deactivating the object ends its routines";
    // The returned id converts to false when nothing was started.
    EXPECT_FALSE(h->StartRoutine(h->Forever())) << "refused while inactive";
    EXPECT_TRUE(rt.log().Contains("was not started: the object is inactive"));
}

TEST(Routines, DisablingTheComponentKeepsThemAndDestroyingEndsThem) {
    TestRuntime rt;
    SceneObject* o = rt.Create("H");
    auto* h = o->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    rt.Step();
    h->SetEnabled(false);
    h->log.clear();
    rt.Step();
    EXPECT_EQ(h->log.size(), 1u);
    rt->Destroy(o);
    // The component is gone after this, so the runtime is asked for the count instead of reading
    // h's log.
    rt.Step(3);
    EXPECT_EQ(rt->routineCount(), 0u);
}

TEST(Routines, AnExceptionEndsTheRoutineWithALogLine) {
    TestRuntime rt;
    auto* h = rt.Create("H")->AddComponent<Host>();
    h->StartRoutine(h->Fails());
    // The exception must not leave Step; it becomes a log line and the routine is removed.
    rt.Step(3);
    EXPECT_TRUE(rt.log().Contains("bad routine"));
    EXPECT_EQ(rt->routineCount(), 0u);
}

struct Caller : Component {
    int generated = 0, ticks = 0;
    void OnCreate() override {
        // Ties a text name to a call; the delayed calls below look methods up by these names.
        DefineMethod("GenerateG3", [this] { ++generated; });
        DefineMethod("Tick", [this] { ++ticks; });
    }
};

TEST(DelayedCalls, ACallByNameRunsOnceWhenItIsDue) {
    TestRuntime rt(1, 0.1f);
    auto* c = rt.Create("C")->AddComponent<Caller>();
    c->CallLater("GenerateG3", 1.0f);
    EXPECT_TRUE(c->IsCallPending("GenerateG3"));
    // The first step brings the clock to 0.1, so nine steps reach 0.9 and the tenth reaches the
    // 1.0 at which the call is due.
    rt.Step(9);
    EXPECT_EQ(c->generated, 0);
    rt.Step();
    EXPECT_EQ(c->generated, 1);
    EXPECT_FALSE(c->IsCallPending("GenerateG3"));
    rt.Step(10);
    EXPECT_EQ(c->generated, 1);
}

TEST(DelayedCalls, ARepeatingCallRunsAtItsIntervalUntilCancelled) {
    TestRuntime rt(1, 0.1f);
    auto* c = rt.Create("C")->AddComponent<Caller>();
    c->CallRepeating("Tick", 0.0f, 0.5f);
    rt.Step(10);
    EXPECT_EQ(c->ticks, 3);  // due at 0, 0.5 and 1.0
    c->CancelCall("Tick");
    rt.Step(10);
    EXPECT_EQ(c->ticks, 3);
}

TEST(DelayedCalls, AnUnknownNameIsReported) {
    TestRuntime rt;
    auto* c = rt.Create("C")->AddComponent<Caller>();
    c->CallLater("Missing", 0.0f);
    rt.Step();
    EXPECT_TRUE(rt.log().Contains("Trying to call Missing"));
}

struct Listener {
    // Not owned; both listeners in the test write to the same list.
    std::vector<std::string>* out;
    void OnState(int n, int o) { out->push_back(std::to_string(n) + "<" + std::to_string(o)); }
};

TEST(Events, HandlersAreAddedAndRemovedByTheSameHandler) {
    std::vector<std::string> got;
    Event<int, int> changed;
    changed.Raise(1, 0);  // nobody listens: nothing happens
    Listener a{&got}, b{&got};
    changed.Add(&a, &Listener::OnState);
    changed.Add(&b, &Listener::OnState);
    changed.Raise(1, 0);
    EXPECT_EQ(got.size(), 2u);
    // A handler is matched by object and function together, so b's, which uses the same function,
    // stays and brings the total from 2 to 3.
    changed.Remove(&a, &Listener::OnState);
    changed.Raise(2, 1);
    EXPECT_EQ(got.size(), 3u);
}

TEST(Events, AHandlerMayRemoveItselfAndAddAnotherWhileBeingRaised) {
    Event<> e;
    int calls = 0;
    // Its value is never read; the address alone serves as the owner.
    int token = 0;
    e.Add(&token, [&] {
        ++calls;
        // The handler still uses its captures after removing itself, so the raise has to keep it
        // alive until it returns.
        e.RemoveOwner(&token);
        // Does not join the raise in progress: the count is 1 after the first and 1 + 10 after the
        // second.
        e.Add(&calls, [&] { calls += 10; });
    });
    e.Raise();
    EXPECT_EQ(calls, 1);
    e.Raise();
    EXPECT_EQ(calls, 11);
}

TEST(Events, ARaiseFinishesWithTheHandlersItStartedWithWhenOneClearsTheEvent) {
    Event<> e;
    std::vector<int> order;
    auto big = std::make_shared<std::vector<int>>(1000, 7);  // a capture that lives on the heap
    e.Add(&order, [&] { order.push_back(1); e.Clear(); });
    e.Add(&big, [&order, big] { order.push_back(static_cast<int>(big->size())); });
    // Leaves the handler's copy as the sole owner. If Clear destroyed that handler during the
    // raise, the vector would be freed before its size is read.
    big.reset();
    e.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 1000})) << "the second handler still runs, its capture intact";
    // Clearing does take hold once the raise is over, so the next one adds nothing.
    EXPECT_EQ(e.Count(), 0u);
    e.Raise();
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
