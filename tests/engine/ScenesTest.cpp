// The build list, loading, reloading, objects kept across loads and background loading.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// Runs a test runtime's scene service through a build list of three scenes, numbered by the order
// of registration: "Startup" 0, "Menu" 1, "Track" 2. Each builder creates a named object, so a
// lookup by name shows which scene was built, and a static count shows how often the Menu builder
// ran. Track also has a preparation, which the tests hold back or let go through two shared
// atomics while frames are stepped. Load, Reload and LoadInBackground take effect in a later Step,
// while LoadNow switches on the spot.
struct Counter : Component {
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and outlives a test, so Menu builds of an earlier test would
        // otherwise be added to this one's.
        Counter::created = 0;
        rt->scenes().Register("Startup", [](Runtime& r) { r.CreateObject("Title"); });
        rt->scenes().Register("Menu", [](Runtime& r) { r.CreateObject("Menu")->AddComponent<Counter>(); });
        rt->scenes().Register(
            "Track",
            [](Runtime& r) {
                // Prepared<int>() gives a pointer that may be null, so the object's name tells the
                // two outcomes apart: "Road42" when the 42 arrived, "NoRoad" when nothing did.
                auto mesh = r.scenes().Prepared<int>();
                r.CreateObject(mesh ? "Road" + std::to_string(*mesh) : "NoRoad");
            },
            [this](PrepareProgress& p) {
                // Reports 0.25, 0.5, 0.75 and 1.0, waiting for `release` before each. `halfway` is
                // set after the 0.5 report, so whoever sees it set can count on at least that much
                // progress.
                for (int i = 1; i <= 4; ++i) {
                    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    p.Report(i / 4.0f);
                    if (i == 2) halfway.store(true);
                }
                return std::make_shared<int>(42);
            });
    }
    TestRuntime rt;
    std::atomic<bool> release{true}, halfway{false};
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrame) {
    rt->scenes().LoadNow("Startup");
    EXPECT_EQ(rt->scenes().activeName(), "Startup");
    EXPECT_TRUE(rt->scenes().Load(1));
    EXPECT_NE(rt->Find("Title"), nullptr) << "the old scene lives until the end of the frame";
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Menu");
    EXPECT_EQ(rt->Find("Title"), nullptr);
    EXPECT_NE(rt->Find("Menu"), nullptr);
    rt->scenes().Reload();
    rt.Step();
    EXPECT_EQ(Counter::created, 2);
    // One object, not two: the reload replaced the old Menu object.
    EXPECT_EQ(rt->FindAllTagged("Untagged").size(), 1u);
}

TEST_F(Scenes, UnknownScenesAreReportedAndNothingChanges) {
    rt->scenes().LoadNow("Startup");
    EXPECT_FALSE(rt->scenes().Load("Nowhere"));
    EXPECT_FALSE(rt->scenes().Load(17));
    EXPECT_EQ(rt->scenes().LoadInBackground("Nowhere"), nullptr);
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Startup");
    EXPECT_TRUE(rt.log().Contains("Scene \"Nowhere\" couldn't be loaded"));
    EXPECT_EQ(rt->scenes().IndexOf("Track"), 2);
    EXPECT_EQ(rt->scenes().NameAt(5), "");
}

TEST_F(Scenes, KeptObjectsSurviveLoads) {
    rt->scenes().LoadNow("Startup");
    SceneObject* keeper = rt.Create("ScoreManager");
    SceneObject* child = rt.Create("Inner", keeper->transform());
    child->KeepAcrossLoads();  // applies to the whole tree
    rt->scenes().Load("Menu");
    rt.Step();
    // Comparing pointers shows that this is the same object, not a new one under the old name.
    EXPECT_EQ(rt->Find("ScoreManager"), keeper);
    EXPECT_TRUE(keeper->keptAcrossLoads());
}

TEST_F(Scenes, BackgroundLoadReportsProgressAndHoldsActivation) {
    rt->scenes().LoadNow("Menu");
    // Must come before the load starts, or the preparation could report before progress is read as
    // 0 below.
    release = false;
    auto op = rt->scenes().LoadInBackground("Track");
    ASSERT_NE(op, nullptr);
    op->mayActivate = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Menu") << "the menu keeps running meanwhile";
    release = true;
    while (!halfway.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The preparation's own progress fills the range up to 0.9, so its half is 0.5 * 0.9 = 0.45,
    // less a little for float rounding. The upper bound is 0.9 because the other steps may already
    // have run.
    EXPECT_GE(op->progress(), 0.45f - 1e-6f);
    EXPECT_LE(op->progress(), 0.9f);
    while (op->progress() < 0.9f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rt.Step(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held at 0.9 until activation is allowed";
    EXPECT_EQ(rt->scenes().activeName(), "Menu");
    op->mayActivate = true;
    rt.Step();
    EXPECT_TRUE(op->done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt->scenes().activeName(), "Track");
    EXPECT_NE(rt->Find("Road42"), nullptr) << "the builder gets what the preparation made";
}

TEST_F(Scenes, WaitingForPreparationsMakesABackgroundLoadLandOnTheSameFrame) {
    rt->scenes().LoadNow("Menu");
    // With this set, the single Step below is enough and no polling for the preparation is needed.
    rt->scenes().waitForPreparations = true;
    release = true;
    auto op = rt->scenes().LoadInBackground("Track");
    ASSERT_NE(op, nullptr);
    rt.Step();
    EXPECT_TRUE(op->done());
    EXPECT_EQ(rt->scenes().activeName(), "Track");
}

TEST_F(Scenes, ABuilderAskingForAnotherKindOfPreparedDataGetsNoneAndALogLine) {
    rt->scenes().Register(
        "Mismatch", [](Runtime& r) { r.CreateObject(r.scenes().Prepared<float>() ? "Wrong" : "NoData"); },
        [](PrepareProgress&) { return std::make_shared<int>(5); });
    // The preparation makes an int and the builder asks for a float, so the pointer it gets is
    // null and the object is named "NoData".
    rt->scenes().LoadNow("Mismatch");
    EXPECT_NE(rt->Find("NoData"), nullptr);
    EXPECT_TRUE(rt.log().Contains("Scene \"Mismatch\": its builder asked for another kind of data"));
}

TEST_F(Scenes, PlainLoadOfAPreparedSceneRunsItsPreparationToo) {
    rt->scenes().Load("Track");
    rt.Step();
    EXPECT_NE(rt->Find("Road42"), nullptr);
}

}  // namespace
