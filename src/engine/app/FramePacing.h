#pragma once
// The windowed loop's time keeping, apart from any clock so that tests can hand in the times:
// the frame clock turns the moments frames start into frame seconds, the limiter says when the
// next frame should start.
#include <chrono>
#include <optional>

#include "engine/app/FrameLoop.h"

namespace engine {

using FrameClockTime = std::chrono::steady_clock::time_point;

class FrameClock {
public:
    // Longest game step one frame may take: a stalled window (dragged, minimised) should not
    // jump the game forward.
    static constexpr float kMaxFrameSeconds = 0.1f;
    // The first frame has no frame before it and counts as this long.
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

    // The seconds of the frame starting at `now`: real is the time since the previous frame
    // started, game the same clamped to kMaxFrameSeconds.
    FrameSeconds Tick(FrameClockTime now);

private:
    std::optional<FrameClockTime> last_;
};

class FrameLimiter {
public:
    // The loop starts at `start`.
    explicit FrameLimiter(FrameClockTime start) : next_(start) {}

    // Frames per second to aim at: the game's cap when it sets one, else none with vsync (the
    // swap waits), else the display's refresh rate. 0: no limit.
    static int TargetRate(int frameRateCap, bool vsync, int refreshRate);

    // When the next frame should start, the frame just finished at `now`: one period of
    // `targetRate` after the previous one, or `now` when the loop fell more than a period
    // behind (it does not rush to catch up). Nothing: at once (no target rate).
    std::optional<FrameClockTime> WakeAt(int targetRate, FrameClockTime now);

private:
    FrameClockTime next_;
};

}  // namespace engine
