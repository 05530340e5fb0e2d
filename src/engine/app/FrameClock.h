#pragma once
// The windowed loop's frame times, apart from any clock so that tests can hand in the moments:
// the moment each frame starts in, the seconds of that frame out.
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

}  // namespace engine
