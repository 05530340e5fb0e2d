// The whole program: a new player's key presses from the start-up page (solo, arcade, the
// next car, the first track, Play) start a race on that track with the choices stored; the
// pause page's Menu button then leads back to the race menu's after-race page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// A run of the game on fresh stored settings in a scratch folder, with one of the scripts
// beside this file; the stored settings are read back afterwards.
class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/holeshot-menus-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json Run(const char* script, const std::string& more) {
        const fs::path path = fs::path(__FILE__).parent_path() / script;
        const auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --report json " + more +
                                                   " --input-script " + path.string() + " --data-dir " + dir.string() +
                                                   " 2>/dev/null");
        EXPECT_EQ(r.code, 0) << r.out;
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    // What the new player chose: solo, arcade, the second car, the first track.
    void ExpectTheChoicesStored(int weAreOnTrack) {
        engine::Log log;
        log.SetEcho(false);
        engine::SettingsStore store(engine::OpenSqliteSettings(dir / "settings.db", log));
        EXPECT_EQ(store.GetString("Which_GameMode"), "Arcade");
        EXPECT_EQ(store.GetInt("HowManyPlayers"), 1);
        EXPECT_EQ(store.GetInt("Player_0_CarLastSelection", -1), 1);
        EXPECT_EQ(store.GetInt("LastTableLoaded", -1), 0);
        EXPECT_EQ(store.GetInt("WeAreOnTrack", -1), weAreOnTrack);
    }
    fs::path dir;
};

TEST_F(MenuFlow, ANewPlayersKeysLeadFromTheStartUpPageIntoARaceAndBack) {
    // A headless run waits for the track's background preparation at the end of each frame, so
    // the script's frame numbers meet the same moments of the race every time.
    const auto report = Run("menu_to_race.txt", "--frames 600");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["log_errors"], 0);
    const auto& race = report["race"];
    ASSERT_TRUE(race.is_object()) << report.dump();
    EXPECT_EQ(race["track"], "Meadow_Ring") << "the first track of data/tracks/index.json";
    EXPECT_EQ(race["mode"], "Arcade");
    EXPECT_GT(race["clock_seconds"].get<double>(), 1.5) << "the countdown ran out and the race clock ran until the pause";
    ASSERT_EQ(race["cars"].size(), 4u);
    EXPECT_EQ(race["cars"][0]["driver"], "person");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(race["cars"][i]["driver"], "computer");
    EXPECT_EQ(report["scene"], "RaceMenu");
    EXPECT_EQ(report["menu"]["scene"], "RaceMenu");
    EXPECT_EQ(report["menu"]["page"], 2) << "back from a race, the menu opens on its after-race page";
    ExpectTheChoicesStored(0);  // the menu took the after-race mark
}

TEST_F(MenuFlow, AScriptEndingOnPlayEndsInTheRunningRace) {
    const auto report = Run("menu_into_race.txt", "");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 172 + 300) << "five seconds after the last step (the release of frame 171)";
    EXPECT_EQ(report["scene"], "Meadow_Ring");
    EXPECT_EQ(report["log_warnings"], 0);
    EXPECT_GT(report["race"]["clock_seconds"].get<double>(), 0.5) << "past the countdown";
    EXPECT_EQ(report["race"]["finished"], false);
    ExpectTheChoicesStored(1);  // the race scene marks that a race was entered
}

}  // namespace
