// One reachable instance per type: registration at creation, the lazy search, the warnings,
// and duplicates left alive.
#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "framework/SingletonComponent.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

struct Jukebox : framework::SingletonComponent<Jukebox> {
    int id = 0;
    bool registeredAtCreation = false;

protected:
    void OnCreate() override {
        // The base hook does the registering, so it comes first; the next line then records
        // whether this component got the place. For a duplicate, Instance returns the older one
        // and the flag stays false.
        SingletonComponent::OnCreate();
        registeredAtCreation = Instance(runtime()) == this;
    }
};

// Compared as whole lines, so the wording is part of what is tested: the null message ends with a
// full stop, this one does not.
constexpr const char* kDuplicate = "[SingletonComponent] Instance already set for type Jukebox";
constexpr const char* kNull = "[SingletonComponent] Returning null instance for component of type Jukebox.";

std::size_t Lines(const Log& log, const std::string& text) {
    std::size_t n = 0;
    // The comparison is a bool added as 0 or 1, so only lines with exactly this text and at
    // warning level are counted.
    for (const LogLine& line : log.Lines()) n += line.text == text && line.level == LogLevel::Warning;
    return n;
}

TEST(SingletonComponent, FirstCreatedIsRegisteredAndDuplicatesStayAlive) {
    TestRuntime rt;
    Jukebox* first = rt.Create("A")->AddComponent<Jukebox>();
    Jukebox* second = rt.Create("B")->AddComponent<Jukebox>();
    EXPECT_TRUE(first->registeredAtCreation);
    EXPECT_FALSE(second->registeredAtCreation);
    // Counted before the SetInstance calls below, so the single line comes from the second
    // component's creation alone.
    EXPECT_EQ(Lines(rt.log(), kDuplicate), 1u);
    EXPECT_FALSE(second->SetInstance()) << "a duplicate is refused every time it asks";
    EXPECT_TRUE(first->SetInstance()) << "the registered one may register again";

    // A destruction put off to the end of a frame would have happened by now.
    rt.Step(2);
    ASSERT_TRUE(Ref<Jukebox>(second)) << "duplicates are never destroyed";
    EXPECT_EQ(Jukebox::Instance(rt.runtime()), first);

    // Once the registered one is gone, the next read searches and finds the survivor.
    rt->Destroy(first->object());
    // Destroy only marks the object; it is gone after this frame, which is what makes Exists read
    // false next.
    rt.Step();
    // Exists has to be asked before Instance: the search in Instance registers the survivor, and
    // from then on Exists is true.
    EXPECT_FALSE(Jukebox::Exists(rt.runtime()));
    EXPECT_EQ(Jukebox::Instance(rt.runtime()), second);
    EXPECT_TRUE(Jukebox::Exists(rt.runtime()));
    EXPECT_EQ(Lines(rt.log(), kNull), 0u);
}

TEST(SingletonComponent, LazySearchBeforeCreationAndWarningsWhenThereIsNone) {
    TestRuntime rt;
    EXPECT_FALSE(Jukebox::Exists(rt.runtime()));
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 0u) << "Exists never searches nor warns";

    EXPECT_EQ(Jukebox::Instance(rt.runtime()), nullptr);
    EXPECT_EQ(Jukebox::Instance(rt.runtime()), nullptr);
    EXPECT_EQ(Lines(rt.log(), kNull), 2u) << "warned on every read";

    // Inactive objects are not searched.
    SceneObject* hidden = rt.Create("Hidden");
    // Switched off before the component is added. On a live object it would register at creation
    // and Instance would return it.
    hidden->SetLive(false);
    hidden->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(rt.runtime()), nullptr);

    // A component read while its builder still runs (before its creation hook) is found by the
    // search; its own registration at creation then agrees without a warning.
    Jukebox* found = nullptr;
    Jukebox* built = nullptr;
    rt.Build("Box", [&](SceneObject& o) {
        built = o.AddComponent<Jukebox>();
        found = Jukebox::Instance(rt.runtime());
    });
    EXPECT_EQ(found, built);
    // Only OnCreate sets this flag, so true also shows that the creation hook did run once the
    // builder had returned.
    EXPECT_TRUE(built->registeredAtCreation);
    // The search had already registered this component, so its own registration meets itself and
    // not another instance.
    EXPECT_EQ(Lines(rt.log(), kDuplicate), 0u);
}

TEST(SingletonComponent, AfterASceneChangeTheNewScenesComponentIsFound) {
    TestRuntime rt;
    int next = 1;
    // Numbers the components in the order they are built, 1 for scene "One" and 2 for "Two". The
    // id tells them apart more surely than a pointer would, since the second may be allocated
    // where the first one was.
    auto build = [&](Runtime& r) { r.CreateObject("Box")->AddComponent<Jukebox>()->id = next++; };
    rt->scenes().Register("One", build);
    rt->scenes().Register("Two", build);
    rt->scenes().LoadNow("One");
    EXPECT_EQ(Jukebox::Instance(rt.runtime())->id, 1);
    // LoadNow took effect at once; Load waits for the frame, hence the Step before the next read.
    rt->scenes().Load("Two");
    rt.Step();
    EXPECT_EQ(Jukebox::Instance(rt.runtime())->id, 2);
    // The old scene's component no longer counts when the new one registers, so the change of
    // scene brings no duplicate warning.
    EXPECT_EQ(Lines(rt.log(), kDuplicate), 0u);
}

TEST(SingletonComponent, AnInstanceOfAnotherRuntimeCountsAsNone) {
    TestRuntime a, b;
    Jukebox* inA = a.Create("Box")->AddComponent<Jukebox>();
    Jukebox* inB = b.Create("Box")->AddComponent<Jukebox>();
    EXPECT_TRUE(inB->registeredAtCreation);
    EXPECT_TRUE(Jukebox::Exists(a.runtime())) << "b's registration leaves a's in place";
    EXPECT_EQ(Jukebox::Instance(a.runtime()), inA);
    EXPECT_EQ(Jukebox::Instance(b.runtime()), inB);
    EXPECT_EQ(Lines(b.log(), kDuplicate), 0u);
    // Created while a and b both have a registered component, to show that neither is visible from
    // a third runtime.
    TestRuntime none;
    EXPECT_FALSE(Jukebox::Exists(none.runtime()));
}

}  // namespace
