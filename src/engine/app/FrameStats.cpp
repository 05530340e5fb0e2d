/*
 * Measures the process's CPU time and age, and gathers per-frame samples for the run's report. The
 * samples stay in memory until WriteTo reduces them to percentiles, and without the keep flag the
 * Add calls drop them.
 */
#include "engine/app/FrameStats.h"

#include <ctime>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Maths.h"

namespace engine {

double ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessAgeMs() {
    // The start time is the 22nd field of /proc/self/stat, in clock ticks since boot; the
    // command name before it is in parentheses and may hold spaces.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches from the end, because the command name may itself hold a closing parenthesis.
    const std::size_t close = stat.rfind(')');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first field after the name is number 3, so counting starts there and stops at 22.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i < 22) continue;
        const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(ticks);
        // At 100 ticks a second a field of 12345 means 123.45 s after boot; with the boot clock at
        // 125.00 s the age is 1550 ms. Both count from boot, so they can be subtracted.
        return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1000.0;
    }
    return -1.0;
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
    // Returns before the lookup below, which would otherwise create an empty "window" section.
    if (periodMs_.empty()) return;
    nlohmann::json& out = report["window"];
    out["frame_ms_median"] = maths::Percentile(periodMs_, 0.5);
    out["frame_ms_p99"] = maths::Percentile(periodMs_, 0.99);
    out["work_ms_median"] = maths::Percentile(workMs_, 0.5);
    out["work_ms_p99"] = maths::Percentile(workMs_, 0.99);
    // CPU times and view scales are optional series: without samples their keys are left out of
    // the report.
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
