/*
 * Loads the table of difficulty levels from JSON and hands out one level by index. OnCreate calls
 * Load, which reads the whole file and passes its text to Parse, where each level goes through
 * ReadFloats and ReadRates. One bad field refuses the whole table, so a caller gets either
 * complete levels or none. Level then clamps the stored choice to the table that was loaded.
 */
#include "race/DifficultyManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace race {

namespace {

using nlohmann::json;

const char* const kLevelNames[] = {"Easy", "Medium", "Expert"};

// Reads one list of kComputerSlots numbers; false (with an error line) when it is not one.
bool ReadFloats(const json& level, const char* field, std::vector<float>& out, const std::string& where,
                engine::Log& log) {
    const auto it = level.find(field);
    if (it == level.end() || !it->is_array() || it->size() != DifficultyManager::kComputerSlots) {
        log.Error(where + ".\"" + field + "\" must be a list of " +
                  std::to_string(DifficultyManager::kComputerSlots) + " numbers (slots 2, 3, 4)");
        return false;
    }
    // From here on a failure can leave the list partly filled, so the caller must go by the return
    // value and not by the contents.
    out.clear();
    for (const json& v : *it) {
        if (!v.is_number()) {
            log.Error(where + ".\"" + field + "\" holds " + v.type_name() + " where a number belongs");
            return false;
        }
        const double d = v.get<double>();
        // The range is tested while the value is still a double, because converting one beyond
        // float's range is undefined behaviour; 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            log.Error(where + ".\"" + field + "\" holds a number out of range");
            return false;
        }
        out.push_back(static_cast<float>(d));
    }
    return true;
}

// A list of success rates: whole percents from 0 to 100.
bool ReadRates(const json& level, const char* field, std::vector<int>& out, const std::string& where,
               engine::Log& log) {
    // Reading through ReadFloats reuses its checks on length and type, and lets 50.0 pass as a
    // whole percent while 50.5 is refused below.
    std::vector<float> raw;
    if (!ReadFloats(level, field, raw, where, log)) return false;
    out.clear();
    for (float v : raw) {
        if (v < 0.0f || v > 100.0f || v != std::floor(v)) {
            log.Error(where + ".\"" + field + "\" holds " + std::to_string(v) +
                      " where a whole percent from 0 to 100 belongs");
            return false;
        }
        out.push_back(static_cast<int>(v));
    }
    return true;
}

}  // namespace

std::string DifficultyManager::DefaultPath() { return engine::DataPath("difficulty.json"); }

std::optional<std::vector<_difficulties>> DifficultyManager::Load(const std::string& path, engine::Log& log) {
    std::ifstream in(path);
    if (!in) {
        log.Error("[DifficultyManager] " + path + ": cannot be read; the computer drivers keep their own values");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, log);
}

std::optional<std::vector<_difficulties>> DifficultyManager::Parse(const std::string& text, const std::string& where,
                                                                   engine::Log& log) {
    const std::string prefix = "[DifficultyManager] " + where + ": ";
    // The false argument switches exceptions off, so malformed text comes back as a discarded
    // value, which the next test catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log.Error(prefix + "is not a JSON object; the computer drivers keep their own values");
        return std::nullopt;
    }
    const auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array() || levels->empty()) {
        log.Error(prefix + "field \"levels\" must be a non-empty list; the computer drivers keep their own values");
        return std::nullopt;
    }
    std::vector<_difficulties> table;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& level = (*levels)[i];
        const std::string at = prefix + "levels[" + std::to_string(i) + "]";
        if (!level.is_object()) {
            log.Error(at + " must be an object; the table is refused");
            return std::nullopt;
        }
        _difficulties d;
        // The name is optional, unlike the number lists: a missing one, or one that is not a
        // string, keeps this default. The fourth level, index 3, becomes "Level 3".
        d.name = i < 3 ? kLevelNames[i] : "Level " + std::to_string(i);
        if (const auto name = level.find("name"); name != level.end() && name->is_string()) d.name = *name;
        // The chain stops at the first list that fails, so the log names one faulty field per
        // attempt, followed by the refusal below.
        const bool ok = ReadFloats(level, "addGlobalSpeedOffset", d.addGlobalSpeedOffset, at, log) &&
                        ReadRates(level, "waypointSuccesRate", d.waypointSuccesRate, at, log) &&
                        ReadFloats(level, "waypointMinTarget", d.waypointMinTarget, at, log) &&
                        ReadFloats(level, "waypointMaxTarget", d.waypointMaxTarget, at, log) &&
                        ReadRates(level, "speedSuccesRate", d.speedSuccesRate, at, log) &&
                        ReadFloats(level, "speedOffset", d.speedOffset, at, log) &&
                        ReadRates(level, "rotationSuccesRate", d.rotationSuccesRate, at, log) &&
                        ReadFloats(level, "rotationOffset", d.rotationOffset, at, log);
        if (!ok) {
            log.Error(prefix + "the table is refused; the computer drivers keep their own values");
            return std::nullopt;
        }
        table.push_back(std::move(d));
    }
    // Another number of levels is only a warning, since Level clamps the choice to whatever the
    // table holds.
    if (table.size() != 3)
        log.Warning(prefix + "holds " + std::to_string(table.size()) +
                    " levels where the menu offers 3 (Easy, Medium, Expert); other choices use the nearest level");
    return table;
}

void DifficultyManager::OnCreate() {
    // Levels already present take precedence over the file, and an empty file name means nothing
    // is loaded.
    if (!difficulties.empty() || file.empty()) return;
    // A failed load leaves the table empty, which Level reports as null.
    if (auto table = Load(file, log())) difficulties = std::move(*table);
}

// Callers must handle null, which means there is no table. The pointer leads into the vector
// itself, so it must not be kept across a change to the table.
const _difficulties* DifficultyManager::Level(int choice) {
    if (difficulties.empty()) return nullptr;
    const int last = static_cast<int>(difficulties.size()) - 1;
    // With three levels, choice 5 uses level 2 and choice -1 uses level 0.
    const int used = std::clamp(choice, 0, last);
    // Only the last choice warned about is remembered, so repeated calls with the same bad value
    // log it once, while a different bad value logs again.
    if (used != choice && warnedChoice_ != choice) {
        warnedChoice_ = choice;
        log().Warning("[DifficultyManager] stored DifficultyChoise " + std::to_string(choice) +
                      " is outside the table (0 to " + std::to_string(last) + "); level " + std::to_string(used) +
                      " is used");
    }
    return &difficulties[static_cast<std::size_t>(used)];
}

}  // namespace race
