// The frame loop's pieces without a window: the loop that both runs share, the windowed run's
// frame clock and limiter on a fake clock, and its frame statistics.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/FrameClock.h"
#include "engine/app/FrameLimiter.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FrameStats.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::TestRuntime;

namespace {

// A fake clock's moment: `seconds` after an arbitrary start.
FrameClockTime At(double seconds) {
    using Ticks = FrameClockTime::duration;
    return FrameClockTime{} + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds));
}

double SecondsOf(FrameClockTime t) { return std::chrono::duration<double>(t - FrameClockTime{}).count(); }

// A host that times its frames with a FrameClock on a fake clock, as the windowed run does
// with the real one, and records what the loop asked of it.
class FakeHost final : public FrameHost {
public:
    FakeHost(Runtime& runtime, std::vector<double> frameStarts) : runtime_(runtime), starts_(std::move(frameStarts)) {}

    long long closeBefore = -1;  // the window closes before this frame
    long long quitDuring = -1;   // the game asks to quit during this frame

    bool BeginFrame(long long frame) override {
        begun.push_back(frame);
        return frame != closeBefore;
    }
    FrameSeconds NextFrameSeconds() override { return clock_.Tick(At(starts_.at(ticks_++))); }
    void EndFrame(long long frame, bool last) override {
        ended.push_back(frame);
        if (last) lastFrames.push_back(frame);
        if (frame == quitDuring) runtime_.Quit();
    }

    std::vector<long long> begun, ended, lastFrames;

private:
    Runtime& runtime_;
    std::vector<double> starts_;  // when each frame starts, seconds
    std::size_t ticks_ = 0;
    FrameClock clock_;
};

TEST(FrameClock, AFrameLongerThanTheLimitIsClampedBeforeItReachesTheRuntime) {
    TestRuntime rt;
    // Frames start at 0 s, 0.016 s, then the window stalls for 5 s, then 0.1 s and 0.15 s later.
    FakeHost host(rt.runtime(), {0.0, 0.016, 5.016, 5.116, 5.266});
    std::vector<float> game, real;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(RunFrameLoop(rt.runtime(), host, 1), 1);
        game.push_back(rt->time().frameSeconds);
        real.push_back(rt->time().realFrameSeconds);
    }
    const std::vector<float> wantGame = {1.0f / 60.0f, 0.016f, 0.1f, 0.1f, 0.1f};
    const std::vector<float> wantReal = {1.0f / 60.0f, 0.016f, 5.0f, 0.1f, 0.15f};
    for (std::size_t i = 0; i < game.size(); ++i) {
        EXPECT_NEAR(game[i], wantGame[i], 1e-4f) << "game seconds of frame " << i;
        EXPECT_NEAR(real[i], wantReal[i], 1e-4f) << "real seconds of frame " << i;
    }
    EXPECT_NEAR(rt->time().time, 1.0 / 60.0 + 0.016 + 0.3, 1e-4) << "the stall moved the game 0.1 s only";
    EXPECT_NEAR(rt->time().realtime, 1.0 / 60.0 + 5.266, 1e-3) << "real time keeps the whole stall";
}

TEST(FrameLoop, TheCountOfFramesItReportsIsTheFramesRun) {
    struct Case {
        const char* what;
        long long limit, closeBefore, quitDuring;
        long long frames;                    // what the loop must report
        std::vector<long long> lastFrames;  // frames that ended with `last`
    };
    const Case cases[] = {
        {"the frame limit", 5, -1, -1, 5, {4}},
        {"a limit of no frames", 0, -1, -1, 0, {}},
        {"the window closed before frame 3", -1, 3, -1, 3, {}},
        {"the window closed before the first frame", 4, 0, -1, 0, {}},
        {"the game quit during frame 2", -1, -1, 2, 3, {}},
        {"the game quit during the limit's last frame", 3, -1, 2, 3, {2}},
        {"the game quit before the limit", 6, -1, 1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRuntime rt;
        FakeHost host(rt.runtime(), {0.0, 0.02, 0.04, 0.06, 0.08, 0.10});
        host.closeBefore = c.closeBefore;
        host.quitDuring = c.quitDuring;
        const long long frames = RunFrameLoop(rt.runtime(), host, c.limit);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(rt->time().frameCount, c.frames) << "frames the runtime ran";
        EXPECT_EQ(static_cast<long long>(host.ended.size()), c.frames) << "frames the host finished";
        EXPECT_EQ(host.lastFrames, c.lastFrames);
        for (std::size_t i = 0; i < host.begun.size(); ++i) EXPECT_EQ(host.begun[i], static_cast<long long>(i));
    }
}

TEST(FrameLimiter, KeepsThePeriodAndDoesNotRushAfterFallingBehind) {
    FrameLimiter limiter(At(0.0));
    // 50 frames a second: a frame done early waits for its period.
    auto wake = limiter.WakeAt(50, At(0.005));
    ASSERT_TRUE(wake);
    EXPECT_NEAR(SecondsOf(*wake), 0.02, 1e-6);
    // A frame done late by less than a period still aims at the next slot: the loop catches up.
    wake = limiter.WakeAt(50, At(0.05));
    ASSERT_TRUE(wake);
    EXPECT_NEAR(SecondsOf(*wake), 0.04, 1e-6);
    // More than a period behind: the next frame starts now, and the period counts from there.
    wake = limiter.WakeAt(50, At(1.0));
    ASSERT_TRUE(wake);
    EXPECT_NEAR(SecondsOf(*wake), 1.0, 1e-6);
    wake = limiter.WakeAt(50, At(1.001));
    ASSERT_TRUE(wake);
    EXPECT_NEAR(SecondsOf(*wake), 1.02, 1e-6);
    // No target: no wait, and the next period starts from the frame without one.
    EXPECT_FALSE(limiter.WakeAt(0, At(2.0)));
    wake = limiter.WakeAt(50, At(2.001));
    ASSERT_TRUE(wake);
    EXPECT_NEAR(SecondsOf(*wake), 2.02, 1e-6);

    struct Rate {
        int cap;
        bool vsync;
        int refresh, target;
    };
    const Rate rates[] = {{30, true, 60, 30}, {30, false, 144, 30}, {-1, true, 60, 0}, {-1, false, 144, 144}};
    for (const Rate& r : rates)
        EXPECT_EQ(FrameLimiter::TargetRate(r.cap, r.vsync, r.refresh), r.target)
            << "cap " << r.cap << ", vsync " << r.vsync << ", refresh " << r.refresh;
}

TEST(FrameStats, AreWrittenOnlyWhenKeptAndSomethingWasMeasured) {
    nlohmann::json report = nlohmann::json::object();
    FrameStats none(true);
    none.WriteTo(report);
    EXPECT_FALSE(report.contains("window")) << "no frame measured, no section";

    FrameStats unkept(false);
    unkept.AddPeriod(16.0);
    unkept.AddWork(4.0);
    unkept.WriteTo(report);
    EXPECT_FALSE(report.contains("window")) << "not asked for";

    FrameStats kept(true);
    for (double ms : {16.0, 17.0, 15.0}) kept.AddPeriod(ms);
    for (double ms : {4.0, 6.0, 5.0}) kept.AddWork(ms);
    for (double ms : {9.0, 7.0, 8.0}) kept.AddCpu(ms);
    report["window"] = {{"driver", "fake"}};
    kept.WriteTo(report);
    EXPECT_EQ(report["window"]["driver"], "fake") << "the section keeps what the first frame wrote";
    EXPECT_DOUBLE_EQ(report["window"]["frame_ms_median"].get<double>(), 16.0);
    EXPECT_DOUBLE_EQ(report["window"]["work_ms_median"].get<double>(), 5.0);
    EXPECT_DOUBLE_EQ(report["window"]["cpu_ms_median"].get<double>(), 8.0);
    EXPECT_TRUE(report["window"].contains("cpu_ms_p99"));
    EXPECT_TRUE(report["window"].contains("frame_ms_p99"));
    EXPECT_TRUE(report["window"].contains("work_ms_p99"));
}

}  // namespace
