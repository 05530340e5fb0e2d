#pragma once
// Frame statistics of a windowed run for the report: the time between frames and the part of
// it spent working (events, game step, drawing, presenting), the rest being the limiter's wait.
// Kept only when asked for, so a long play session does not accumulate them.
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// CPU seconds this process has used so far, over all its threads (a software renderer's
// included): steadier than wall time on a shared machine.
double ProcessCpuSeconds();
// Milliseconds since the process started (to the system clock's tick, 10 ms here); negative
// when the system does not say.
double ProcessAgeMs();

class FrameStats {
public:
    explicit FrameStats(bool keep) : keep_(keep) {}

    // Milliseconds from the previous frame's start to this one's.
    void AddPeriod(double ms);
    // Milliseconds this frame worked.
    void AddWork(double ms);
    // Milliseconds of process CPU time from the previous frame's start to this one's.
    void AddCpu(double ms);
    // The share of width and height the 3D views were drawn at this frame.
    void AddViewScale(double scale);
    // Writes the medians and 99th percentiles (frame_ms_*, work_ms_*, cpu_ms_*) and the view
    // scale's median and minimum into the report's "window" section, when any period was kept.
    void WriteTo(nlohmann::json& report) const;

private:
    bool keep_;
    std::vector<double> periodMs_, workMs_, cpuMs_, viewScale_;
};

}  // namespace engine
