// The windowed game's sound, recorded from outside: SDL's disk audio driver writes what the
// device plays to a file, and the run's report says at which output frame each sound started.
// The recording must hold the countdown beeps, the engine hum, the ball's hit and the music at
// those frames, at the player's stored volume, and nothing at all with the volume at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"
#include "platform/StoredKeys.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 48000;  // the device's frames per second (two float channels each)

struct Recording {
    bool windowed = false;     // false: no video driver could start here
    std::string log;           // the run's stderr
    nlohmann::json report;
    std::vector<float> left;   // the first channel (both carry the same mono mix)
    std::int64_t lead = 0;     // silent frames the device wrote before the game's first mix

    // Root mean square of the recording from `from` seconds after `frame`, for `seconds`.
    double Level(std::int64_t frame, double from, double seconds) const {
        const auto a = static_cast<std::size_t>(std::max<double>(0.0, static_cast<double>(frame + lead) + from * kRate));
        const auto b = std::min(left.size(), a + static_cast<std::size_t>(seconds * kRate));
        if (b <= a) return 0.0;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(left[i]) * left[i];
        return std::sqrt(sum / static_cast<double>(b - a));
    }
    double Peak() const {
        double p = 0.0;
        for (float s : left) p = std::max(p, static_cast<double>(std::fabs(s)));
        return p;
    }
    // Output frames at which a sound of `clip` started, as the report lists them.
    std::vector<std::int64_t> Starts(const std::string& clip) const {
        std::vector<std::int64_t> out;
        for (const auto& s : report["audio"]["sounds"])
            if (s["clip"] == clip) out.push_back(s["frame"].get<std::int64_t>());
        return out;
    }
};

class RecordedSound : public ::testing::Test {
protected:
    const engine::testing::TempFolder folder_{"holeshot-recorded"};

    // Stores the player's volume (and music switch) in a fresh data folder, runs the game in a
    // window on the offscreen video driver with the disk audio driver, and reads the recording.
    Recording Run(const std::string& name, const std::string& args, float volume, bool musicOff = false) {
        const fs::path data = folder_.path() / name;
        fs::create_directories(data);
        {
            engine::Log log;
            engine::SettingsStore s(engine::OpenSqliteSettings(data / "settings.db", log));
            s.SetFloat(platform::keys::kGlobalVolume, volume);
            if (musicOff) s.SetInt(platform::keys::kMusicOff, 1);
            s.Flush();
        }
        const fs::path raw = folder_.path() / (name + ".raw"), err = folder_.path() / (name + ".err");
        const auto r = engine::testing::RunProgram(
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "' '" +
            HOLESHOT_BINARY + "' " + args + " --verbose --size 320x240 --report json --data-dir '" + data.string() + "' 2>'" +
            err.string() + "'");
        Recording rec;
        std::ifstream e(err);
        rec.log.assign(std::istreambuf_iterator<char>(e), {});
        EXPECT_EQ(r.code, 0) << rec.log;
        rec.report = nlohmann::json::parse(r.out, nullptr, false);
        rec.windowed = rec.report.is_object() && rec.report.contains("window");
        if (!rec.windowed) return rec;
        EXPECT_NE(rec.log.find("Audio: playing on \"disk\""), std::string::npos) << rec.log;
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        const std::size_t frames = bytes.size() / (2 * sizeof(float));
        rec.left.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) std::memcpy(&rec.left[i], bytes.data() + i * 2 * sizeof(float), sizeof(float));
        // SDL's device thread may write a buffer or two of silence while the device is still
        // paused at its opening, before the game's mixer is first asked: that is all the file
        // may hold beyond what the game mixed.
        rec.lead = static_cast<std::int64_t>(frames) - rec.report["audio"]["mixed_frames"].get<std::int64_t>();
        EXPECT_GE(rec.lead, 0) << "the file holds every frame the game mixed";
        EXPECT_LE(rec.lead, 4096) << "and no more than the opening's silence";
        for (std::int64_t i = 0; i < std::min<std::int64_t>(rec.lead, static_cast<std::int64_t>(frames)); ++i)
            if (rec.left[static_cast<std::size_t>(i)] != 0.0f) {
                ADD_FAILURE() << "the frames before the first mix are silent";
                break;
            }
        return rec;
    }
};

constexpr const char* kRace = "--race Canyon_Climb --mode Arcade --players 1 --difficulty 1 --bot --seed 5 --frames 330";
constexpr const char* kShot = "--scene Main --bot --seed 7 --frames 200";

#define SKIP_WITHOUT_WINDOW(rec) \
    if (!(rec).windowed) GTEST_SKIP() << "no video driver starts here: " << (rec).log

TEST_F(RecordedSound, ARaceSoundsItsCountdownOverTheEngineHum) {
    const Recording full = Run("race-full", kRace, 1.0f);
    SKIP_WITHOUT_WINDOW(full);
    const auto beeps = full.Starts("countdown_beep");
    ASSERT_EQ(beeps.size(), 3u) << full.report["audio"].dump();
    ASSERT_EQ(full.Starts("countdown_go").size(), 1u);
    ASSERT_EQ(full.Starts("engine_hum").size(), 4u) << "one hum a car";
    for (std::int64_t beep : beeps) {
        // 0.3 s beeps a second apart: the hum alone sounds in between.
        const double hum = full.Level(beep, 0.5, 0.4), withBeep = full.Level(beep, 0.0, 0.2);
        EXPECT_GT(hum, 0.05) << "the engines hum on the grid, at output frame " << beep;
        EXPECT_GT(withBeep, hum * 1.2) << "the beep at output frame " << beep << " is heard over the hum";
    }
    const std::int64_t go = full.Starts("countdown_go").front();
    EXPECT_GT(full.Level(go, 0.0, 0.3), 0.1);
    EXPECT_GT(full.Level(go, 0.7, 0.5), 0.05) << "the hum goes on as the cars drive off";

    const Recording none = Run("race-silent", kRace, 0.0f);
    EXPECT_EQ(none.Starts("countdown_beep").size(), 3u) << "the sounds still play";
    EXPECT_GT(none.left.size(), static_cast<std::size_t>(kRate)) << "and the device still plays";
    EXPECT_EQ(none.Peak(), 0.0) << "but with the volume at 0 nothing is heard";
}

TEST_F(RecordedSound, TheShotGameSoundsTheBallsHitAtTheStoredVolumeAndPlaysItsMusic) {
    const Recording hits = Run("shot-hits", kShot, 1.0f, /*musicOff=*/true);
    SKIP_WITHOUT_WINDOW(hits);
    const auto launches = hits.Starts("hit");
    ASSERT_FALSE(launches.empty()) << hits.report["audio"].dump();
    EXPECT_TRUE(hits.Starts("music").empty()) << "music switched off";
    EXPECT_EQ(hits.Level(0, 0.0, static_cast<double>(launches.front()) / kRate), 0.0) << "nothing sounds before the launch";
    for (std::int64_t f : launches) EXPECT_GT(hits.Level(f, 0.0, 0.1), 0.05) << "the hit at output frame " << f;

    // The first hit sounds alone, so the stored volume shows exactly in its level.
    const Recording half = Run("shot-half", kShot, 0.5f, /*musicOff=*/true);
    ASSERT_FALSE(half.Starts("hit").empty());
    const double ratio = half.Level(half.Starts("hit").front(), 0.0, 0.1) / hits.Level(launches.front(), 0.0, 0.1);
    EXPECT_NEAR(ratio, 0.5, 0.02) << "half the stored volume, half the level";

    const Recording music = Run("shot-music", kShot, 1.0f);
    ASSERT_EQ(music.Starts("music").size(), 1u) << music.report["audio"].dump();
    const std::int64_t start = music.Starts("music").front();
    EXPECT_GT(music.Level(start, 0.0, 1.0), 0.02) << "the music is heard from its start";

    const Recording none = Run("shot-silent", kShot, 0.0f);
    EXPECT_FALSE(none.Starts("hit").empty());
    EXPECT_EQ(none.Peak(), 0.0) << "with the volume at 0 nothing is heard";
}

}  // namespace
