/*
 * Turns the command line into one run of the game and an exit code. Run parses into options_,
 * finds the game's files, lets a replay replace the options, opens the storage, builds the Runtime
 * and then plays frames with or without a window. The order matters, because later steps read
 * members that earlier ones fill, such as dataFolder_, logFile_ and replay_. Bad options end the
 * run before its first frame, while RunFrames picks the code of a run that did play.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/app/FrameLoop.h"
#include "engine/app/FrameStats.h"
#include "engine/app/ReplayOptions.h"
#include "engine/app/ReplaySession.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/app/WindowOpening.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/DataFolder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/settings/DataFolderLock.h"
#include "engine/settings/SqliteSettings.h"

namespace engine {

namespace {

// The headless run's part of each frame: the fixed frame time, and the end of a run without a
// frame limit once the simulated time limit is reached.
class HeadlessFrames final : public FrameHost {
public:
    HeadlessFrames(Runtime& runtime, const AppOptions& options)
        : runtime_(runtime), options_(options), dt_(static_cast<float>(options.dt)) {}

    bool BeginFrame(long long) override {
        // With --frames given, the frame limit alone ends the run and the simulated-time cap is
        // ignored.
        if (options_.frames >= 0 || runtime_.time().time < options_.maxSimulatedSeconds) return true;
        const int limit = static_cast<int>(options_.maxSimulatedSeconds);
        runtime_.log().Warning("Headless run stopped after " + std::to_string(limit) + " simulated seconds.");
        return false;
    }
    // Both times are the same fixed step, so simulated time does not depend on how fast the
    // machine gets through the frames.
    FrameSeconds NextFrameSeconds() override { return {dt_, dt_}; }

private:
    Runtime& runtime_;
    const AppOptions& options_;
    float dt_;
};

// Why the screenshot asked for cannot be written, found before the run rather than after it.
std::string ScreenshotProblem(const AppOptions& options) {
    // An empty result means no problem, which includes the case where no screenshot was asked for.
    if (options.screenshot.empty()) return {};
    if (options.headless) return "needs a window: a headless run draws nothing";
    const std::filesystem::path path(options.screenshot);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return options.screenshot + ": is a folder";
    // A bare name such as "shot.png" has no parent path, so the current folder is checked instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) return options.screenshot + ": no folder " + folder.string();
    if (::access(folder.c_str(), W_OK) != 0) return options.screenshot + ": the folder cannot be written";
    return {};
}

}  // namespace

Application::Application() : cli_("holeshot") {
    // The parser is bound to the fields of options_ itself, so a later Parse writes into the same
    // fields. The lambdas capture o by reference, which stays valid after the constructor because
    // it refers to the member.
    auto& o = options_;
    cli_.Flag("--headless", "run without window or sound, on a fixed frame time, as fast as possible", o.headless);
    cli_.Int("--frames", "N", "stop after N frames", o.frames, 0, 1000000000LL);
    cli_.Int("--seed", "N", "seed of the random source (same seed, same run)", o.seed, 0, 0x7fffffffffffffffLL);
    cli_.Value("--data-dir", "DIR", "folder of the stored settings and the log (default: the user's folders)",
               [&o](const std::string& v) {
                   if (v.empty()) return std::string("expects a value");
                   // One folder serves both purposes here; without this option the two stay empty
                   // and OpenStorage picks separate default folders.
                   o.dataDir = o.logDir = v;
                   return std::string();
               });
    cli_.String("--data", "DIR", "folder of the game's own files (default: beside the program)", o.gameData);
    cli_.String("--scene", "NAME", "start in the scene NAME", o.scene);
    cli_.String("--input-script", "FILE", "drive the input from a script", o.inputScript);
    cli_.Choice("--report", "print what happened on exit", {"json"}, o.report);
    cli_.Float("--dt", "SECONDS", "frame time of a headless run (default 1/60)", o.dt, 0.001, 1.0);
    cli_.Flag("--fullscreen", "open the window full screen", o.fullscreen);
    cli_.Value("--size", "WxH", "window size in pixels (default 1280x720)", [&o](const std::string& v) {
        if (!ParseWindowSize(v, o.width, o.height))
            return "expects WIDTHxHEIGHT such as 1280x720, not \"" + v + "\"";
        return std::string();
    });
    cli_.String("--screenshot", "PATH", "write the last frame as a PNG when the run ends", o.screenshot);
    cli_.String("--record", "FILE", "write a replay of the run to FILE as it goes", o.record);
    cli_.String("--replay", "FILE", "play the run in the replay FILE again (Space pauses, F fast-forwards)", o.replay);
    cli_.Value("--resolution", "dynamic|full", "3D views drawn smaller while frames run late, or always at full size, for this run (default: the stored choice, dynamic unless switched off)",
               [&o](const std::string& v) {
                   if (v != "dynamic" && v != "full") return "expects dynamic or full, not \"" + v + "\"";
                   o.dynamicResolution = v == "dynamic";
                   return std::string();
               });
    cli_.Flag("--list-scenes", "print the build list (number, tab, name) and exit", o.listScenes);
    cli_.Flag("--verbose", "show warnings and info lines on the terminal too (errors only by default)", o.verbose);
    cli_.Flag("--quiet", "show no log lines on the terminal (the log file keeps them)", o.quiet);
    cli_.Flag("--version", "print the version and exit", o.version);
    cli_.Alias("-v", "--version");
    cli_.Flag("--help", "print this help and exit", o.help);
    cli_.Alias("-h", "--help");
}

std::string Application::HelpText() const {
    return "Holeshot: a shot game and a car race.\n\n" + cli_.Help() + R"(
files:
  $XDG_DATA_HOME/holeshot/settings.db
                              the stored settings: progress, choices, bindings
                              (default ~/.local/share/holeshot; with --data-dir, in DIR)
  $XDG_STATE_HOME/holeshot/holeshot.log
                              this run's log, the previous run's in holeshot.log.1
                              (default ~/.local/state/holeshot; with --data-dir, in DIR)
  PREFIX/share/holeshot       the game's own files: tracks, cars, themes, deployment values

environment:
  HOLESHOT_DATA               folder of the game's own files (--data wins)
  XDG_DATA_HOME, XDG_STATE_HOME
                              where the settings and the log folders are made
  DISPLAY, WAYLAND_DISPLAY    the display the window opens on
  SDL_VIDEODRIVER=offscreen   draw without a display (screenshots on a server)
  SDL_AUDIODRIVER             the sound output (dummy: none)

exit codes:
  0                           the run did what was asked
  1                           it ran but did not do all it was asked (a screenshot not taken)
  2                           a bad option or value, or a game that cannot start as asked
  3                           another game is using the settings folder
  4                           no display to open the window on (add --headless)
  5                           the game's own files cannot be found or read
  128+N                       stopped by signal N (130: Ctrl+C, 143: SIGTERM)
)";
}

// Run can return early while the window is still opening or clips are still being made, so that
// work is dealt with before the display is released.
Application::~Application() {
    opening_.reset();  // its thread may still be opening the window
    FinishPreparingClips();
    Window::ReleaseDisplay();  // a run that stopped before its window
}

// Works in stages that each may end the run with its own code: the options, the game's files, the
// replay, the display, the storage, then the runtime and its scenes. The cheap checks come first,
// so a mistyped option is reported before a folder is locked or a window opened.
int Application::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!cli_.Parse(args, error)) {
        std::cerr << "holeshot: " << error << "\n";
        return 2;
    }
    // Help and version are answered before the game's files are looked for, so they work even
    // where those files are absent.
    if (options_.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options_.version) {
        std::cout << "holeshot " << HOLESHOT_VERSION << "\n";
        return 0;
    }
    if (options_.verbose && options_.quiet) {
        std::cerr << "holeshot: --verbose and --quiet exclude each other\n";
        return 2;
    }
    if (std::string e = ScreenshotProblem(options_); !e.empty()) {
        std::cerr << "holeshot: --screenshot " << e << "\n";
        return 2;
    }

    const DataFolderFound data = FindDataFolder(options_.gameData, dataMustHold);
    // An empty folder is the sign of failure, with the reason in data.error.
    if (data.folder.empty()) {
        std::cerr << "holeshot: " << data.error << "\n";
        return 5;
    }
    // Has to come before TakeReplay, which computes its digest from DataFolder().
    UseDataFolder(data.folder);
    // Once this succeeds options_ holds the recorded run's options, so the display check and the
    // steps after it follow the recording.
    if (!options_.replay.empty() && !TakeReplay(args)) return 2;
    // Checked before anything is written: a run that cannot show its window leaves no trace.
    const bool printsOnly = std::any_of(printOnly.begin(), printOnly.end(), [&](auto& o) { return cli_.Given(o); });
    if (!options_.headless && !printsOnly && !DisplayUsable()) return 4;

    InstallStopSignals();  // before the window: the windowing library leaves set handlers alone
    // The window opens hidden on its own thread (the GL driver loading most of that time) while
    // the settings are read and the first scene is built.
    if (!options_.headless && !printsOnly && !runInstead)
        opening_ = std::make_unique<WindowOpening>(WindowOptionsFor(options_));
    // The first source that applies wins: the replay's seed, then --seed, then 1 for a headless
    // run, then the clock. A negative options_.seed means none was given, so --seed 0 is a real
    // choice, and two headless runs without --seed both start from 1.
    const std::uint64_t seed =
        replay_ ? replay_->header.seed
        : options_.seed >= 0 ? static_cast<std::uint64_t>(options_.seed)
        : options_.headless ? 1u
                            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    std::unique_ptr<SettingsStore> settings;
    if (replay_) {
        // A replay starts from the recorded settings and leaves the player's own alone.
        settings = SettingsFrom(replay_->header.settings);
    } else if (const int code = OpenStorage(settings, data.folder); code != 0) {
        return code;
    }
    // The runtime takes over the settings store here; from now on it is reached through
    // runtime_->settings().
    runtime_ = std::make_unique<Runtime>(std::move(settings), seed);
    runtime_->log().SetEcho(!options_.quiet);
    runtime_->log().SetEchoLevel(options_.verbose ? LogLevel::Info : LogLevel::Error);
    // The pointer is null during a replay, which skips OpenStorage, and when the log file could
    // not be opened. The file itself stays owned by logFile_.
    runtime_->log().SetFile(logFile_.get());
    // Lines gathered while the settings were opened are passed on only now, after the echo level
    // and file are set, so they obey --quiet and --verbose and reach the log file.
    for (const auto& line : settingsLog_.Lines()) runtime_->log().Write(line.level, line.text);
    runtime_->report()["seed"] = seed;
    // The display values go in before PlayOrRecord because StartRecording copies the width and
    // height into the replay's header.
    runtime_->display().width = options_.width;
    runtime_->display().height = options_.height;
    runtime_->display().fullscreen = options_.fullscreen;
    // Comes before the setup hook, so the recorded settings snapshot shows them as they were
    // before setup could change them.
    if (!PlayOrRecord(args)) return 2;

    // A hook that returns false ends the run with code 2. The scene list is read only after this
    // point.
    if (setup && !setup(*runtime_, options_)) return 2;

    if (options_.listScenes) {
        for (int i = 0; i < runtime_->scenes().count(); ++i)
            std::cout << i << "\t" << runtime_->scenes().NameAt(i) << "\n";
        return 0;
    }
    if (listOnly && listOnly(options_)) return 0;

    std::optional<ScriptedInput> script;
    if (!options_.inputScript.empty()) {
        script = ScriptedInput::Load(options_.inputScript, error);
        if (!script) {
            std::cerr << "holeshot: --input-script " << error << "\n";
            return 2;
        }
        // The input is handed the address of a local object, which is why RemoveSource follows
        // once the frames are done.
        runtime_->input().AddSource(&*script);
        // RunFrames uses this to work out an end for a headless run without --frames.
        scriptLastFrame_ = script->lastFrame();
    }

    if (!options_.scene.empty() && runtime_->scenes().IndexOf(options_.scene) < 0) {
        std::cerr << "holeshot: --scene \"" << options_.scene << "\" is not a scene; try --list-scenes\n";
        return 2;
    }
    if (!options_.scene.empty()) runtime_->scenes().LoadNow(options_.scene);
    if (beforeFirstFrame) beforeFirstFrame(*runtime_, options_);
    // Falls back to the first scene in the build list only if neither --scene nor the hook has
    // made a scene active or left a load pending. An empty list loads nothing.
    if (runtime_->scenes().activeIndex() < 0 && !runtime_->scenes().loadPending() && runtime_->scenes().count() > 0)
        runtime_->scenes().LoadNow(runtime_->scenes().NameAt(0));

    // When runInstead is set it replaces the frame loop entirely and its result becomes the exit
    // code. Both ways go on to the same closing steps below.
    const int code = runInstead ? runInstead(*runtime_, options_) : RunFrames();
    if (script) runtime_->input().RemoveSource(&*script);
    // The session is finished while the runtime it belongs to still exists, and the settings are
    // flushed after it.
    EndReplayOrRecording();
    runtime_->settings().Flush();
    return code;
}

// Answers whether a window can be opened, printing the reason if not. A yes also starts the clip
// preparation, so this is more than a query.
bool Application::DisplayUsable() {
    std::string why;
    if (!Window::DisplayUsable(why)) {
        std::cerr << "holeshot: " << why << "; add --headless to run without one\n";
        return false;
    }
    // A window means sound: the built-in clips are made on their own thread while it opens.
    PrepareBuiltInClips();
    return true;
}

// Fills settings and returns 0, or leaves it null and returns 3 when the folder lock cannot be
// taken. It also sets dataFolder_, which RecordLastRun needs later.
int Application::OpenStorage(std::unique_ptr<SettingsStore>& settings, const std::filesystem::path& data) {
    std::string error;
    const std::filesystem::path dir = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
    dataFolder_ = dir;
    // The lock is taken before the log and the database are opened, so a second game on the same
    // folder stops before touching either. It is kept in a member to outlast this function.
    folderLock_ = DataFolderLock::Take(dir, error);
    if (!folderLock_) {
        std::cerr << "holeshot: " << error << "\n";
        return 3;
    }
    // The log is a help, not a need: without it the game still runs, and says why in the log.
    const std::filesystem::path logDir = options_.logDir.empty() ? DefaultStateDir() : std::filesystem::path(options_.logDir);
    std::string logError;
    logFile_ = LogFile::Open(logDir / "holeshot.log", logError);
    if (logFile_)
        logFile_->Write(LogLevel::Info, std::string("holeshot ") + HOLESHOT_VERSION + ", game data in " + data.string() +
                                            ", settings in " + dir.string());
    settingsLog_.SetEcho(false);  // its lines are passed on to the runtime's log
    if (!logFile_) settingsLog_.Warning("no log file: " + logError);
    // The runtime, and with it the runtime's log, does not exist yet, so messages from opening the
    // database are collected in settingsLog_.
    settings = std::make_unique<SettingsStore>(OpenSqliteSettings(dir / "settings.db", settingsLog_));
    return 0;
}

// Plays the frames, prints the report if asked, then picks the exit code. A stop signal outranks a
// missing screenshot: Ctrl+C, signal 2, gives 130 even if the picture was not written.
int Application::RunFrames() {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    long long frames = 0;
    bool windowed = false, screenshotWritten = false;
    if (!options_.headless) {
        // The opener is lent as a plain pointer and may be null; opening_ keeps ownership. The
        // frame count and the screenshot result come back through the reference arguments.
        windowed = RunWindowed(*runtime_, options_, frames, screenshotWritten, opening_.get());
        if (!windowed) return 4;  // it has said why
    }
    if (!windowed) {
        runtime_->scenes().waitForPreparations = true;
        // A scripted run without --frames ends five simulated seconds after the script's last
        // step, long enough for what that step started to show in the report.
        if (options_.frames < 0 && scriptLastFrame_ >= 0)
            options_.frames = scriptLastFrame_ + 1 + static_cast<long long>(std::ceil(5.0 / std::max(options_.dt, 1e-4)));
        // With the script's last step on frame 40 and --dt 0.5, the limit set above is 40 + 1 + 10
        // = 51 frames. The host reads the same options_, so a limit of 0 or more also switches off
        // its simulated-time cap.
        HeadlessFrames host(*runtime_, options_);
        frames = RunFrameLoop(*runtime_, host, options_.frames, ReplaySession::Of(*runtime_));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Printed before the exit code is chosen, so a run stopped by a signal still gives its report.
    if (options_.report == "json") PrintReport(frames, wall, ProcessCpuSeconds() - cpuStart);
    if (StopSignal() != 0) return 128 + StopSignal();
    // Reaching this with a picture requested but not written means the run played but fell short
    // of what was asked, hence 1 rather than 2.
    if (!options_.screenshot.empty() && !screenshotWritten) {
        if (!windowed) std::cerr << "holeshot: --screenshot: no picture taken: the run had no window\n";
        return 1;
    }
    return 0;
}

// Loads the replay in an order that matters: the options actually typed are checked first, since
// the parse at the end writes the recorded ones into options_. A false return has already printed
// its reason, and Run turns it into code 2.
bool Application::TakeReplay(const std::vector<std::string>& args) {
    const std::string& path = options_.replay;
    if (const std::string refused = OptionRefusedWithReplay(args); !refused.empty()) {
        std::cerr << "holeshot: " << refused << " does not go with --replay: the run's options come from the file\n";
        return false;
    }
    std::string error;
    replay_ = LoadReplay(path, error);
    if (!replay_) {
        std::cerr << "holeshot: --replay " << error << "\n";
        return false;
    }
    // The recording is compared with this program's version and a digest of the game's files
    // before its options are used; an empty refusal means it may be played.
    if (const std::string refusal = ReplayRefusal(*replay_, HOLESHOT_VERSION, DataDigest(DataFolder().string()));
        !refusal.empty()) {
        std::cerr << "holeshot: --replay " << path << ": " << refusal << "\n";
        return false;
    }
    if (!cli_.Parse(replay_->header.args, error)) {
        std::cerr << "holeshot: --replay " << path << ": its options: " << error << "\n";
        return false;
    }
    return true;
}

// Attaches a replay or a recording to the runtime. A replay comes first, so a run being played
// back is not recorded again.
bool Application::PlayOrRecord(const std::vector<std::string>& args) {
    if (replay_) {
        // The replay is moved into the session, so its seed and settings have to be read from
        // replay_ before this call, as Run does.
        ReplaySession::Play(*runtime_, std::move(*replay_));
        return true;
    }
    if (options_.record.empty()) {
        // A windowed run without --record is still recorded, and a failure there is only a
        // warning. If --record was given, failing to start the recording ends the run.
        if (!options_.headless) RecordLastRun(args);
        return true;
    }
    std::string error;
    if (StartRecording(args, error)) return true;
    std::cerr << "holeshot: --record " << error << "\n";
    return false;
}

// Does nothing when the run was neither played back nor recorded.
void Application::EndReplayOrRecording() {
    ReplaySession* session = ReplaySession::Of(*runtime_);
    if (!session) return;
    session->Finish();
    // Both conditions are needed: a playback stopped before reaching the end of a cut-short file
    // prints no notice.
    if (session->cutShort() && session->playedAll())
        std::cerr << "holeshot: --replay " << options_.replay << ": the file ends at frame " << session->framesPlayed()
                  << " (cut short); played every frame it holds\n";
}

// Describes the run's starting state in the header, then opens the session. A null session means
// failure, with the reason left in error.
bool Application::StartRecording(const std::vector<std::string>& args, std::string& error) {
    ReplayHeader header;
    header.version = HOLESHOT_VERSION;
    header.dataDigest = DataDigest(DataFolder().string());
    // The header keeps the seed, which a replay uses to build its own runtime.
    header.seed = runtime_->random().SeedValue();
    // Uses the system clock, since this is a time of day rather than a duration, and drops
    // fractions of a millisecond.
    header.wallStartMs = std::floor(
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count());
    header.displayWidth = runtime_->display().width;
    header.displayHeight = runtime_->display().height;
    header.args = RecordedArgs(args);
    header.settings = SettingsSnapshot(runtime_->settings());
    return ReplaySession::Record(*runtime_, options_.record, header, error) != nullptr;
}

// Depends on dataFolder_, so OpenStorage must have run; replays skip that step but do not come
// here. The file name is fixed, so successive runs use the same path.
void Application::RecordLastRun(const std::vector<std::string>& args) {
    std::error_code ec;
    // Passing an error code keeps a failure from throwing, and the run goes on whether or not the
    // folder could be made.
    std::filesystem::create_directories(dataFolder_ / "replays", ec);
    options_.record = (dataFolder_ / "replays" / "last-run.replay").string();
    std::string error;
    if (!StartRecording(args, error)) {
        runtime_->log().Warning("This run is not recorded: " + error);
        // Cleared so that options_.record names a file only if a recording is running.
        options_.record.clear();
    }
}

// Starts from the runtime's own report, which already holds entries such as the seed, and adds the
// run's totals. It goes to standard output, while this class prints its error messages to standard
// error.
void Application::PrintReport(long long frames, double wallSeconds, double cpuSeconds) {
    nlohmann::json out = runtime_->FinishReport();
    out["frames"] = frames;
    // Simulated and wall time differ in a headless run: 600 frames at --dt 0.5 count as 300
    // simulated seconds however quickly they were computed.
    out["simulated_seconds"] = runtime_->time().time;
    out["wall_seconds"] = wallSeconds;
    out["cpu_seconds"] = cpuSeconds;
    out["scene"] = runtime_->scenes().activeName();
    out["log_warnings"] = runtime_->log().Count(LogLevel::Warning);
    out["log_errors"] = runtime_->log().Count(LogLevel::Error);
    std::cout << out.dump(2) << std::endl;
}

}  // namespace engine
