// Background tasks: the result comes back on the main thread through the poll of a later frame,
// exactly once, from the task's own "AsyncTask" object; tasks run side by side; a throwing task
// is reported and the game goes on.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/testing/TestRuntime.h"
#include "framework/AsyncTask.h"

using namespace engine;
using engine::testing::TestRuntime;
using framework::AsyncTask;
using framework::TaskData;

namespace {

// Steps until `done`, giving the workers time between frames.
bool StepUntil(TestRuntime& rt, const std::function<bool()>& done) {
    // Gives up after 5000 frames with at least a millisecond of sleep between them, so a task that
    // never delivers fails the caller's ASSERT after some five seconds or more instead of hanging
    // the run.
    for (int i = 0; i < 5000; ++i) {
        rt.Step();
        // The condition is asked after the Step, so even one that already holds on entry costs a
        // frame.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(AsyncTask, DeliversOnALaterPollExactlyOnceAndRemovesItsObject) {
    TestRuntime rt;
    int calls = 0;
    // Plain variables are enough for what the callback writes: it runs inside Step, on the thread
    // that reads them afterwards.
    TaskData received;
    std::thread::id callbackThread;
    // The input travels as std::any: 20 goes in as an int, the worker adds 22, and 42 comes back
    // in the same wrapping.
    Ref<AsyncTask> task = AsyncTask::Start(rt.runtime(), 20, [](TaskData in) -> TaskData { return std::any_cast<int>(in) + 22; },
                                           [&](TaskData result) {
                                               ++calls;
                                               received = std::move(result);
                                               callbackThread = std::this_thread::get_id();
                                           });
    ASSERT_TRUE(task);
    EXPECT_EQ(task->object()->name(), "AsyncTask");
    EXPECT_EQ(rt->Find("AsyncTask"), task->object());

    // Even a function that is already done is only delivered by a frame's poll.
    while (!task->taskInfo->IsDone()) std::this_thread::yield();
    EXPECT_EQ(calls, 0) << "never inside Start";

    // One Step is enough because the wait above has already seen the function finish; this frame
    // polls, calls back and destroys the object.
    rt.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::any_cast<int>(received), 42);
    EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "delivered on the main thread";
    EXPECT_FALSE(task) << "the object is destroyed at the end of the delivering frame";
    EXPECT_EQ(rt->Find("AsyncTask"), nullptr);
    // Three more frames give a second delivery the chance to show up in calls.
    rt.Step(3);
    EXPECT_EQ(calls, 1);
}

TEST(AsyncTask, ANullResultArrivesAsNull) {
    TestRuntime rt;
    // hadValue starts as true so that the check below passes only if the callback itself has
    // written false.
    bool delivered = false, hadValue = true;
    AsyncTask::Start(rt.runtime(), {}, [](TaskData) { return TaskData{}; }, [&](TaskData result) {
        delivered = true;
        hadValue = result.has_value();
    });
    ASSERT_TRUE(StepUntil(rt, [&] { return delivered; }));
    EXPECT_FALSE(hadValue);
    EXPECT_EQ(rt.log().Count(LogLevel::Error), 0u);
}

TEST(AsyncTask, TwoTasksRunOnTwoThreadsAndDeliverIndependently) {
    TestRuntime rt;
    // Each task waits until both are running: only two threads at once get past this.
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    bool releaseSecond = false;
    // The first worker to arrive gives up the mutex while it waits; the second raises running to 2
    // and wakes it. If the tasks ran one after the other, the wait would end after ten seconds
    // with false and the task would return an empty result, so the test fails instead of blocking
    // for good.
    auto meetTheOther = [&] {
        std::unique_lock<std::mutex> lock(m);
        ++running;
        cv.notify_all();
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return running == 2; });
    };
    std::string firstThread, secondThread;
    auto idText = [] {
        std::ostringstream s;
        s << std::this_thread::get_id();
        return s.str();
    };
    // 0 means not delivered yet, 1 that the task met the other one, -1 that it came back empty
    // after waiting in vain.
    std::atomic<int> firstDone{0}, secondDone{0};
    Ref<AsyncTask> first = AsyncTask::Start(rt.runtime(), std::string("first"), [&](TaskData in) -> TaskData {
        firstThread = idText();
        return meetTheOther() ? in : TaskData{};
    }, [&](TaskData r) { firstDone = r.has_value() ? 1 : -1; });
    Ref<AsyncTask> second = AsyncTask::Start(rt.runtime(), std::string("second"), [&](TaskData in) -> TaskData {
        secondThread = idText();
        const bool met = meetTheOther();
        // meetTheOther has let go of m by the time it returns, so the mutex can be locked again
        // here; taking it while still held would deadlock.
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return releaseSecond; });
        return met ? in : TaskData{};
    }, [&](TaskData r) { secondDone = r.has_value() ? 1 : -1; });
    ASSERT_NE(first->object(), second->object());

    ASSERT_TRUE(StepUntil(rt, [&] { return firstDone != 0; }));
    EXPECT_EQ(firstDone, 1) << "both tasks were running at the same time";
    EXPECT_FALSE(first);
    // The second worker is still blocked on releaseSecond, so these frames poll a task that is not
    // finished.
    rt.Step(5);
    EXPECT_EQ(secondDone, 0) << "the second task is still running and its object still polls";
    EXPECT_TRUE(second);
    {
        // The flag changes under the mutex that the waiting worker uses for its predicate, so the
        // worker cannot test the old value and then sleep through the notification. The block ends
        // before notify_all, which lets the woken worker take the mutex at once.
        std::lock_guard<std::mutex> lock(m);
        releaseSecond = true;
    }
    cv.notify_all();
    ASSERT_TRUE(StepUntil(rt, [&] { return secondDone != 0; }));
    EXPECT_EQ(secondDone, 1);
    // The workers wrote both strings before their results were delivered, so they can be read here
    // without a lock.
    EXPECT_NE(firstThread, secondThread);
    EXPECT_EQ(rt->Find("AsyncTask"), nullptr);
}

TEST(AsyncTask, AThrowingTaskDeliversAFailureAndTheGameGoesOn) {
    TestRuntime rt;
    bool delivered = false;
    std::string message;
    Ref<AsyncTask> task = AsyncTask::Start(rt.runtime(), {}, [](TaskData) -> TaskData { throw std::runtime_error("disk on fire"); },
                                           [&](TaskData result) {
                                               delivered = true;
                                               // The pointer form of any_cast gives null for
                                               // another type instead of throwing; message would
                                               // then stay empty and fail the comparison below.
                                               if (auto* f = std::any_cast<framework::TaskFailure>(&result)) message = f->message;
                                           });
    ASSERT_TRUE(StepUntil(rt, [&] { return delivered; }));
    EXPECT_EQ(message, "disk on fire");
    EXPECT_TRUE(rt.log().Contains("[AsyncTask] The task failed: disk on fire"));
    EXPECT_FALSE(task);

    // A callback that throws is reported by the engine; the task still ends.
    Ref<AsyncTask> loud = AsyncTask::Start(rt.runtime(), {}, [](TaskData) { return TaskData{1}; },
                                           [](TaskData) { throw std::logic_error("listener broke"); });
    // This callback records nothing before it throws, so the end of the task is watched through
    // the Ref, which turns false once the component is destroyed.
    ASSERT_TRUE(StepUntil(rt, [&] { return !loud; }));
    EXPECT_TRUE(rt.log().Contains("listener broke"));
}

}  // namespace
