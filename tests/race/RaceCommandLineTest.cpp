// The race's command-line options inside an application, run headless as main would run them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/testing/TempFolder.h"
#include "race/CarAI.h"
#include "race/DifficultyManager.h"
#include "race/RaceBot.h"
#include "scenes/RaceCommandLine.h"
#include "scenes/RaceSetup.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace {

// What one run leaves for the tests to check. The code starts at -1, a value no test here expects,
// so it can't be mistaken for success (0) or a refused command line (2). Everything is held by
// value, because the application it came from is gone once RunApp returns.
struct AppRun {
    int code = -1;
    nlohmann::json report;
    std::string err;
    bool toldTimeLimit = false;  // the run said the race did not end within ten minutes
};

// Puts the shared options in front of the test's own, runs the whole application once and gathers
// exit code, report and error text. The arguments are taken by value because they are extended
// here, and argv later points into these very strings.
AppRun RunApp(std::vector<std::string> args, bool bot) {
    const engine::testing::TempFolder dir("holeshot-race-cli");
    args.insert(args.begin(), {"holeshot", "--headless", "--data-dir", dir.string(), "--report", "json"});
    engine::Application app;
    // The bot flag is captured by value; the hook is stored in the application and called later,
    // during the run.
    app.setup = [bot](engine::Runtime& rt, const engine::AppOptions&) {
        rt.log().SetEcho(false);
        scenes::TrackSceneOptions o;
        o.race = [](engine::Runtime& r, const scenes::TrackBuild& b) {
            scenes::RaceSetupOptions ro;
            ro.furnishGameManager = [](engine::SceneObject& gm) { gm.AddComponent<race::DifficultyManager>(); };
            scenes::BuildRaceObjects(r, b, ro);
            return true;
        };
        o.cars = [](engine::SceneObject& car, const scenes::CarDesign&, int) {
            engine::Runtime& r = car.runtime();
            // The mask joins two layers, barriers and other cars, one bit for each.
            race::FitComputerDriver(car, engine::Layers::Bit(r.layers().Define("Barrier")) |
                                             engine::Layers::Bit(r.layers().Define("Car")),
                                    nullptr, nullptr);
        };
        scenes::RegisterTracks(rt, o);
        if (bot) race::RaceBot::Enable(rt);
        return true;
    };
    scenes::AddRaceOptions(app);
    // These pointers reach into the strings of args, so args must not grow or change between here
    // and the end of Run.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppRun r;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    r.code = app.Run(static_cast<int>(argv.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw. A refused command line can then still hand back its code and its message.
    r.report = nlohmann::json::parse(out, nullptr, false);
    // Read while the application is still alive, and skipped if the run ended without a runtime.
    if (app.runtime()) r.toldTimeLimit = app.runtime()->log().Contains("Race not over after ten minutes");
    return r;
}

// Reads the catalogue through a short-lived runtime of its own and returns the name as a copy,
// since the catalogue goes with that runtime. No tracks gives an empty name.
std::string FirstTrack() {
    engine::Runtime rt;
    rt.log().SetEcho(false);
    const auto& tracks = scenes::TrackCatalog::Of(rt).tracks;
    return tracks.empty() ? std::string() : tracks.front().scene;
}

TEST(RaceCommandLine, TwoPlayerBotRaceStoresTheChoicesAndEndsWhenEveryCarHasFinished) {
    const std::string track = FirstTrack();
    ASSERT_FALSE(track.empty());
    // Two of the four cars belong to people, and the bot holds their controls; without it nobody
    // would drive them and the race could not finish.
    const AppRun r = RunApp({"--race", track, "--mode", "Arcade", "--players", "2", "--difficulty", "0", "--laps", "1"}, true);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.report.contains("race")) << r.report.dump(1);
    const auto& race = r.report["race"];
    EXPECT_EQ(race["track"], track);
    EXPECT_EQ(race["mode"], "Arcade");
    EXPECT_EQ(race["players"], 2);
    EXPECT_EQ(race["difficulty"], 0);
    EXPECT_EQ(race["laps"], 1);
    EXPECT_TRUE(race["finished"].get<bool>());
    EXPECT_TRUE(race["current_score"].is_null()) << "a two-player race stores no score";
    ASSERT_EQ(race["cars"].size(), 4u);
    EXPECT_EQ(race["cars"][1]["driver"], "person");
    for (const auto& car : race["cars"]) EXPECT_TRUE(car["finished"].get<bool>()) << car.dump();
    // The comparison covers order as well as content, so an added, missing or moved listener fails
    // it.
    EXPECT_EQ(race["end_listeners"], nlohmann::json({"screenshot", "score_report", "interstitial"}));
    // Under 600 seconds shows that the finish ended the run, not the ten-minute limit.
    EXPECT_LT(r.report["simulated_seconds"].get<double>(), 600.0);
}

TEST(RaceCommandLine, WithoutTheBotTheRunStopsAtTheFrameLimitUnfinished) {
    const AppRun r = RunApp({"--race", FirstTrack(), "--mode", "TimeTrial", "--frames", "300"}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report["frames"], 300);
    EXPECT_FALSE(r.report["race"]["finished"].get<bool>());
    EXPECT_EQ(r.report["race"]["cars"].size(), 1u);
    EXPECT_TRUE(r.report["race"]["end_listeners"].empty()) << "nothing of the race's end runs during it";
}

TEST(RaceCommandLine, ARaceThatNeverEndsStopsAfterTenSimulatedMinutesAndSaysSo) {
    // No frame limit is given, so only the time limit can stop this run. Reaching it still counts
    // as a normal exit with code 0.
    const AppRun r = RunApp({"--race", FirstTrack(), "--mode", "TimeTrial"}, false);  // nobody drives
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NEAR(r.report["simulated_seconds"].get<double>(), 600.0, 0.1);
    EXPECT_FALSE(r.report["race"]["finished"].get<bool>());
    EXPECT_TRUE(r.toldTimeLimit);
}

TEST(RaceCommandLine, BadValuesAreRefusedWithAClearMessage) {
    // Several cases name the track "x", which shows that a bad mode, player count or difficulty is
    // reported even when the track is unknown too. The two-player time trial names a real track,
    // so there the clash between the two options is the only thing wrong.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {{{"--race", "NoSuchTrack"}, "is not a scene"},
                 {{"--race", scenes::kTuningZoneScene}, "is a scene but not a track"},
                 {{"--race", "x", "--mode", "Rally"}, "Arcade or TimeTrial"},
                 {{"--race", "x", "--players", "3"}, "--players"},
                 {{"--race", "x", "--difficulty", "5"}, "--difficulty"},
                 {{"--race", FirstTrack(), "--mode", "TimeTrial", "--players", "2"}, "a time trial has one player"},
                 {{"--mode", "TimeTrial"}, "--mode needs --race"},
                 {{"--laps", "2"}, "--laps needs --race"}};
    for (const auto& c : cases) {
        const AppRun r = RunApp(c.args, false);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << ": " << r.err;
        EXPECT_EQ(r.code, 2) << c.says;
    }
}

TEST(RaceCommandLine, ListTracksPrintsEveryTrackSceneAndNothingElse) {
    const engine::testing::TempFolder dir("holeshot-race-cli");
    std::vector<std::string> args = {"holeshot", "--list-tracks", "--data-dir", dir.string()};
    engine::Application app;
    app.setup = [](engine::Runtime& rt, const engine::AppOptions&) {
        rt.log().SetEcho(false);
        scenes::RegisterTracks(rt, {});
        return true;
    };
    scenes::AddRaceOptions(app);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    const int code = app.Run(static_cast<int>(argv.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    std::string expected;
    // Built in catalogue order with a newline after each name, then compared with the whole
    // output: a stray line or another order fails.
    for (const auto& t : scenes::TrackCatalog::Of(*app.runtime()).tracks) expected += t.scene + "\n";
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(out, expected) << "the tuning zone is a scene on a track's road, but no track";
}

}  // namespace
