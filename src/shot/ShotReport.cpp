#include "shot/ShotReport.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace shot::report {

namespace {

nlohmann::json& Section(engine::Runtime& runtime) {
    nlohmann::json& s = runtime.report()["shot"];
    if (!s.is_object()) {
        // Every key is present from the first write on, so a run that never gets far still
        // reports the whole shape.
        s = {{"state", "Prepare"}, {"score", 0},         {"high_score", 0},  {"holes", 0},
             {"strokes_left", 0},  {"strokes_used", 0},  {"wind", 0.0},      {"current_ground", 2},
             {"restarts", 0},      {"resets", 0},        {"theme", ""}};
    }
    return s;
}

}  // namespace

void Count(engine::Runtime& runtime, std::string_view key, int by) {
    nlohmann::json& v = Section(runtime)[std::string(key)];
    v = (v.is_number_integer() ? v.get<int>() : 0) + by;
}

void Set(engine::Runtime& runtime, std::string_view key, int value) { Section(runtime)[std::string(key)] = value; }
void Set(engine::Runtime& runtime, std::string_view key, float value) {
    // Four decimals keep the report readable; the value is only reported, never read back.
    Section(runtime)[std::string(key)] = std::round(static_cast<double>(value) * 1e4) / 1e4;
}
void Set(engine::Runtime& runtime, std::string_view key, std::string_view value) {
    Section(runtime)[std::string(key)] = std::string(value);
}

int Get(engine::Runtime& runtime, std::string_view key) {
    const nlohmann::json& v = Section(runtime)[std::string(key)];
    return v.is_number_integer() ? v.get<int>() : 0;
}

}  // namespace shot::report
