#pragma once
// Stored settings kept in an SQLite file (WAL journal). Each change is its own committed
// transaction, so a crash loses nothing that was written; Flush retries what is pending and
// checkpoints onto the disk.
#include <filesystem>
#include <memory>

#include "engine/settings/SettingsStore.h"

namespace engine {

class Log;

// The settings folder: `dataDir` when given, else $XDG_DATA_HOME/holeshot, else
// ~/.local/share/holeshot.
std::filesystem::path DefaultDataDir();

// ReadOnly opens an existing file without ever writing it, as a read-only folder would (tests).
enum class SqliteAccess { ReadWrite, ReadOnly };

// Opens (or creates) the store at `file`. Only a damaged, truncated or foreign file is moved aside
// under a new name ("<file>.damaged-<stamp>"), one log line says so, and the store starts empty.
// A passing fault (busy, locked, full disk, read-only, I/O) leaves the file alone: one log line
// says so, the values live in memory and are written on a later change, after a back-off of
// 1 s doubling to 30 s, once the file works again. No write waits more than a few milliseconds.
std::unique_ptr<SettingsBackend> OpenSqliteSettings(const std::filesystem::path& file, Log& log,
                                                    SqliteAccess access = SqliteAccess::ReadWrite);

}  // namespace engine
