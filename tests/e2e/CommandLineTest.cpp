// The program as a user or a script runs it: options, exit codes and the JSON report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

using Result = engine::testing::ProgramResult;

// Runs the game binary with `args`; stderr is dropped, stdout captured.
Result RunGame(const std::string& args) {
    // The arguments are pasted into a command line unquoted, so a space separates two options and
    // a path with spaces would fall apart. Dropping standard error leaves only the program's own
    // output in the result, which the tests below parse as JSON.
    return engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " " + args + " 2>/dev/null");
}

class CommandLine : public ::testing::Test {
protected:
    // Must stay above dir: members are initialised in the order they are declared, and dir takes
    // its path from folder.
    const engine::testing::TempFolder folder{"holeshot-cli"};
    const std::string dir = folder.string();
};

TEST_F(CommandLine, HeadlessRunReportsJson) {
    const Result r = RunGame("--headless --frames 120 --report json --data-dir " + dir);
    ASSERT_EQ(r.code, 0);
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["frames"], 120);
    // 120 frames in 2.0 simulated seconds means a step of 1/60 second, whatever the wall clock
    // says.
    EXPECT_NEAR(report["simulated_seconds"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(report["scene"], "RaceMenu") << "the start-up page hands over to the race menu after two seconds";
    for (const char* key : {"wall_seconds", "log_warnings", "log_errors"}) EXPECT_TRUE(report.contains(key)) << key;
    // A missing key yields -1.0, which fails the check below with its message instead of throwing.
    const double cpu = report.value("cpu_seconds", -1.0);
    EXPECT_GT(cpu, 0.0) << "120 frames of the menus cost some CPU time";
    EXPECT_LT(cpu, 600.0) << "seconds, not milliseconds or clock ticks";
}

TEST_F(CommandLine, SameSeedSameReport) {
    // Wall and CPU time differ between any two runs, so they are removed first. Parsing and
    // dumping again also puts both texts in one form, with the keys sorted.
    auto strip = [](std::string out) {
        auto j = nlohmann::json::parse(out);
        j.erase("wall_seconds");
        j.erase("cpu_seconds");
        return j.dump();
    };
    // Both runs use the same data folder, so the second starts on whatever the first left there
    // and must still report the same.
    const Result a = RunGame("--headless --frames 300 --seed 5 --report json --data-dir " + dir);
    const Result b = RunGame("--headless --frames 300 --seed 5 --report json --data-dir " + dir);
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(strip(a.out), strip(b.out));
}

TEST_F(CommandLine, BadOptionsExitWithTwo) {
    // The element type is spelled out because the list mixes literals with strings built from dir.
    // A bare --frames is followed by the --data-dir added below, not by the end of the line.
    for (const std::string& args : std::vector<std::string>{"--bogus", "--frames", "--frames many", "--frames -3", "--seed x", "--size 10", "--report xml",
          "--scene NoSuchScene --headless", "--headless --input-script /nonexistent",
          // Runs that would never end or would do something else than asked.
          "--headless --dt 1e-300", "--headless --dt 1e-6", "--headless --dt 2", "--headless --input-script " + dir,
          "--headless --screenshot " + dir + "/shot.png", "--screenshot /nonexistent/shot.png",
          "--headless --mode TimeTrial", "--headless --players 2", "--headless --difficulty 0",
          "--headless --laps 2", "--resolution half"}) {
        EXPECT_EQ(RunGame(args + " --data-dir " + dir).code, 2) << args;
    }
}

TEST_F(CommandLine, ListsTheScenesStartUpFirst) {
    const Result scenes = RunGame("--list-scenes --data-dir " + dir);
    ASSERT_EQ(scenes.code, 0);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix:
    // scene 0 must be the first line.
    EXPECT_EQ(scenes.out.rfind("0\tStartup\n", 0), 0u) << scenes.out;
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_EQ(RunGame("--version").out.rfind("holeshot ", 0), 0u);
}

TEST_F(CommandLine, InputScriptErrorsNameTheLine) {
    const std::string script = dir + "/bad.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("0 tap Return\n1 press Nothing\n", f);
    std::fclose(f);
    // Started directly, not through RunGame, because the message is expected among the errors,
    // which RunGame throws away.
    const std::string out = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --input-script " +
                                                        script + " --data-dir " + dir + " 2>&1")
                                .out;
    EXPECT_NE(out.find("bad.txt: line 2: unknown key name"), std::string::npos) << out;
}

}  // namespace
