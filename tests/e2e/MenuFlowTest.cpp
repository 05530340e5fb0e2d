// The whole program: a new player's key presses from the start-up page (solo, arcade, the
// next car, the first track, Play) end in that track's scene with the choices stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"

namespace {

namespace fs = std::filesystem;

std::string RunHoleshot(const std::string& args, int& code) {
    auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " " + args + " 2>/dev/null");
    code = r.code;
    return r.out;
}

TEST(MenuFlow, ANewPlayersKeysLeadFromTheStartUpPageIntoTheChosenTrack) {
    char tmpl[] = "/tmp/holeshot-menus-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path script = fs::path(__FILE__).parent_path() / "menu_to_race.txt";
    int code = -1;
    // The track is prepared on a worker thread while headless frames run as fast as they can
    // (thousands of menu frames a second), so the run is given frames to spare after Play;
    // the player's car stands still, so the race is still on when the run ends.
    const std::string out = RunHoleshot("--headless --frames 60000 --report json --input-script " + script.string() +
                                    " --data-dir " + dir.string(),
                                code);
    ASSERT_EQ(code, 0) << out;
    const auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["scene"], "Meadow_Ring") << "the first track of data/tracks/index.json";
    EXPECT_EQ(report["log_errors"], 0);
    {
        engine::Log log;
        log.SetEcho(false);
        engine::SettingsStore store(engine::OpenSqliteSettings(dir / "settings.db", log));
        EXPECT_EQ(store.GetString("Which_GameMode"), "Arcade");
        EXPECT_EQ(store.GetInt("HowManyPlayers"), 1);
        EXPECT_EQ(store.GetInt("Player_0_CarLastSelection", -1), 1);
        EXPECT_EQ(store.GetInt("LastTableLoaded", -1), 0);
        EXPECT_EQ(store.GetInt("WeAreOnTrack", -1), 1) << "the race scene marks that a race was entered";
    }
    fs::remove_all(dir);
}

}  // namespace
