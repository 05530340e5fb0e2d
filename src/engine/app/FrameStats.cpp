#include "engine/app/FrameStats.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Maths.h"

namespace engine {

double ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameStats::AddPeriod(double ms) {
    if (keep_) periodMs_.push_back(ms);
}

void FrameStats::AddWork(double ms) {
    if (keep_) workMs_.push_back(ms);
}

void FrameStats::AddCpu(double ms) {
    if (keep_) cpuMs_.push_back(ms);
}

void FrameStats::AddViewScale(double scale) {
    if (keep_) viewScale_.push_back(scale);
}

void FrameStats::WriteTo(nlohmann::json& report) const {
    if (periodMs_.empty()) return;
    nlohmann::json& out = report["window"];
    out["frame_ms_median"] = maths::Percentile(periodMs_, 0.5);
    out["frame_ms_p99"] = maths::Percentile(periodMs_, 0.99);
    out["work_ms_median"] = maths::Percentile(workMs_, 0.5);
    out["work_ms_p99"] = maths::Percentile(workMs_, 0.99);
    if (!cpuMs_.empty()) {
        out["cpu_ms_median"] = maths::Percentile(cpuMs_, 0.5);
        out["cpu_ms_p99"] = maths::Percentile(cpuMs_, 0.99);
    }
    if (!viewScale_.empty()) {
        out["view_scale_median"] = maths::Percentile(viewScale_, 0.5);
        out["view_scale_min"] = maths::Percentile(viewScale_, 0.0);
    }
}

}  // namespace engine
