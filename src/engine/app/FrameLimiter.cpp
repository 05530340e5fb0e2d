/*
 * Paces the windowed loop by keeping the planned start of the next frame and moving it one period
 * per call.
 */
#include "engine/app/FrameLimiter.h"

namespace engine {

int FrameLimiter::TargetRate(int frameRateCap, bool vsync, int refreshRate) {
    if (frameRateCap > 0) return frameRateCap;
    return vsync ? 0 : refreshRate;
}

std::optional<FrameClockTime> FrameLimiter::WakeAt(int targetRate, FrameClockTime now) {
    if (targetRate <= 0) {
        // Keeps the plan current, so a limit switched on later counts from here.
        next_ = now;
        return std::nullopt;
    }
    const auto period =
        std::chrono::duration_cast<FrameClockTime::duration>(std::chrono::duration<double>(1.0 / targetRate));
    next_ += period;
    // With a 20 ms period and a plan at 120, now = 130 keeps 120, while now = 150 moves it to 150.
    if (next_ < now - period) next_ = now;
    return next_;
}

}  // namespace engine
