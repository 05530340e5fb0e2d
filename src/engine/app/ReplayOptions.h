#pragma once
// How --record and --replay meet the command line: which of a run's options a replay file
// keeps, which options may go with --replay, and whether a file may be played here.
#include <string>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "engine/settings/SettingsStore.h"

namespace engine {

// The run's options as a replay keeps them: without those about where the run writes, shows
// or reads its input (the replay brings its own), nor its seed (a header line of its own).
std::vector<std::string> RecordedArgs(const std::vector<std::string>& args);
// Empty when every option of `args` may go with --replay; else the first that may not.
std::string OptionRefusedWithReplay(const std::vector<std::string>& args);
// Why `run` is not played by this program with these data files; empty when it may be.
std::string ReplayRefusal(const ReplayRun& run, const std::string& version, const std::string& dataDigest);
// Every stored setting, sorted by key.
std::vector<std::pair<std::string, SettingValue>> SettingsSnapshot(const SettingsStore& store);
// An in-memory store holding `settings`.
std::unique_ptr<SettingsStore> SettingsFrom(const std::vector<std::pair<std::string, SettingValue>>& settings);

}  // namespace engine
