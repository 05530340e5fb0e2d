// State kept per runtime: the runtime's end calls, per-runtime values, and the single-instance
// registration with its rules for a second instance.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/TestRuntime.h"
#include "platform/PerRuntime.h"
#include "platform/SingleInstance.h"

using engine::testing::TestRuntime;

namespace {

// seen has to be set before the object goes, since OnDestroyed uses it without a null check.
struct Witness : engine::Component {
    std::vector<std::string>* seen = nullptr;

protected:
    void OnDestroyed() override { seen->push_back("destroyed"); }
};

TEST(RuntimeEnd, CallsRunAfterTheObjectsAreGoneLastAddedFirstWithLateAdditions) {
    // Declared outside the block so that it outlives the runtime, whose destruction is what writes
    // to it.
    std::vector<std::string> seen;
    {
        TestRuntime rt;
        rt.Create("Witness")->AddComponent<Witness>()->seen = &seen;
        engine::Runtime& r = rt.runtime();
        r.AtEnd([&] { seen.push_back("first added"); });
        r.AtEnd([&] {
            seen.push_back("second added");
            // Added while the end calls are already running, it becomes the last one added and so
            // runs next, ahead of the older "first added".
            r.AtEnd([&] { seen.push_back("added while ending"); });
        });
        EXPECT_TRUE(seen.empty()) << "nothing runs before the end";
    }
    // The component's own hook comes first, then the calls from newest to oldest: "second added"
    // runs, adds another, that one runs, and "first added" closes the list.
    const std::vector<std::string> expected = {"destroyed", "second added", "added while ending", "first added"};
    EXPECT_EQ(seen, expected);
}

TEST(PerRuntime, EachRuntimeHasItsOwnValueMadeOnFirstUse) {
    platform::PerRuntime<std::vector<int>> values([] { return std::vector<int>{7}; });
    TestRuntime a, b;
    // Find is asked before the first Of, because Of creates the value and would hide whether Find
    // does so too.
    EXPECT_EQ(values.Find(a.runtime()), nullptr) << "Find makes nothing";
    values.Of(a.runtime()).push_back(1);
    // The maker's 7 is still in front of the pushed 1, so this Of returned the existing vector and
    // did not run the maker again.
    EXPECT_EQ(values.Of(a.runtime()), (std::vector<int>{7, 1}));
    EXPECT_EQ(values.Find(b.runtime()), nullptr);
    EXPECT_EQ(values.Of(b.runtime()), std::vector<int>{7}) << "a's change is not b's";
    ASSERT_NE(values.Find(a.runtime()), nullptr);
    EXPECT_EQ(values.Find(a.runtime()), &values.Of(a.runtime())) << "the same value every time";

    platform::PerRuntime<int> plain;
    EXPECT_EQ(plain.Of(a.runtime()), 0) << "V{} without a maker";
}

TEST(PerRuntime, AValueGoesWhenItsRuntimeEndsAndTheNextRuntimeStartsAfresh) {
    platform::PerRuntime<std::shared_ptr<int>> values([] { return std::make_shared<int>(0); });
    std::weak_ptr<int> left;
    {
        TestRuntime first;
        // A reference to the kept pointer, not a copy, so the test adds no owner of its own and
        // the weak_ptr below follows the kept value alone.
        std::shared_ptr<int>& v = values.Of(first.runtime());
        *v = 5;
        left = v;
    }
    EXPECT_TRUE(left.expired()) << "dropped with its runtime";
    TestRuntime next;  // may well sit where the first one was
    // An entry left behind by the first runtime could be found here if the new one has the same
    // address, and the next line would then read 5 instead of 0.
    EXPECT_EQ(values.Find(next.runtime()), nullptr);
    EXPECT_EQ(*values.Of(next.runtime()), 0);
}

TEST(PerRuntime, ARuntimeMayOutliveTheValuesKeptForIt) {
    TestRuntime rt;
    // Held by pointer so that it can be destroyed ahead of rt, the reverse of the order in the
    // other tests.
    auto values = std::make_unique<platform::PerRuntime<std::string>>();
    values->Of(rt.runtime()) = "kept";
    values.reset();  // the runtime's end call then finds nothing to drop
    // The step under test comes after this line, when rt is destroyed at the end of the scope and
    // runs its end calls; the test passes if that goes through without a crash.
    SUCCEED();
}

struct Box : engine::Component {};

// One row per rule. The Now fields hold directly after the newcomer's Register call, the
// AfterFrame fields after one further Step; that difference tells an immediate destruction from
// one put off to the end of the frame.
struct DuplicateCase {
    platform::OnDuplicate rule;
    const char* what;
    // Used twice: as the value Register returns for the newcomer, and to choose which of the two
    // the instance must read as afterwards.
    bool newcomerRegistered;
    bool olderAliveNow, newcomerAliveNow;
    bool olderAliveAfterFrame, newcomerAliveAfterFrame;
};

TEST(SingleInstance, ASecondInstanceIsDealtWithByTheRule) {
    using platform::OnDuplicate;
    // Only DestroyOlderNow hands the registration over. KeepNewcomer lets both live but leaves the
    // older one registered, so its Register call returns false as well.
    const DuplicateCase cases[] = {
        {OnDuplicate::DestroyNewcomerNow, "newcomer now", false, true, false, true, false},
        {OnDuplicate::DestroyNewcomerAtFrameEnd, "newcomer at frame end", false, true, true, true, false},
        {OnDuplicate::DestroyOlderNow, "older now", true, false, true, false, true},
        {OnDuplicate::KeepNewcomer, "keep", false, true, true, true, true},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new instance and runtime for each row, so no registration carries over. The instance
        // is declared first and so outlives the runtime.
        platform::SingleInstance<Box> instance;
        TestRuntime rt;
        Box* older = rt.Create("Older")->AddComponent<Box>();
        EXPECT_EQ(instance(rt.runtime()), nullptr);
        EXPECT_TRUE(instance.Register(*older, c.rule)) << "the first one always registers";
        // A component is not its own duplicate; otherwise DestroyNewcomerNow would destroy the
        // only one there is.
        EXPECT_TRUE(instance.Register(*older, c.rule)) << "and may register again";

        Box* newcomer = rt.Create("Newcomer")->AddComponent<Box>();
        // Both Refs are taken before the second Register, which may destroy one of the objects on
        // the spot. From then on a raw pointer may dangle, so older and newcomer are only compared
        // as addresses and life is asked of the Refs.
        const engine::Ref<engine::SceneObject> olderObject(older->object()), newcomerObject(newcomer->object());
        EXPECT_EQ(instance.Register(*newcomer, c.rule), c.newcomerRegistered);
        EXPECT_EQ(instance(rt.runtime()), c.newcomerRegistered ? newcomer : older);
        EXPECT_EQ(static_cast<bool>(olderObject), c.olderAliveNow);
        EXPECT_EQ(static_cast<bool>(newcomerObject), c.newcomerAliveNow);
        rt.Step();
        EXPECT_EQ(static_cast<bool>(olderObject), c.olderAliveAfterFrame);
        EXPECT_EQ(static_cast<bool>(newcomerObject), c.newcomerAliveAfterFrame);
    }
}

TEST(SingleInstance, ADestroyedInstanceReadsAsNoneAndMakesRoom) {
    platform::SingleInstance<Box> instance;
    TestRuntime rt;
    Box* first = rt.Create("First")->AddComponent<Box>();
    instance.Register(*first, platform::OnDuplicate::DestroyNewcomerNow);
    // DestroyNow takes effect within the call, so the next read needs no Step in between.
    rt->DestroyNow(first->object());
    EXPECT_EQ(instance(rt.runtime()), nullptr);
    Box* second = rt.Create("Second")->AddComponent<Box>();
    // Under this rule a registration that still counted would refuse the second component and
    // destroy it, so true shows that the place is free.
    EXPECT_TRUE(instance.Register(*second, platform::OnDuplicate::DestroyNewcomerNow));
    EXPECT_EQ(instance(rt.runtime()), second);
}

TEST(SingleInstance, EachRuntimeRegistersItsOwnAndSeesNoneOfAnothers) {
    platform::SingleInstance<Box> instance;
    TestRuntime a, b, c;
    Box* inA = a.Create("Box")->AddComponent<Box>();
    Box* inB = b.Create("Box")->AddComponent<Box>();
    // The rule that destroys the older one is chosen on purpose: if the two runtimes shared a
    // registration, registering inB would destroy inA and the Ref check below would fail.
    EXPECT_TRUE(instance.Register(*inA, platform::OnDuplicate::DestroyOlderNow));
    EXPECT_TRUE(instance.Register(*inB, platform::OnDuplicate::DestroyOlderNow)) << "a's is not b's duplicate";
    EXPECT_TRUE(engine::Ref<Box>(inA)) << "nor is it destroyed for b's";
    EXPECT_EQ(instance(a.runtime()), inA);
    EXPECT_EQ(instance(b.runtime()), inB);
    EXPECT_EQ(instance(c.runtime()), nullptr);
}

}  // namespace
