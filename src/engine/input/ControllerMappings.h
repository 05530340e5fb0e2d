#pragma once
// The player's own controller mappings, for pads that SDL's built-in list does not know: SDL's
// text format (one pad a line: GUID, name, then control:binding pairs, "platform:Linux"), read
// from $XDG_CONFIG_HOME/holeshot/gamecontrollerdb.txt (~/.config/holeshot/... without it).
#include <filesystem>

namespace engine {

class Log;

// Where the player's mapping file is looked for.
std::filesystem::path DefaultControllerMappingsFile();

// Adds the file's mappings for this platform to SDL's game controllers (their subsystem must be
// started). A missing file is no error and says nothing; every line SDL refuses is named in the
// log and skipped, and the rest still count; one line tells how many were read. Returns the
// number of mappings added.
int LoadControllerMappings(const std::filesystem::path& file, Log& log);

}  // namespace engine
