// The race's track options as a user runs the game binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {


using Result = engine::testing::ProgramResult;

Result RunGame(const std::string& args) {
    // Errors are merged into the captured output, so the refusal text can be searched for in the
    // same string as the listing.
    return engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " " + args + " 2>&1");
}

class RaceTracksE2E : public ::testing::Test {
protected:
    const engine::testing::TempFolder folder{"holeshot-tracks"};
    const std::string dir = folder.string();
};

TEST_F(RaceTracksE2E, ListedTracksAreScenesAndOtherScenesAreRefused) {
    const Result tracks = RunGame("--list-tracks --data-dir " + dir);
    ASSERT_EQ(tracks.code, 0) << tracks.out;
    const Result scenes = RunGame("--list-scenes --data-dir " + dir);
    ASSERT_EQ(scenes.code, 0);
    std::vector<std::string> names;
    std::istringstream lines(tracks.out);
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    // Without a minimum, an empty list would let the loop below pass without checking anything.
    ASSERT_GE(names.size(), 3u) << tracks.out;
    // The tab and the newline around the name make it match a whole entry, so a track is not found
    // merely as part of a longer scene name.
    for (const auto& n : names) EXPECT_NE(scenes.out.find("\t" + n + "\n"), std::string::npos) << n;
    for (const char* menu : {"Main", "RaceMenu", "Tuning_Zone"}) {
        // Shows first that the name is a known scene. The exit code 2 below then comes from its
        // not being a track, not from a misspelt name.
        ASSERT_NE(scenes.out.find(std::string("\t") + menu + "\n"), std::string::npos) << menu;
        EXPECT_EQ(std::count(names.begin(), names.end(), menu), 0) << menu;
        // The frame limit keeps the run short even if the scene were accepted by mistake.
        const Result r = RunGame(std::string("--headless --frames 10 --race ") + menu + " --data-dir " + dir);
        EXPECT_EQ(r.code, 2) << menu;
        EXPECT_NE(r.out.find("is a scene but not a track"), std::string::npos) << r.out;
    }
}

}  // namespace
