// Runs recorded with --record and played again with --replay, through the game binary: races on
// every track, a long shot game, and files that must be refused or that a crash cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

using engine::testing::ProgramResult;
using engine::testing::TempFolder;

// Standard output only, unless `withErrors`: then standard error follows it.
ProgramResult RunGame(const std::string& args, bool withErrors = false) {
    // The redirection is chosen by the caller: a report is parsed from clean standard output,
    // while a test of a refusal needs the message too.
    return engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " " + args +
                                       (withErrors ? " 2>&1" : " 2>/dev/null"));
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Read in binary mode, so the byte offsets the tests compute are those of the file. A file
    // that can't be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // in the file before the game is started on it. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// The report without what differs between any two runs (the time the machine took).
nlohmann::json Comparable(const std::string& out) {
    // parse throws on anything but JSON, so callers look at the exit code first.
    auto report = nlohmann::json::parse(out);
    report.erase("wall_seconds");
    report.erase("cpu_seconds");
    return report;
}

// Records `args` into `file` and plays it back headless; both reports, comparable.
std::pair<nlohmann::json, nlohmann::json> RecordAndReplay(const std::string& args, const std::filesystem::path& file) {
    const ProgramResult recorded = RunGame(args + " --report json --record " + file.string());
    EXPECT_EQ(recorded.code, 0) << args;
    // The options in `args` are not given again: the file holds them, and the program refuses a
    // run option such as --seed beside --replay.
    const ProgramResult played = RunGame("--headless --report json --replay " + file.string());
    EXPECT_EQ(played.code, 0) << args;
    // A failed run returns two null values. contains() is false on null, so the callers' first
    // ASSERT then ends the test before anything is indexed.
    if (recorded.code != 0 || played.code != 0) return {};
    return {Comparable(recorded.out), Comparable(played.out)};
}

std::vector<std::string> Tracks() {
    std::vector<std::string> names;
    // This runs the game binary while the parameterised tests are being registered, before any
    // test starts, so the binary must already be built and able to list its tracks.
    std::istringstream lines(RunGame("--list-tracks").out);
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    return names;
}

// The parameter is a track's name as --list-tracks prints it, giving one test per track.
class ReplayedRace : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayedRace, EveryCarFinishesInTheSameTimeAndPlaceForThreeSeeds) {
    const TempFolder folder("holeshot-replay");
    for (const int seed : {3, 5, 11}) {
        const std::string args = "--headless --race " + GetParam() +
                                 " --mode Arcade --players 1 --difficulty 1 --bot --seed " + std::to_string(seed);
        const auto [recorded, played] = RecordAndReplay(args, folder / "race.replay");
        ASSERT_TRUE(recorded.contains("race")) << args;
        const auto& cars = recorded["race"]["cars"];
        // Fixes the number of cars before the loop uses the same index in both reports.
        ASSERT_EQ(cars.size(), 4u) << args;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // The whole reports are compared further down as well; checking car by car first makes
            // a failure name the car and the value that differ.
            EXPECT_EQ(cars[i]["time_ms"], played["race"]["cars"][i]["time_ms"]) << args << " car " << i;
            EXPECT_EQ(cars[i]["position"], played["race"]["cars"][i]["position"]) << args << " car " << i;
        }
        EXPECT_EQ(recorded, played) << args << ": the whole report, but the machine's time";
        EXPECT_LT(std::filesystem::file_size(folder / "race.replay"), 64u * 1024u) << "a headless race is small";
    }
}

// The track's name becomes part of the test's name, where googletest accepts only letters, digits
// and underscores, without duplicates. A track named otherwise would need converting here.
INSTANTIATE_TEST_SUITE_P(EveryTrack, ReplayedRace, ::testing::ValuesIn(Tracks()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Replay, AShotGameOf36000FramesPlaysBackToTheSameReport) {
    const TempFolder folder("holeshot-replay");
    // At 60 frames a second, 36000 frames are ten simulated minutes, long enough for a small drift
    // between recording and replay to grow into a different score.
    const auto [recorded, played] =
        RecordAndReplay("--headless --scene Main --bot --frames 36000 --seed 7", folder / "shot.replay");
    ASSERT_TRUE(recorded.contains("shot"));
    // Makes sure something happened: two games without a single hole could be equal as well.
    EXPECT_GE(recorded["shot"]["holes"].get<int>(), 3);
    EXPECT_EQ(recorded, played);
}

TEST(Replay, KeysThroughTheMenusIntoARacePlayBackToTheSameReport) {
    // Menus animate on the wall clock and the track loads on a worker thread: a replay holds both.
    const TempFolder folder("holeshot-replay");
    // The script is found beside this source file through __FILE__, so the source tree has to be
    // there when the test runs.
    const auto script = std::filesystem::path(__FILE__).parent_path() / "menu_into_race.txt";
    // The recorded run gets a fresh data folder, so the menus start without choices stored by an
    // earlier run.
    const auto [recorded, played] = RecordAndReplay(
        "--headless --data-dir " + folder.string() + " --input-script " + script.string(), folder / "menus.replay");
    ASSERT_TRUE(recorded.contains("race")) << recorded.dump();
    EXPECT_EQ(recorded, played);
}

// A short recorded shot game whose file the tests below change.
class DamagedReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test's body from running, so the tests can rely on
        // `text` holding a recording that succeeded.
        ASSERT_EQ(RunGame("--headless --scene Main --bot --frames 600 --seed 2 --record " + file.string()).code, 0);
        text = ReadAll(file);
    }
    // Plays `changed` and gives the result with its standard error.
    ProgramResult Play(const std::string& changed) {
        // Overwrites the recorded file. `text` keeps the original, so each case is made from the
        // undamaged recording and not from the case before it.
        WriteAll(file, changed);
        return RunGame("--headless --report json --replay " + file.string(), true);
    }
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        // Changes the first occurrence only. If `from` is absent the test fails here, since the
        // unchanged file would play normally and the later checks would mislead.
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    const TempFolder folder{"holeshot-replay"};
    const std::filesystem::path file = folder / "run.replay";
    std::string text;
};

TEST_F(DamagedReplay, AnotherVersionOrOtherDataFilesAreRefusedInOneLine) {
    // Cuts out the version line up to but not including its newline, so the replacement leaves the
    // line structure intact.
    const std::string version = text.substr(text.find("version "), text.find('\n', text.find("version ")) -
                                                                       text.find("version "));
    // 21 characters are the 5 of "data " and the 16 after it, the same length as the replacement
    // below.
    const std::string data = text.substr(text.find("data "), 21);
    const struct {
        std::string changed, says;
    } cases[] = {
        {Replace(text, version, "version 0.0.0-other"), "recorded by holeshot 0.0.0-other"},
        {Replace(text, data, "data 0123456789abcdef"), "recorded with other data files"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = Play(c.changed);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // Standard error is part of r.out here, so one newline means one line in all: the message
        // and nothing else.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST_F(DamagedReplay, RandomBytesAndBrokenLinesAreRefusedWithTheirLineAndByte) {
    // The seed is fixed and the standard defines the generator's numbers, so the same 2000 bytes
    // are tried on every run.
    std::mt19937 random(7);
    std::string noise(2000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    const struct {
        std::string changed, says;
    } cases[] = {
        {noise, "line 1, byte 1"},
        {text.substr(0, text.find("begin\n")) + "begin\nk NoSuchKey 1\nn\n", "no key is named \"NoSuchKey\""},
        {Replace(text, "begin\n", "begin\nt -1\n"), "frame seconds out of range"},
        {text + "n\n", "text after the end line"},
        {Replace(text, "arg --bot\n", "arg --record\narg /tmp/x\n"), "its options hold --record"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = Play(c.changed);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("{"), std::string::npos) << "no report of a run that never started";
    }
    const ProgramResult r = Play(Replace(text, "begin\n", "begin\nz\n"));
    // The bad line follows "begin" and its newline, 6 characters, and bytes count from 1. With
    // "begin" at offset 100, the z is at offset 106, which is byte 107.
    const std::size_t byte = text.find("begin\n") + 7;
    EXPECT_NE(r.out.find(", byte " + std::to_string(byte) + ":"), std::string::npos) << r.out;
}

TEST_F(DamagedReplay, AFileCutShortPlaysTheFramesItHoldsAndSaysWhereItEnded) {
    // Cut in the middle of a line, as a crash leaves it: a fifth of the frames stay whole.
    std::size_t cut = text.find("begin\n");
    // The first step finds the newline that ends the "begin" line itself, so 60 steps stop at the
    // end of the 59th line after it. A recording with fewer lines gives npos and fails below.
    for (int lines = 0; cut != std::string::npos && lines < 60; ++lines) cut = text.find('\n', cut + 1);
    ASSERT_NE(cut, std::string::npos);
    // Keeps that newline and two characters beyond it, the start of the next line.
    const ProgramResult r = Play(text.substr(0, cut + 3));
    EXPECT_EQ(r.code, 0) << r.out;
    // The output holds the message as well as the report, so the JSON is cut out from the first
    // opening brace to the last closing one.
    const auto report = nlohmann::json::parse(r.out.substr(r.out.find('{'), r.out.rfind('}') - r.out.find('{') + 1));
    const long long frames = report["frames"].get<long long>();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 600);
    // The frame named in the message must be the count in the report, so a user learns exactly how
    // much was played.
    EXPECT_NE(r.out.find("the file ends at frame " + std::to_string(frames) + " (cut short)"), std::string::npos)
        << r.out;
}

TEST(Replay, OptionsOfTheRunDoNotGoWithReplay) {
    // No x.replay is made here: the complaint has to be about the options, not about the file.
    const ProgramResult r = RunGame("--headless --replay x.replay --seed 4", true);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--seed does not go with --replay"), std::string::npos) << r.out;
}

}  // namespace
