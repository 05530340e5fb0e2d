// The whole program driven by fingers alone: the first touch of the race, on the pedal, shows
// the on-screen buttons and presses it, and a lap held on the pedal and arrows finishes the race.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class TouchDriving : public ::testing::Test {
protected:
    // A headless one-lap race on fresh stored settings (the default car); its report's race.
    nlohmann::json Race(const std::string& more) {
        const auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) +
                                                   " --headless --race Meadow_Ring --mode Arcade --players 1 --laps 1"
                                                   " --report json --data-dir " + folder.string() + " " + more +
                                                   " 2>/dev/null");
        EXPECT_EQ(r.code, 0) << r.out;
        const auto report = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_TRUE(report.is_object()) << r.out;
        EXPECT_EQ(report.value("log_errors", -1), 0);
        return report.is_object() ? report["race"] : nlohmann::json();
    }
    const engine::testing::TempFolder folder{"holeshot-touch"};
};

TEST_F(TouchDriving, ALapDrivenOnTheOnScreenButtonsFinishesTheRace) {
    const fs::path script = fs::path(__FILE__).parent_path() / "touch_lap.txt";
    const auto race = Race("--frames 20000 --input-script " + script.string());
    ASSERT_TRUE(race.is_object());
    EXPECT_EQ(race["touch_buttons"], true);
    EXPECT_EQ(race["finished"], true);
    const auto& car = race["cars"][0];
    EXPECT_EQ(car["driver"], "person");
    EXPECT_EQ(car["finished"], true) << race.dump();
    EXPECT_EQ(car["respawns"], 0);
}

TEST_F(TouchDriving, WithoutATouchTheButtonsStayHidden) {
    const auto race = Race("--frames 300");
    ASSERT_TRUE(race.is_object());
    EXPECT_EQ(race["touch_buttons"], false);
}

}  // namespace
