// What a run shows on the terminal and what it keeps in its log file: stdout holds the report
// alone, the terminal shows errors (everything with --verbose, nothing with --quiet), the log
// file holds every line; without a display the windowed command stops at once, writing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ReadText;

// Each case runs the real binary as a child process, with a shell command line that Game
// assembles, and then judges it from outside by its exit code, its two output streams and the
// files it leaves on disk. The fixture's temporary folder holds all that a case writes, so the
// default log path and a folder given with --data-dir can be told apart. Several runs inside one
// case share that folder, and the log of an earlier run is still there when a later one starts.
class TerminalAndLog : public ::testing::Test {
protected:
    // Runs the game with its state folder (the log's default place) in the test's folder; `env`
    // holds env(1)'s options. A run that hangs is stopped (exit 124) and fails its case.
    engine::testing::ProgramResult Game(const std::string& args, const std::string& env = "") const {
        // env(1) reads its options before its assignments, so `env` has to stand ahead of
        // XDG_STATE_HOME. After 120 seconds timeout sends SIGTERM, and SIGKILL 5 seconds later if
        // that did not help. The paths are quoted here, but `args` goes to the shell as it is, so
        // callers quote their own paths.
        return engine::testing::RunProgramSeparately("timeout -k 5 120 env " + env + " XDG_STATE_HOME='" + state.string() + "' '" +
                                                     HOLESHOT_BINARY + "' " + args);
    }
    // Members are initialised in the order of their declaration, so the folder must stay above the
    // two paths built from it.
    const engine::testing::TempFolder folder{"holeshot-terminal"};
    // Only the paths are formed here. The state folder is not created, which lets a case check
    // that a run left it absent.
    const fs::path state = folder / "state", log = state / "holeshot" / "holeshot.log";
};

TEST_F(TerminalAndLog, StdoutHoldsTheReportAloneAndTheLogFileTheWarnings) {
    const auto r = Game("--headless --scene Main --bot --frames 600 --report json");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto report = nlohmann::json::parse(r.out);  // throws on anything but one JSON object
    EXPECT_EQ(report["frames"], 600);
    // Without at least one warning in the run, the empty stderr above would prove nothing about
    // warnings being held back.
    ASSERT_GT(report["log_warnings"].get<int>(), 0);
    // Read before the second run, because that run moves this file to holeshot.log.1.
    const std::string text = ReadText(log);
    EXPECT_NE(text.find(" warning: Score Inside UpdateHighScore"), std::string::npos) << text;

    const auto verbose = Game("--headless --scene Main --bot --frames 600 --report json --verbose");
    EXPECT_NE(verbose.err.find("warning: Score Inside UpdateHighScore"), std::string::npos) << verbose.err;
    EXPECT_EQ(nlohmann::json::parse(verbose.out)["frames"], 600);
    // The whole text is compared, so the older log must be kept unchanged, not merely exist.
    EXPECT_EQ(ReadText(fs::path(log.string() + ".1")), text) << "the previous run's log is kept";
}

TEST_F(TerminalAndLog, ErrorsShowUnlessQuietAndTheLogInTheSettingsFolderKeepsThem) {
    const fs::path data = folder / "data", settings = folder / "settings";
    fs::copy(HOLESHOT_DATA_DIR, data, fs::copy_options::recursive);
    // An opened brace that is never closed: the file is there to be found, but it is not valid
    // JSON. The folder is a copy, so the source tree's data stays intact.
    std::ofstream(data / "cars.json") << "{";
    const std::string race = "--headless --race Canyon_Climb --mode Arcade --players 1 --difficulty 1 --bot "
                             "--frames 30 --data '" + data.string() + "' --data-dir '" + settings.string() + "'";
    struct Case {
        std::string option;
        bool errors, warnings;  // on the terminal
    };
    // The option changes only what the terminal shows. The checks on the log file below are the
    // same for all three, so even the --quiet run must store its error and warning lines.
    for (const Case& c : {Case{"", true, false}, Case{"--verbose", true, true}, Case{"--quiet", false, false}}) {
        const auto r = Game(race + " " + c.option);
        // The command has no --report, so stdout has to stay empty even when the terminal shows
        // errors.
        EXPECT_EQ(r.out, "") << "nothing asked for on stdout";
        EXPECT_EQ(r.err.find("error: ") != std::string::npos, c.errors) << c.option << ": " << r.err;
        EXPECT_EQ(r.err.find("warning: ") != std::string::npos, c.warnings) << c.option << ": " << r.err;
        const std::string text = ReadText(settings / "holeshot.log");
        EXPECT_NE(text.find(" error: "), std::string::npos) << c.option << ": " << text;
        EXPECT_NE(text.find("no car can be raced"), std::string::npos) << c.option << ": " << text;
        EXPECT_NE(text.find(" warning: "), std::string::npos) << c.option << ": " << text;
    }
    // `log` is the default place under the state folder, which Game still names through
    // XDG_STATE_HOME. --data-dir must win over it.
    EXPECT_FALSE(fs::exists(log)) << "with --data-dir the log goes there alone";
}

TEST_F(TerminalAndLog, WithoutADisplayTheWindowedCommandStopsAtOnceAndWritesNothing) {
    const fs::path settings = folder / "settings";
    // The folder is made beforehand because fs::is_empty throws on a missing path. Starting empty,
    // it shows whatever a run adds.
    fs::create_directories(settings);
    // The variables are removed so that the desktop session running the tests cannot lend the game
    // a display, nor a preset SDL driver stand in for one.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    struct Case {
        std::string env, args;
    };
    // No display named at all, or one named that nobody answers on.
    for (const Case& c : {Case{noDisplay, ""}, Case{noDisplay, "--scene Main --frames 3"},
                          Case{"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7391", ""}}) {
        const std::string& args = c.args;
        const auto r = Game(args + " --data-dir '" + settings.string() + "'", c.env);
        EXPECT_EQ(r.code, 4) << args << ": " << r.err;
        // One newline means the message is a single line, with no further errors after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(fs::is_empty(settings)) << "no settings, lock or log";
    }
    // Every run above had --data-dir, so nothing may appear in the default state folder either.
    EXPECT_FALSE(fs::exists(state));
    const auto list = Game("--list-scenes --data-dir '" + settings.string() + "'", noDisplay);
    EXPECT_EQ(list.code, 0) << "a run that only prints needs no display: " << list.err;
    // rfind with start position 0 matches only at the beginning, so scene 0 must be the very first
    // line of the output.
    EXPECT_EQ(list.out.rfind("0\tStartup\n", 0), 0u) << list.out;
}

TEST_F(TerminalAndLog, HelpTellsOptionsFilesEnvironmentAndExitCodes) {
    for (const char* option : {"-h", "--help"}) {
        const auto help = Game(option);
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.err, "");
        for (const char* part : {"-h, --help", "-v, --version", "--verbose", "--quiet", "--data DIR", "--data-dir DIR",
                                 "files:", "holeshot.log", "environment:", "HOLESHOT_DATA", "XDG_STATE_HOME",
                                 "exit codes:", "128+N"})
            EXPECT_NE(help.out.find(part), std::string::npos) << option << " lacks " << part;
    }
    for (const char* option : {"-v", "--version"}) EXPECT_EQ(Game(option).out, std::string("holeshot ") + HOLESHOT_VERSION + "\n");
    // The two options contradict each other, so the command line is refused with exit code 2
    // instead of one of them winning.
    const auto both = Game("--headless --frames 1 --verbose --quiet --data-dir '" + folder.string() + "'");
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.err.find("--verbose and --quiet"), std::string::npos) << both.err;
}

}  // namespace
