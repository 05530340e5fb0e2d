#include "engine/app/FrameStats.h"

#include <nlohmann/json.hpp>

#include "engine/core/Maths.h"

namespace engine {

void FrameStats::AddPeriod(double ms) {
    if (keep_) periodMs_.push_back(ms);
}

void FrameStats::AddWork(double ms) {
    if (keep_) workMs_.push_back(ms);
}

void FrameStats::WriteTo(nlohmann::json& report) const {
    if (periodMs_.empty()) return;
    nlohmann::json& out = report["window"];
    out["frame_ms_median"] = maths::Percentile(periodMs_, 0.5);
    out["frame_ms_p99"] = maths::Percentile(periodMs_, 0.99);
    out["work_ms_median"] = maths::Percentile(workMs_, 0.5);
    out["work_ms_p99"] = maths::Percentile(workMs_, 0.99);
}

}  // namespace engine
