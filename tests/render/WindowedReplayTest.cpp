// A run recorded in a window, with its uneven real frame times, played back headless.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

// Both runs end in a JSON report, and the parts that depend on play and timing must match exactly,
// the simulated seconds included.
TEST(WindowedReplay, AShotGamePlayedInAWindowReplaysHeadlessToTheSameGame) {
    const engine::testing::TempFolder folder("holeshot-windowed-replay");
    const std::string file = (folder / "window.replay").string();
    // The offscreen driver needs no display, and stderr is dropped because stdout must parse as
    // JSON.
    const auto windowed = engine::testing::RunProgram(
        std::string("env SDL_VIDEODRIVER=offscreen '") + HOLESHOT_BINARY +
        "' --scene Main --bot --frames 400 --size 320x180 --report json --record '" + file + "' 2>/dev/null");
    ASSERT_EQ(windowed.code, 0);
    const auto a = nlohmann::json::parse(windowed.out);
    if (!a.contains("window")) GTEST_SKIP() << "no OpenGL ES context here";
    // Only the file is passed, with no scene, bot or frame count, so the game has to come from the
    // recording.
    const auto replayed = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --report json --replay '" +
                                                      file + "' 2>/dev/null");
    ASSERT_EQ(replayed.code, 0);
    const auto b = nlohmann::json::parse(replayed.out);
    // Without a stroke, the two shot reports could agree merely because nothing happened.
    EXPECT_GE(a["shot"]["strokes_used"].get<int>(), 1) << "the bot played";
    EXPECT_EQ(a["shot"], b["shot"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["simulated_seconds"], b["simulated_seconds"]) << "the window's frame times came back";
}

}  // namespace
