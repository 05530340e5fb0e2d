/*
 * Finds the folder of the game's read-only files and remembers it for the process. FindDataFolder
 * walks the candidates in order and has Unusable check the one it picks. DataFolder runs that
 * search only while no folder is in use, then keeps the answer, and DataPath builds file paths on
 * it. UseDataFolder sets the same remembered value, so a call made before the first lookup spares
 * the search.
 */
#include "engine/base/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Why `folder` cannot serve as the data folder; empty when it can.
std::string Unusable(const fs::path& folder, const std::vector<std::string>& mustHold) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return folder.string() + ": no such folder";
    if (!fs::is_directory(folder, ec)) return folder.string() + ": not a folder";
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return folder.string() + ": cannot be read";
    for (const auto& name : mustHold)
        if (!fs::exists(folder / name, ec) || ::access((folder / name).c_str(), R_OK) != 0)
            return folder.string() + ": not the game's data folder (no readable " + name + ")";
    return {};
}

// True when `path` lies inside `folder` (both made absolute and free of "..").
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec), f = fs::weakly_canonical(folder, ec);
    if (f.empty()) return false;
    auto pi = p.begin();
    // Compares whole path parts, not characters, so /work/build2/app is not inside /work/build
    // although the text begins alike.
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the trailing separator's empty part
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

std::mutex folderMutex;
std::optional<fs::path> folderInUse;

}  // namespace

DataFolderFound FindDataFolder(const std::string& named, const std::vector<std::string>& mustHold) {
    auto take = [&](const fs::path& folder, const std::string& by) {
        const std::string why = Unusable(folder, mustHold);
        // `by` names where the choice came from, so the error points at the option or variable to
        // correct.
        return why.empty() ? DataFolderFound{folder, {}} : DataFolderFound{{}, by + why};
    };
    if (!named.empty()) return take(named, "--data ");
    if (const char* env = std::getenv("HOLESHOT_DATA"); env && *env) return take(env, "HOLESHOT_DATA ");

    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Two steps up from the executable: /usr/bin/app gives /usr/share/holeshot.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "holeshot";
    if (!exe.empty() && fs::exists(installed, ec)) return take(installed, "");
#if defined(HOLESHOT_BUILD_DIR) && defined(HOLESHOT_SOURCE_DATA)
    if (!exe.empty() && Inside(exe, HOLESHOT_BUILD_DIR)) return take(HOLESHOT_SOURCE_DATA, "");
#endif
    return {{}, "no game data in " + installed.string() + "; name its folder with --data DIR or HOLESHOT_DATA"};
}

void UseDataFolder(fs::path folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    folderInUse = std::move(folder);
}

fs::path DataFolder() {
    std::lock_guard<std::mutex> lock(folderMutex);
    if (!folderInUse) {
        DataFolderFound found = FindDataFolder("");
        // The fallback is stored too, so a failed search is not repeated. The lock stays held
        // throughout; FindDataFolder must therefore never take folderMutex.
        folderInUse = found.folder.empty() ? fs::path("data") : found.folder;
    }
    return *folderInUse;
}

std::string DataPath(std::string_view relative) { return (DataFolder() / relative).string(); }

}  // namespace engine
