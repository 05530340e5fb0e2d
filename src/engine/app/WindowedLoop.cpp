// The windowed loop: a window with an OpenGL ES 3 context, its events to the input backend,
// real frame times into the runtime, a frame limiter, and the screenshot at the end.
#include <SDL2/SDL.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/EventPump.h"
#include "engine/app/FrameClock.h"
#include "engine/app/FrameLimiter.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FrameStats.h"
#include "engine/app/PlayScreen.h"
#include "engine/app/ReplaySession.h"
#include "engine/app/Window.h"
#include "engine/app/WindowOpening.h"
#include "engine/audio/AudioService.h"
#include "engine/input/ControllerMappings.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ViewScale.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHeldFrameRate = 10;  // frames per second while the game holds, unfocused

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void SyncDisplay(Runtime& runtime, const Window& window) {
    Display& d = runtime.display();
    const int w = window.width(), h = window.height();
    if (w > 0 && h > 0) {
        d.width = w;
        d.height = h;
    }
    d.fullscreen = window.fullscreen();
}

// The windowed run's part of each frame: events and the display before it, real time for it,
// then the last frame's pixels, presenting, statistics and pacing after it.
class WindowedFrames final : public FrameHost {
public:
    WindowedFrames(Runtime& runtime, const AppOptions& options, Window& window, Clock::time_point openStart,
                   Clock::time_point opened)
        : runtime_(runtime), options_(options), window_(window), renderer_(RenderService::Of(runtime)),
          pump_(runtime, window), stats_(options.report == "json"), limiter_(Clock::now()),
          openStart_(openStart), opened_(opened) {
        // A new scene is judged afresh, once its first frames have made what it draws.
        runtime_.scenes().sceneBuilt.Add(this, [this](const std::string&) { viewScale_ = ViewScaleGovernor{}; });
    }
    ~WindowedFrames() override { runtime_.scenes().sceneBuilt.RemoveOwner(this); }

    bool BeginFrame(long long frame) override {
        frame_ = frame;
        frameStart_ = Clock::now();
        if (!pump_.Pump()) return false;
        // The game (or F11) asks for full screen through the display; the window follows.
        if (runtime_.display().fullscreen != window_.fullscreen()) window_.SetFullscreen(runtime_.display().fullscreen);
        SyncDisplay(runtime_, window_);
        if (const bool play = PlayScreen::Showing(runtime_); play != window_.keptAwake()) window_.KeepAwake(play);
        // The focus as the last frame's input saw it: one frame late, which no player notices.
        holding_ = PlayScreen::Holding(runtime_) && !runtime_.input().hasFocus();
        return true;
    }

    FrameSeconds NextFrameSeconds() override {
        FrameSeconds seconds = clock_.Tick(Clock::now());
        if (holding_) seconds.game = 0.0f;  // the game stands still; real time and menus go on
        const double cpu = ProcessCpuSeconds();
        if (frame_ > 0) {
            stats_.AddPeriod(seconds.real * 1000.0);
            stats_.AddCpu((cpu - lastCpu_) * 1000.0);
        }
        lastCpu_ = cpu;
        return seconds;
    }

    void EndFrame(long long frame, bool last) override {
        if (last && !options_.screenshot.empty()) {
            Image image;
            std::string error;
            if (renderer_.backend().ReadPixels(image, error)) finalFrame = std::move(image);
        }
        window_.Present();
        const double workMs = MillisecondsBetween(frameStart_, Clock::now());
        stats_.AddWork(workMs);
        if (frame == 0)
            runtime_.report()["window"] = {{"driver", window_.driver()},
                                           {"open_ms", MillisecondsBetween(openStart_, opened_)},
                                           {"first_frame_ms", MillisecondsBetween(openStart_, Clock::now())},
                                           {"launch_ms", ProcessAgeMs()},
                                           {"vsync", window_.vsync()}};
        // A game standing still while unfocused shows the same picture: a few frames do.
        const int target = holding_ ? kHeldFrameRate
                                    : FrameLimiter::TargetRate(runtime_.time().frameRateCap, window_.vsync(), window_.refreshRate());
        if (DynamicResolutionOn(options_.dynamicResolution, runtime_.settings())) {
            stats_.AddViewScale(renderer_.scalableView() ? renderer_.viewScale() : 1.0);
            // Frames without a 3D view (the shot game) say nothing of what its pixels cost.
            if (!renderer_.scalableView()) viewScale_ = ViewScaleGovernor{};
            renderer_.SetViewScale(viewScale_.Update(workMs, 1000.0 / (target > 0 ? target : 60)));
        } else if (renderer_.viewScale() != 1.0f) {
            // Switched off during the run: back to full size at once.
            viewScale_ = ViewScaleGovernor{};
            renderer_.SetViewScale(1.0f);
        }
        if (const auto wake = limiter_.WakeAt(target, Clock::now())) std::this_thread::sleep_until(*wake);
    }

    ViewerKeys viewerKeys() override {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        return {keys[SDL_SCANCODE_SPACE] != 0, keys[SDL_SCANCODE_F] != 0};
    }

    void ShowAgain() override {
        renderer_.OnRender();
        window_.Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }

    // Writes the frame statistics into the report.
    void Report() { stats_.WriteTo(runtime_.report()); }

    std::optional<Image> finalFrame;  // the last frame's pixels, read before it was presented

private:
    Runtime& runtime_;
    const AppOptions& options_;
    Window& window_;
    RenderService& renderer_;
    EventPump pump_;
    FrameClock clock_;
    FrameStats stats_;
    FrameLimiter limiter_;
    Clock::time_point openStart_, opened_, frameStart_;
    long long frame_ = 0;
    bool holding_ = false;
    double lastCpu_ = 0.0;
    ViewScaleGovernor viewScale_;
};

// The screenshot asked for on the command line: the last frame's pixels when they were read,
// else what the renderer draws now.
bool WriteScreenshot(Runtime& runtime, const std::string& path, const std::optional<Image>& finalFrame) {
    std::string error;
    const bool ok = finalFrame ? WritePng(*finalFrame, path, error) : SaveScreenshot(runtime, path, error);
    if (!ok) std::cerr << "holeshot: --screenshot: " << error << "\n";
    else runtime.log().Info("Screenshot written to " + path + ".");
    return ok;
}

// Where the sounds went: the driver and, when one played, each sound's first output frame, so a
// recording of the output (SDL's disk driver) can be matched with the game.
void ReportAudio(Runtime& runtime, const AudioService& audio, const std::string& driver) {
    nlohmann::json sounds = nlohmann::json::array();
    for (const AudioService::HeardSound& h : audio.heardSounds()) sounds.push_back({{"clip", h.clip}, {"frame", h.frame}});
    runtime.report()["audio"] = {{"driver", driver},
                                 {"sample_rate", kAudioSampleRate},
                                 {"mixed_frames", audio.mixedFrames()},
                                 {"sounds", std::move(sounds)}};
}

}  // namespace

WindowOptions WindowOptionsFor(const AppOptions& options) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.icon = pictures::GameIcon(64);
    return wo;
}

bool RunWindowed(Runtime& runtime, const AppOptions& options, long long& framesRun, bool& screenshotWritten,
                 WindowOpening* opening) {
    std::optional<WindowOpening> here;
    if (!opening) opening = &here.emplace(WindowOptionsFor(options), false);
    // Texts need the fonts on the first frame; finding and reading them fills part of the wait
    // for the window.
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) FontLibrary::Of(runtime).Face(style);
    WindowOpening::Opened opened = opening->Take(runtime.log());
    const auto openStart = opened.start;
    std::unique_ptr<Window> window = std::move(opened.window);
    if (!window) {
        std::cerr << "holeshot: " << opened.error << "; add --headless to run without a window\n";
        return false;
    }
    if (!opened.renderer) {
        std::cerr << "holeshot: " << opened.error << "\n";
        return false;
    }
    RenderService& renderer = RenderService::Of(runtime);
    renderer.SetBackend(std::move(opened.renderer));
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // Before the first events: pads plugged in at start are then known by the player's mappings.
    LoadControllerMappings(DefaultControllerMappingsFile(), runtime.log());
    SyncDisplay(runtime, *window);
    // A window means a player: sounds go to the sound card (or stay silent, saying so once).
    AudioService& audio = AudioService::Of(runtime);
    audio.OpenDevice();
    {
        WindowedFrames frames(runtime, options, *window, openStart, opened.opened);
        framesRun = RunFrameLoop(runtime, frames, options.frames, ReplaySession::Of(runtime));
        frames.Report();
        // Closed before the count is read: the device's thread may still be writing a buffer.
        const std::string driver = audio.driver();
        audio.CloseDevice();
        ReportAudio(runtime, audio, driver);
        if (!options.screenshot.empty())
            screenshotWritten = WriteScreenshot(runtime, options.screenshot, frames.finalFrame);
    }
    renderer.SetBackend(nullptr);  // GPU objects go while their context is current
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return true;
}

}  // namespace engine
