// Whole shot games with the bot: through the program as a script runs it, and through the
// headless test runtime, across a game over and its restart.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "platform/GameServices.h"
#include "progress/ScoreManager.h"
#include "scenes/Scenes.h"
#include "shot/GameManager.h"
#include "shot/PlayerController.h"
#include "shot/ShotBot.h"
#include "shot/ShotReport.h"

namespace {

// `code` may be null when the caller doesn't need it. If the command can't be started, the result
// is empty and `code` keeps its old value, which is why a caller sets it to -1 beforehand.
std::string RunGame(const std::string& args, int* code = nullptr) {
    const std::string cmd = std::string(HOLESHOT_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose closes the pipe and waits for the command, so it comes after the output has been read
    // to its end. Its result is a wait status, not yet an exit code.
    const int status = pclose(p);
    // Only a normal exit has a code; an end by a signal becomes -1, which no normal exit can give.
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(ShotGame, TheBotCompletesHolesAndTheSameSeedReportsTheSameGame) {
    const std::string args = "--headless --scene Main --bot --frames 36000 --seed 7 --report json";
    int code = -1;
    const auto a = nlohmann::json::parse(RunGame(args, &code));
    ASSERT_EQ(code, 0);
    const auto b = nlohmann::json::parse(RunGame(args));
    ASSERT_TRUE(a.contains("shot"));
    const auto& section = a["shot"];
    for (const char* key : {"state", "score", "high_score", "holes", "strokes_left", "strokes_used", "wind",
                            "current_ground", "restarts", "resets", "theme"})
        EXPECT_TRUE(section.contains(key)) << key;
    // A lower bound, not an exact number, so tuning the bot or the course need not break the test.
    // It also keeps the checks below from passing on an empty game.
    EXPECT_GE(section["holes"].get<int>(), 3);
    EXPECT_EQ(section["score"], section["holes"]) << "a scratch store: the total starts at 0";
    // With 3 holes, for example, at most 6 strokes are allowed.
    EXPECT_LE(section["strokes_used"].get<int>(), 2 * section["holes"].get<int>()) << "most holes within a stroke or two";
    // Only the shot section is compared, since the whole reports also hold the time the machine
    // took.
    EXPECT_EQ(section, b["shot"]);
    EXPECT_EQ(a["log_errors"], 0);
}

TEST(ShotGame, ABotRunLeavesThePlayersStoredProgressAlone) {
    const engine::testing::TempFolder home("holeshot-shot");
    // No --data-dir is given on purpose: the program has to work out its usual folder, which
    // XDG_DATA_HOME moves into the scratch folder, so the real player's settings are never at
    // stake.
    const std::string cmd = "XDG_DATA_HOME=" + home.string() + " " + std::string(HOLESHOT_BINARY) +
                            " --headless --scene Main --bot --frames 900 --report json >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(home / "holeshot" / "settings.db")) << "the bot played on scratch settings";
}

TEST(ShotGame, TheBotPlaysOnAfterAGameOverAndTheHolesAddUpAcrossRestarts) {
    engine::testing::TestRuntime rt(3);
    rt.log().SetEcho(false);
    // The scenes are registered and the bot is enabled before Main is loaded, so both are in place
    // from the scene's first step.
    scenes::RegisterAll(rt.runtime());
    shot::ShotBot::Enable(rt.runtime());
    rt->scenes().LoadNow("Main");
    ASSERT_TRUE(rt.StepUntil([&] { return shot::report::Get(rt.runtime(), "holes") >= 2; }, 60 * 90));
    // Remembered from before the game over. The last wait needs more than this number, so it would
    // not be met by a count that began again at 0 and only reached 1.
    const int holes = shot::report::Get(rt.runtime(), "holes");

    // Out of strokes: the game ends once the ball rests, and the bot restarts it.
    auto* ball = rt->FindTagged("Player");
    ball->GetComponent<shot::PlayerController>()->hitcount = 0;
    // Looks the manager up anew on each call, so no pointer is held across the restart.
    auto gm = [&] { return shot::GameManager::Instance(rt.runtime()); };
    ASSERT_TRUE(rt.StepUntil([&] { return gm()->gameState() == platform::GameState::GameOver; }, 60 * 20));
    // The three waits follow the order of events: game over, the restart counted, then play again.
    // The last one also allows for a moment without a manager.
    ASSERT_TRUE(rt.StepUntil([&] { return shot::report::Get(rt.runtime(), "restarts") == 1; }, 60 * 5));
    ASSERT_TRUE(rt.StepUntil([&] { return gm() && gm()->gameState() == platform::GameState::Playing; }, 60 * 5));
    EXPECT_EQ(rt->scenes().activeName(), "Main");
    ASSERT_TRUE(rt.StepUntil([&] { return shot::report::Get(rt.runtime(), "holes") > holes; }, 60 * 60))
        << "the new game scores too";
    EXPECT_EQ(rt.log().Count(engine::LogLevel::Error), 0u);
}

TEST(ShotGame, WithoutTheBotTheGameWaitsForThePlayer) {
    engine::testing::TestRuntime rt;
    rt.log().SetEcho(false);
    scenes::RegisterAll(rt.runtime());
    rt->scenes().LoadNow("Main");
    // Five seconds give the game ample time to start by itself, which it must not do without the
    // bot.
    rt.StepSeconds(5.0);
    EXPECT_EQ(shot::GameManager::Instance(rt.runtime())->gameState(), platform::GameState::Prepare);
    // A press beside the play button starts nothing; a click on it starts the game.
    rt.Pointer({100, 600});
    rt.Tap(engine::Key::Mouse0);
    rt.Step(3);
    EXPECT_EQ(shot::GameManager::Instance(rt.runtime())->gameState(), platform::GameState::Prepare);
    // The middle of the canvas is at height 360, and 360 - 40 = 320, so y grows upwards here.
    rt.Pointer({640, 320});  // the play button, centred 40 units below the middle of the 1280x720 canvas
    rt.Tap(engine::Key::Mouse0);
    rt.Step(3);
    EXPECT_EQ(shot::GameManager::Instance(rt.runtime())->gameState(), platform::GameState::Playing);
    // The same click must not count both as the start and as a shot.
    EXPECT_EQ(shot::report::Get(rt.runtime(), "strokes_used"), 0) << "the starting press launches nothing";
    EXPECT_EQ(rt.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace

namespace {

TEST(ShotGame, AFinishedGameReachesTheLeaderboard) {
    engine::testing::TestRuntime rt;
    scenes::RegisterAll(rt.runtime());
    rt->scenes().LoadNow("Main");
    rt.Step(3);
    // The order matters: the game is started, scores, and only then ends, so the score is there
    // when the game over hands it on.
    shot::GameManager::Instance(rt.runtime())->StartGame();
    progress::ScoreManager::Instance(rt.runtime())->AddScore(4);
    shot::GameManager::Instance(rt.runtime())->GameOver();
    const auto board = platform::GameServices::Of(rt.runtime()).Leaderboard();
    // front() on an empty list is undefined, so an empty board has to end the test here.
    ASSERT_FALSE(board.empty());
    // Compared with the manager's own total and not with 4, so the check does not depend on the
    // total the game began with.
    EXPECT_EQ(board.front(), progress::ScoreManager::Instance(rt.runtime())->Score());
}

}  // namespace
