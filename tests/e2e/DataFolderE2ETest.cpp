// The game's own files as a copied or installed program finds them: beside the program in
// ../share/holeshot, or where --data or HOLESHOT_DATA say; without them, one clear line and a
// non-zero exit, with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game binary in prefix/bin, outside the build folder, so the source tree's data
// is out of its reach.
class CopiedProgram : public ::testing::Test {
protected:
    // The bin folder has to exist before the copy, since copy_file creates no parent folders. The
    // settings folder is made empty here so that a test can tell afterwards whether the program
    // wrote into it.
    void SetUp() override {
        fs::create_directories(prefix / "bin");
        fs::copy_file(HOLESHOT_BINARY, program);
        fs::create_directories(settings);
    }
    engine::testing::ProgramResult Start(const std::string& env, const std::string& args) const {
        // env first removes a HOLESHOT_DATA inherited from whoever runs the tests, then applies
        // the one in `env`, if given. Paths are quoted, but `env` and `args` are not, so they may
        // be empty or hold several words.
        return engine::testing::RunProgramSeparately("cd '" + folder.string() + "' && env -u HOLESHOT_DATA " + env +
                                                     " '" + program.string() + "' " + args + " --data-dir '" +
                                                     settings.string() + "'");
    }
    const engine::testing::TempFolder folder{"holeshot-copied"};
    // Each path builds on members declared before it, so folder, prefix, program and settings must
    // keep this order.
    const fs::path prefix = folder / "prefix", program = prefix / "bin" / "holeshot", settings = folder / "settings";
    const std::string race = "--headless --race Canyon_Climb --mode Arcade --players 1 --difficulty 1 --bot --seed 5 "
                             "--report json";
};

TEST_F(CopiedProgram, WithoutItsDataItSaysSoOnceAndWritesNothing) {
    // SetUp creates no share folder and `env` is empty, so neither the place beside the program
    // nor a named one offers any data.
    const engine::testing::ProgramResult r = Start("", race);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no game data in " + (prefix / "share" / "holeshot").string()),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--data DIR"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(fs::is_empty(settings)) << "no settings, no lock, no log";
}

TEST_F(CopiedProgram, FindsItsDataBesideItOrWhereItIsNamed) {
    const std::string wrong = (folder / "nowhere").string();
    struct Case {
        std::string env, args;
        bool share;  // ../share/holeshot present
        int code;
    };
    // The last two cases have good data beside the program but name a wrong folder. They must exit
    // with 5: a named folder that is missing is an error and does not fall back to
    // ../share/holeshot.
    const Case cases[] = {
        {"", "", true, 0},
        {"", "--data " + std::string(HOLESHOT_DATA_DIR), false, 0},
        {"HOLESHOT_DATA=" + std::string(HOLESHOT_DATA_DIR), "", false, 0},
        {"HOLESHOT_DATA=" + wrong, "", true, 5},
        {"", "--data " + wrong, true, 5},
    };
    for (const Case& c : cases) {
        const fs::path share = prefix / "share" / "holeshot";
        // Every case starts without a share folder. remove_all deletes the link left by an earlier
        // case, not the folder it points to, so the real game data stays untouched.
        fs::remove_all(prefix / "share");
        if (c.share) {
            // Only the parent is created, because the link itself takes the name holeshot.
            fs::create_directories(share.parent_path());
            fs::create_directory_symlink(HOLESHOT_DATA_DIR, share);
        }
        const engine::testing::ProgramResult r = Start(c.env, race + " " + c.args);
        // Stops the test on a wrong code, as the output below is parsed as a report only after a
        // successful run.
        ASSERT_EQ(r.code, c.code) << c.env << " " << c.args << ": " << r.err;
        if (c.code != 0) {
            EXPECT_NE(r.err.find(wrong + ": no such folder"), std::string::npos) << r.err;
            continue;
        }
        const auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["log_errors"], 0) << r.err;
        EXPECT_EQ(report["race"]["track"], "Canyon_Climb") << report.dump();
    }
}

}  // namespace
