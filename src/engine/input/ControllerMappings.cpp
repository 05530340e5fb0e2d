/*
 * Adds controller mappings to SDL's own from a text file in the user's configuration folder. Lines
 * are trimmed, filtered by platform and passed to SDL one at a time, so a refused line costs a
 * warning and the rest still load. A missing file is normal and gives 0 without a message.
 */
#include "engine/input/ControllerMappings.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

fs::path DefaultControllerMappingsFile() {
    const fs::path name = fs::path("holeshot") / "gamecontrollerdb.txt";
    // A variable set to an empty string is treated as unset. With neither usable the path is
    // empty, which the loader takes as no file.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / name;
    return {};
}

namespace {
// The value of the line's "platform:" field; empty when it has none.
std::string PlatformOf(const std::string& line) {
    const std::size_t at = line.find("platform:");
    if (at == std::string::npos) return {};
    // 9 is the length of "platform:". A field that ends the line without a comma runs to the end.
    const std::size_t from = at + 9, end = line.find(',', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}
}  // namespace

int LoadControllerMappings(const fs::path& file, Log& log) {
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return 0;
    std::ifstream in(file);
    if (!in) {
        log.Warning("Input: " + file.string() + " cannot be read; only the built-in controller mappings apply.");
        return 0;
    }
    int added = 0, refused = 0, lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline strips only the line feed, so a file with CRLF endings leaves a carriage return
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line.erase(0, start);
        if (const std::string platform = PlatformOf(line); !platform.empty() && platform != SDL_GetPlatform()) continue;
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            ++refused;
            log.Warning("Input: " + file.string() + " line " + std::to_string(lineNumber) + " is not a controller mapping (" +
                        SDL_GetError() + "); it is skipped.");
        } else {
            // SDL returns 1 for a new mapping and 0 for an update of a known one; both count as
            // added.
            ++added;
        }
    }
    log.Info("Input: " + std::to_string(added) + " controller mapping" + (added == 1 ? "" : "s") + " read from " +
             file.string() + (refused ? " (" + std::to_string(refused) + " skipped)." : "."));
    return added;
}

}  // namespace engine
