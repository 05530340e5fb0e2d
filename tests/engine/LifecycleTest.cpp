// The order in which the runtime calls components, and what deactivation and destruction do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

std::vector<std::string> calls;

class Recorder : public Component {
public:
    std::string id;
    int order = 0;
    int ExecutionOrder() const override { return order; }

protected:
    void OnCreate() override { calls.push_back(id + ".create"); }
    void OnEnabled() override { calls.push_back(id + ".enabled"); }
    void OnDisabled() override { calls.push_back(id + ".disabled"); }
    void OnFirstFrame() override { calls.push_back(id + ".first"); }
    void OnFrame() override { calls.push_back(id + ".frame"); }
    void OnPhysicsStep() override { calls.push_back(id + ".physics"); }
    void OnDestroyed() override { calls.push_back(id + ".destroyed"); }
};

Recorder* AddRecorder(SceneObject& o, std::string id, int order = 0) {
    auto* r = o.AddComponent<Recorder>();
    r->id = std::move(id);
    r->order = order;
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // 1/50 s frames give exactly one physics step a frame.
    TestRuntime rt{1, 0.02f};
};

TEST_F(Lifecycle, BuildScopeDefersCreationUntilFieldsAreSet) {
    rt.Build("A", [](SceneObject& o) {
        AddRecorder(o, "a");
        EXPECT_TRUE(calls.empty()) << "OnCreate ran before the builder finished";
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enabled"}));
}

TEST_F(Lifecycle, FirstFrameComesBeforePhysicsAndFrameCalls) {
    rt.Build("A", [](SceneObject& o) { AddRecorder(o, "a"); });
    calls.clear();
    rt.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.physics", "a.frame", "a.physics", "a.frame"}));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    rt.Build("A", [](SceneObject& o) {
        AddRecorder(o, "late", 10);
        AddRecorder(o, "first");
        AddRecorder(o, "second");
        AddRecorder(o, "early", -5);
    });
    calls.clear();
    rt.Step();
    calls.clear();
    rt.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"early.physics", "first.physics", "second.physics", "late.physics",
                                               "early.frame", "first.frame", "second.frame", "late.frame"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForItsCreationAndFrames) {
    SceneObject* parent = rt.Create("Parent");
    parent->SetLive(false);
    SceneObject* child = rt.Create("Child");
    child->transform()->SetParent(parent->transform());
    AddRecorder(*child, "c");
    rt.Step();
    EXPECT_TRUE(calls.empty());
    parent->SetLive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.create", "c.enabled"}));
    rt.Step();
    EXPECT_EQ(calls.back(), "c.frame");
    calls.clear();
    parent->SetLive(false);
    rt.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disabled"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFirstFrameUntilEnabled) {
    Recorder* r = nullptr;
    rt.Build("A", [&](SceneObject& o) {
        r = AddRecorder(o, "a");
        r->SetEnabled(false);
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create"}));
    rt.Step();
    r->SetEnabled(true);
    rt.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enabled", "a.first", "a.physics", "a.frame"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = rt.Create("Doomed");
    AddRecorder(*o, "d");
    Ref<SceneObject> ref(o);
    rt.Step();
    calls.clear();

    rt->Destroy(o);
    EXPECT_TRUE(ref) << "a destroyed object lives until the end of the frame";
    rt.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, (std::vector<std::string>{"d.physics", "d.frame", "d.disabled", "d.destroyed"}));
    EXPECT_EQ(rt->Find("Doomed"), nullptr);
}

TEST_F(Lifecycle, DestroyNowTakesTheWholeTreeAtOnce) {
    SceneObject* root = rt.Create("Root");
    SceneObject* child = rt.Create("Child", root->transform());
    Recorder* r = AddRecorder(*child, "c");
    Ref<Recorder> handle(r);
    rt.Step();
    calls.clear();

    rt->DestroyNow(root);
    EXPECT_FALSE(handle);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disabled", "c.destroyed"}));
    EXPECT_EQ(rt->Find("Child"), nullptr);
    rt.Step();  // memory goes at the end of the frame, and nothing is called again
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    rt.Create("T")->AddComponent<Thrower>();
    AddRecorder(*rt.Create("After"), "after");
    rt.Step();
    EXPECT_TRUE(rt.log().Contains("Thrower.OnFrame on \"T\" failed: boom"));
    EXPECT_EQ(calls.back(), "after.frame");
}

}  // namespace

namespace {

// Turns another component on from its physics step, on the frame given.
class Switcher : public Component {
public:
    Component* target = nullptr;
    int onFrame = 0;

protected:
    void OnPhysicsStep() override {
        if (++steps_ == onFrame && target) target->SetEnabled(true);
    }

private:
    int steps_ = 0;
};

// Hooks left empty are not called again, which must not stop the ones a component has, nor
// keep a component that goes live many frames later (here during a physics step) from starting
// before its first frame call of that same frame.
TEST_F(Lifecycle, AComponentSwitchedOnLateStartsThatFrameAndOverriddenHooksKeepComing) {
    Recorder* late = nullptr;
    rt.Build("A", [&](SceneObject& o) {
        o.AddComponent<Component>();  // every hook empty
        late = AddRecorder(o, "b");
        late->SetEnabled(false);
        auto* s = o.AddComponent<Switcher>();
        s->target = late;
        s->onFrame = 30;
    });
    AddRecorder(*rt.Create("B"), "a");
    calls.clear();
    rt.Step(29);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.frame"), 29);
    calls.clear();
    rt.Step(2);
    // A's components come first: its switcher turns b on before a's physics step.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.enabled", "a.physics", "b.first", "b.frame", "a.frame",
                                               "b.physics", "a.physics", "b.frame", "a.frame"}));
}

}  // namespace

namespace {

// Runs `act` from its frame call, once.
class Actor : public Component {
public:
    std::function<void()> act;

protected:
    void OnFrame() override {
        calls.push_back("actor.frame");
        if (auto a = std::exchange(act, nullptr)) a();  // may free this component
    }
};

// What a frame walk does when its hook changes the lists under it: components added wait for
// the next frame, those destroyed are not called, and the rest are called once each, in order,
// even when a scene unload frees components in the middle of the walk.
TEST_F(Lifecycle, AFrameWalkSurvivesAdditionsDestructionAndSceneUnloadFromAHook) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, Actor&)> act;
        std::vector<std::string> thatFrame, nextFrame;
    };
    const std::vector<Case> cases = {
        {"added",
         [](Runtime& r, Actor&) {
             Runtime::BuildScope scope(r);
             AddRecorder(*r.CreateObject("New"), "new");
         },
         {"k1.frame", "actor.frame", "new.create", "new.enabled", "s.frame", "k2.frame"},
         {"new.first", "k1.physics", "s.physics", "k2.physics", "new.physics", "k1.frame", "actor.frame", "s.frame",
          "k2.frame", "new.frame"}},
        {"destroyed",
         [](Runtime& r, Actor&) { r.DestroyNow(r.Find("S")); r.DestroyNow(r.Find("K1")); },
         {"k1.frame", "actor.frame", "s.disabled", "s.destroyed", "k1.disabled", "k1.destroyed", "k2.frame"},
         {"k2.physics", "actor.frame", "k2.frame"}},
        {"scene unloaded",
         [](Runtime& r, Actor&) { r.scenes().LoadNow("Next"); },
         {"k1.frame", "actor.frame", "s.disabled", "s.destroyed", "n.create", "n.enabled", "k2.frame"},
         {"n.first", "k1.physics", "k2.physics", "n.physics", "k1.frame", "k2.frame", "n.frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime local{1, 0.02f};
        local->scenes().Register("Next", [](Runtime& r) {
            Runtime::BuildScope scope(r);
            AddRecorder(*r.CreateObject("N"), "n");
        });
        SceneObject* k1 = local.Create("K1");
        k1->KeepAcrossLoads();
        AddRecorder(*k1, "k1");
        Actor* actor = local.Create("A")->AddComponent<Actor>();
        AddRecorder(*local.Create("S"), "s");
        SceneObject* k2 = local.Create("K2");
        k2->KeepAcrossLoads();
        AddRecorder(*k2, "k2");
        local.Step();
        calls.clear();
        actor->act = [&, actor] { c.act(local.runtime(), *actor); };
        local.Step();
        std::erase(calls, "k1.physics");
        std::erase(calls, "s.physics");
        std::erase(calls, "k2.physics");
        EXPECT_EQ(calls, c.thatFrame);
        calls.clear();
        local.Step();
        EXPECT_EQ(calls, c.nextFrame);
    }
}

}  // namespace
