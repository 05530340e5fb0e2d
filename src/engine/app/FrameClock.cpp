/*
 * Turns frame start moments into step lengths, each call measuring from the moment the previous
 * call stored.
 */
#include "engine/app/FrameClock.h"

#include <algorithm>

namespace engine {

FrameSeconds FrameClock::Tick(FrameClockTime now) {
    const std::optional<FrameClockTime> last = last_;
    last_ = now;
    if (!last) return {kFirstFrameSeconds, kFirstFrameSeconds};
    const float real = std::chrono::duration<float>(now - *last).count();
    // A gap of 0.25 s gives game 0.1 and real 0.25.
    return {std::min(real, kMaxFrameSeconds), real};
}

}  // namespace engine
