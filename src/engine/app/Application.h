#pragma once
// The program around the runtime: command line, stored settings in the data folder, the first
// scene, the headless runner or the windowed loop, and the run's report.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/base/LogFile.h"
#include "engine/core/Runtime.h"
#include "engine/replay/ReplayFile.h"
#include "engine/settings/DataFolderLock.h"

namespace engine {

class WindowOpening;
struct WindowOptions;

struct AppOptions {
    bool headless = false;
    long long frames = -1;         // stop after this many frames; -1: until the game quits
    long long seed = -1;           // -1: 1 when headless, from the clock otherwise
    std::string dataDir;           // empty: the user's data folder
    std::string logDir;            // where holeshot.log goes; empty: the user's state folder
    std::string gameData;          // --data: the game's own files; empty: looked for (DataFolder.h)
    std::string scene;             // empty: scene number 0
    std::string inputScript;
    std::string report;            // "json" prints the report on exit
    bool listScenes = false;
    bool help = false;
    bool version = false;
    bool verbose = false;          // warnings and info lines on the terminal too
    bool quiet = false;            // no log lines on the terminal at all
    double dt = 1.0 / 60.0;        // seconds per frame when headless
    double maxSimulatedSeconds = 600.0;  // a headless run stops here at the latest
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string screenshot;        // PNG of the last frame, written at the end of the run
    std::string record;            // replay file written as the run goes
    std::string replay;            // replay file the run plays back
    std::optional<bool> dynamicResolution; // 3D views drawn smaller while frames run late; unset: the stored choice
};

class Application {
public:
    Application();
    ~Application();

    // Game options are declared here before Run.
    CommandLine& cli() { return cli_; }
    AppOptions& options() { return options_; }
    // Registers scenes, templates and services once the runtime exists; false stops the run
    // (the setup has said why).
    std::function<bool(Runtime&, const AppOptions&)> setup;
    // Chooses the first scene once setup is done (after --scene is applied); may load one.
    std::function<void(Runtime&, const AppOptions&)> beforeFirstFrame;
    // Runs instead of the frame loop when set (a tool such as a check of every screen), once
    // the first scene is loaded; returns the exit code.
    std::function<int(Runtime&, const AppOptions&)> runInstead;
    // Lines for --list-* options that games add; printed instead of running.
    std::function<bool(const AppOptions&)> listOnly;
    // Names the game's data folder must hold; a folder without them is refused at start.
    std::vector<std::string> dataMustHold;
    // Options that print something and exit: a run with one of them needs no display.
    std::vector<std::string> printOnly = {"--list-scenes"};

    int Run(int argc, char** argv);
    Runtime* runtime() { return runtime_.get(); }

private:
    int RunFrames();
    // Whether the window can open (saying why not on stderr); the clips start being made.
    bool DisplayUsable();
    // The settings folder's lock, the log file and the stored settings; 0, or the exit code.
    int OpenStorage(std::unique_ptr<SettingsStore>& settings, const std::filesystem::path& data);
    std::string HelpText() const;
    // --replay: reads the file and takes its options; false after saying why (exit code 2).
    bool TakeReplay(const std::vector<std::string>& args);
    // Starts the replay taken, the recording asked for, or the windowed run's own; false after
    // saying why --record cannot write its file.
    bool PlayOrRecord(const std::vector<std::string>& args);
    // Ends the recording's file, or says where a replay cut short ended.
    void EndReplayOrRecording();
    // --record: starts writing the file; false with `error`.
    bool StartRecording(const std::vector<std::string>& args, std::string& error);
    // A windowed run without --record keeps itself in the data folder's replays/last-run.replay,
    // so the game can offer "Save replay" and a crash leaves the run behind.
    void RecordLastRun(const std::vector<std::string>& args);
    std::optional<ReplayRun> replay_;
    std::filesystem::path dataFolder_;
    long long scriptLastFrame_ = -1;  // last frame holding a step of --input-script
    void PrintReport(long long frames, double wallSeconds, double cpuSeconds);

    CommandLine cli_;
    AppOptions options_;
    // These outlive the runtime: the store logs and writes until the runtime is gone.
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<LogFile> logFile_;
    Log settingsLog_;
    // The window opening while the first scene is built (it relays the renderer's log, so it
    // outlives the windowed loop).
    std::unique_ptr<WindowOpening> opening_;
    std::unique_ptr<Runtime> runtime_;
};

// The windowed loop: opens the window and runs until the game quits or the window closes.
// Returns false (and says why on stderr) when no window can be opened. `screenshotWritten` says
// whether the asked-for screenshot was written. `opening`, when given, is the window already
// being opened (WindowOptionsFor the same options).
bool RunWindowed(Runtime& runtime, const AppOptions& options, long long& framesRun, bool& screenshotWritten,
                 WindowOpening* opening = nullptr);
// The window the options ask for, with the game's icon.
WindowOptions WindowOptionsFor(const AppOptions& options);

}  // namespace engine
