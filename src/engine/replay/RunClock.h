#pragma once
// The wall clock of a recorded or replayed run: its recorded start plus the real time run
// since. What reads the wall clock (tweens, the daily reward) reads this one when the runtime
// has it, so that a run plays back the same whenever it is played.
#include "engine/core/Runtime.h"

namespace engine {

class RunClock final : public Service {
public:
    explicit RunClock(double startMs) : startMs_(startMs) {}
    // The runtime's run clock; null when the run is neither recorded nor replayed.
    static const RunClock* Of(const Runtime& runtime) { return runtime.GetService<RunClock>(); }
    // Milliseconds since the epoch.
    double Milliseconds(Runtime& runtime) const { return startMs_ + runtime.time().realtime * 1000.0; }

private:
    double startMs_;
};

}  // namespace engine
