#pragma once
// The folder of the game's own read-only files (tracks, cars, themes, deployment values). It is
// looked for in this order:
//   1. the folder named on the command line (--data DIR),
//   2. $HOLESHOT_DATA,
//   3. ../share/holeshot beside the executable (an installed game),
//   4. the source tree's data folder, for an executable that lives in its build folder.
// A folder named by 1 or 2 is taken as named: a wrong one is an error, not a reason to look on.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DataFolderFound {
    std::filesystem::path folder;  // empty when none was found
    std::string error;             // why not, when none
};

// Looks for the data folder; `named` is the command line's choice ("" for none). A folder is
// taken only when it can be read and holds every entry of `mustHold` (file or folder names).
DataFolderFound FindDataFolder(const std::string& named, const std::vector<std::string>& mustHold = {});
// Makes `folder` the data folder of this process (the application does, once at start).
void UseDataFolder(std::filesystem::path folder);
// The data folder in use: the one given to UseDataFolder, else the search's answer (tests and
// tools), else "data" in the working folder.
std::filesystem::path DataFolder();
// DataFolder() / relative, as the loaders take it.
std::string DataPath(std::string_view relative);

}  // namespace engine
