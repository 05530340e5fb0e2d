// The time trial's ghost through the game binary: one time trial keeps its run, the next shows
// it and it finishes in the kept time; a setting hides it; a faster run replaces a slower one.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"
#include "platform/StoredKeys.h"
#include "race/GhostTrack.h"

namespace {

constexpr const char* kTrack = "Meadow_Ring";

class Ghost : public ::testing::Test {
protected:
    // A headless time trial with the bot on the folder's stored settings; its race section.
    nlohmann::json TimeTrial() {
        const auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --race " + kTrack +
                                                   " --mode TimeTrial --bot --seed 3 --report json --data-dir " +
                                                   folder.string() + " 2>/dev/null");
        EXPECT_EQ(r.code, 0);
        return nlohmann::json::parse(r.out)["race"];
    }
    static long long PersonTime(const nlohmann::json& race) { return race["cars"][0]["time_ms"].get<long long>(); }
    // The stored settings of the folder, between runs.
    template <class F>
    void WithSettings(F&& f) {
        engine::Log log;
        log.SetEcho(false);
        engine::SettingsStore store(engine::OpenSqliteSettings(folder / "settings.db", log));
        f(store);
        store.Flush();
    }
    const engine::testing::TempFolder folder{"holeshot-ghost"};
};

TEST_F(Ghost, TheNextTimeTrialShowsTheLastOneAndItFinishesInTheKeptTime) {
    const auto first = TimeTrial();
    EXPECT_EQ(first["ghost"], false) << "nothing kept yet";
    const auto second = TimeTrial();
    EXPECT_EQ(second["ghost"], true);
    EXPECT_EQ(second["ghost_time_ms"], PersonTime(first));
    EXPECT_EQ(second["ghost_finished_ms"], second["ghost_time_ms"]) << "it crossed the line on the kept time";
    EXPECT_EQ(PersonTime(second), PersonTime(first)) << "the same run again: the ghost touched nothing";
}

TEST_F(Ghost, ASettingHidesIt) {
    TimeTrial();
    WithSettings([](engine::SettingsStore& s) { s.SetInt(platform::keys::kGhostShown, 0); });
    const auto hidden = TimeTrial();
    EXPECT_EQ(hidden["ghost"], false);
    EXPECT_FALSE(hidden.contains("ghost_time_ms"));
}

TEST_F(Ghost, AFasterRunReplacesTheKeptOneAndASlowerOneDoesNot) {
    const long long time = PersonTime(TimeTrial());
    const std::string key = platform::keys::GhostRun(kTrack);
    // Kept: a run 100 s slower than the bot drives.
    WithSettings([&](engine::SettingsStore& s) {
        auto kept = race::GhostTrack::Decode(s.GetString(key));
        ASSERT_TRUE(kept);
        kept->finishSeconds += 100.0f;
        s.SetString(key, kept->Encode());
    });
    EXPECT_EQ(TimeTrial()["ghost_time_ms"], time + 100000);
    float stored = 0.0f;
    WithSettings([&](engine::SettingsStore& s) {
        const auto kept = race::GhostTrack::Decode(s.GetString(key));
        ASSERT_TRUE(kept);
        stored = kept->finishSeconds;
        // Now kept: one faster than the bot can drive, which its run must leave alone.
        auto faster = *kept;
        faster.finishSeconds = 1.0f;
        s.SetString(key, faster.Encode());
    });
    EXPECT_EQ(std::lround(stored * 1000.0), time) << "the faster run took its place";
    TimeTrial();
    WithSettings([&](engine::SettingsStore& s) {
        EXPECT_EQ(race::GhostTrack::Decode(s.GetString(key))->finishSeconds, 1.0f);
    });
}

}  // namespace
