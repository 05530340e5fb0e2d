#pragma once
// The difficulty table of the computer drivers, on the object named "Game_Manager". One level
// per stored "DifficultyChoise" (0 Easy, 1 Medium, 2 Expert); each level holds eight lists with
// one entry per computer slot, index = player number - 2 (slots 2, 3, 4). The table is data:
// data/difficulty.json, read when the manager is created unless a builder filled it first.
//
// File layout:
//   { "levels": [ { "name": "Easy", "addGlobalSpeedOffset": [f, f, f],
//                   "waypointSuccesRate": [i, i, i], "waypointMinTarget": [f, f, f], ... }, ... ] }
// A missing or malformed file, or a level with a missing, mistyped or wrongly sized list, is
// refused as a whole with an error line naming the file and the field: the drivers then keep
// their own values rather than a half-read table.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Log;
}

namespace race {

// One level of the table; every list has kComputerSlots entries.
struct _difficulties {
    std::string name;                         // shown in log lines only
    std::vector<float> addGlobalSpeedOffset;  // share of top speed, into offsetSpeedDifficultyManager
    std::vector<int> waypointSuccesRate;      // percent, into successRate_BestTargetPos
    std::vector<float> waypointMinTarget;     // world units, into TargetPosMin
    std::vector<float> waypointMaxTarget;     // world units, into TargetPosMax
    std::vector<int> speedSuccesRate;         // percent, into successRate_BestOffsetSpeed
    std::vector<float> speedOffset;           // share of top speed, into offsetSpeedMin
    std::vector<int> rotationSuccesRate;      // percent, into successRate_BestOffsetRandomEulerAngle
    std::vector<float> rotationOffset;        // degrees per second, into offsetRandomEulerAngleMin
};

class DifficultyManager : public engine::Component {
public:
    static constexpr int kComputerSlots = 3;  // slots 2, 3 and 4

    int selectedDifficulties = 0;             // kept for the scene; the race reads the stored choice
    std::vector<_difficulties> difficulties;  // index = stored "DifficultyChoise"
    // Read at creation when `difficulties` is still empty; "" reads nothing.
    std::string file = DefaultPath();

    // difficulty.json in the data folder (engine/base/DataFolder.h).
    static std::string DefaultPath();
    // The table in `path`, or nothing (with an error line) when the file is missing or bad.
    static std::optional<std::vector<_difficulties>> Load(const std::string& path, engine::Log& log);
    // The table in a JSON text; `where` names the text in log lines.
    static std::optional<std::vector<_difficulties>> Parse(const std::string& text, const std::string& where,
                                                           engine::Log& log);

    // The level of a stored choice. A choice outside the table is clamped into it with a warning
    // (a damaged setting must not index past the table); null when the table is empty.
    const _difficulties* Level(int choice);

protected:
    void OnCreate() override;

private:
    int warnedChoice_ = -1000000;  // the last out-of-range choice warned about
};

}  // namespace race
