// Where the game's own files are found: a named folder is taken as named and refused with a
// clear reason, the environment names one when the command line does not, and an executable in
// its build folder reads the source tree's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/DataFolder.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// FindDataFolder gets a folder name, which may be empty, and the entries a data folder must hold,
// and gives back either the folder or an error text. The cases walk through its order of choice:
// the name given, then HOLESHOT_DATA, then the source tree's data. The environment belongs to the
// whole process, so the fixture clears the variable before and after each case.
class DataFolderSearch : public ::testing::Test {
protected:
    // A value set in the developer's shell would otherwise decide the cases that name no folder.
    // "missing" is deliberately not created.
    void SetUp() override {
        ::unsetenv("HOLESHOT_DATA");
        fs::create_directories(folder / "good" / "tracks");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a search looks at it.
        std::ofstream(folder / "good" / "cars.json") << "{}";
        fs::create_directories(folder / "empty");
        std::ofstream(folder / "file") << "not a folder";
    }
    void TearDown() override { ::unsetenv("HOLESHOT_DATA"); }
    const engine::testing::TempFolder folder{"holeshot-datafolder"};
    const std::vector<std::string> mustHold{"cars.json", "tracks"};
};

TEST_F(DataFolderSearch, ANamedFolderIsTakenOrRefusedWithItsReason) {
    struct Case {
        std::string name, reason;  // reason empty: taken
    };
    // Each refused name fails a different check: it does not exist, it is a file, or it is a
    // folder without the first entry of mustHold.
    const Case cases[] = {
        {"good", ""},
        {"missing", "no such folder"},
        {"file", "not a folder"},
        {"empty", "no readable cars.json"},
    };
    for (const Case& c : cases) {
        const fs::path named = folder / c.name;
        const engine::DataFolderFound found = engine::FindDataFolder(named.string(), mustHold);
        if (c.reason.empty()) {
            EXPECT_EQ(found.folder, named);
            EXPECT_EQ(found.error, "");
        } else {
            EXPECT_TRUE(found.folder.empty()) << c.name;
            // The message must begin with the option and the path as given, so that the user sees
            // which setting to correct.
            EXPECT_EQ(found.error.rfind("--data " + named.string() + ": ", 0), 0u) << found.error;
            EXPECT_NE(found.error.find(c.reason), std::string::npos) << found.error;
        }
    }
}

TEST_F(DataFolderSearch, TheEnvironmentNamesTheFolderUnlessTheCommandLineDoes) {
    ::setenv("HOLESHOT_DATA", (folder / "good").c_str(), 1);
    EXPECT_EQ(engine::FindDataFolder("", mustHold).folder, folder / "good");
    EXPECT_EQ(engine::FindDataFolder((folder / "good").string(), mustHold).folder, folder / "good");

    ::setenv("HOLESHOT_DATA", (folder / "empty").c_str(), 1);
    // "empty" exists but lacks cars.json. The search must stop with an error here, although the
    // source tree's data could still be found.
    const engine::DataFolderFound wrong = engine::FindDataFolder("", mustHold);
    EXPECT_TRUE(wrong.folder.empty()) << "a wrong folder named by the environment is not looked past";
    EXPECT_EQ(wrong.error.rfind("HOLESHOT_DATA ", 0), 0u) << wrong.error;
}

TEST_F(DataFolderSearch, AnExecutableInItsBuildFolderReadsTheSourceData) {
    // No name is given and SetUp cleared the variable, so only the search from the executable is
    // left.
    const engine::DataFolderFound found = engine::FindDataFolder("", mustHold);
    EXPECT_EQ(found.folder, fs::path(HOLESHOT_DATA_DIR)) << found.error;
    EXPECT_EQ(engine::DataPath("cars.json"), (fs::path(HOLESHOT_DATA_DIR) / "cars.json").string());
}

TEST_F(DataFolderSearch, AnUnreadableFolderIsRefused) {
    // Permission bits do not hold root back, so the refusal could not be provoked.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    fs::permissions(folder / "good", fs::perms::none);
    const engine::DataFolderFound found = engine::FindDataFolder((folder / "good").string(), mustHold);
    // Given back right after the call, because a folder without permissions can be neither listed
    // nor emptied.
    fs::permissions(folder / "good", fs::perms::owner_all);
    EXPECT_TRUE(found.folder.empty());
    EXPECT_NE(found.error.find("cannot be read"), std::string::npos) << found.error;
}

}  // namespace
