#pragma once
// The windowed loop's pacing, apart from any clock so that tests can hand in the moments: when
// the next frame should start.
#include <optional>

#include "engine/app/FrameClock.h"

namespace engine {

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
