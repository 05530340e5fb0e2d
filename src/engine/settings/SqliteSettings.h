#pragma once
// Stored settings kept in an SQLite file (WAL journal). Each write is its own committed
// transaction, so a crash loses nothing that was written; Flush checkpoints onto the disk.
#include <filesystem>
#include <memory>

#include "engine/settings/SettingsStore.h"

namespace engine {

class Log;

// The settings folder: `dataDir` when given, else $XDG_DATA_HOME/holeshot, else
// ~/.local/share/holeshot.
std::filesystem::path DefaultDataDir();

// Opens (or creates) the store at `file`. A damaged, truncated or foreign file is moved aside
// under a new name, one log line says so, and the store starts empty. When even a fresh file
// cannot be made, the store lives in memory for this run and the log says why.
std::unique_ptr<SettingsBackend> OpenSqliteSettings(const std::filesystem::path& file, Log& log);

}  // namespace engine
