// The windowed loop: a window with an OpenGL ES 3 context, SDL events to the input backend,
// real frame times into the runtime, a frame limiter, and the screenshot at the end.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/core/Maths.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screenshot.h"

#if __has_include("engine/input/SdlInput.h")
#include "engine/input/SdlInput.h"
#define HOLESHOT_SDL_INPUT 1
#endif

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Longest game step one frame may take: a stalled window (dragged, minimised) should not
// jump the game forward.
constexpr float kMaxFrameSeconds = 0.1f;

void SyncDisplay(Runtime& runtime, const Window& window) {
    Display& d = runtime.display();
    const int w = window.width(), h = window.height();
    if (w > 0 && h > 0) {
        d.width = w;
        d.height = h;
    }
    d.fullscreen = window.fullscreen();
}

}  // namespace

bool RunWindowed(Runtime& runtime, const AppOptions& options, long long& framesRun) {
    const auto openStart = Clock::now();
    // No display at all: the caller's one line says so and the run goes on headless.
    if (!Window::DisplayNamed()) return false;
    std::string error;
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    std::unique_ptr<Window> window = Window::Open(wo, error);
    if (!window) {
        std::cerr << "holeshot: " << error << "\n";
        return false;
    }
    const auto opened = Clock::now();
    std::unique_ptr<RenderBackend> backend = CreateGlBackend(runtime.log(), error);
    if (!backend) {
        std::cerr << "holeshot: the renderer cannot start: " << error << "\n";
        return false;
    }
    RenderService& renderer = RenderService::Of(runtime);
    renderer.SetBackend(std::move(backend));
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    SyncDisplay(runtime, *window);

#ifdef HOLESHOT_SDL_INPUT
    SdlInput sdlInput(&runtime.log());
    sdlInput.SetDisplay(&runtime.display());
    runtime.input().AddSource(&sdlInput);
#endif

    std::optional<Image> finalFrame;
    auto last = Clock::now();
    auto nextFrame = last;
    bool quit = false;
    // Frame statistics for the report: the time between frames and the part of it spent working
    // (events, game step, drawing, presenting), the rest being the frame limiter's wait. Only
    // kept when a report is asked for, so a long play session does not accumulate them.
    const bool frameStats = options.report == "json";
    std::vector<double> periodMs, workMs;
    while (!quit && !runtime.quitRequested() && (options.frames < 0 || framesRun < options.frames)) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
#ifdef HOLESHOT_SDL_INPUT
            sdlInput.HandleEvent(e);
#endif
            if (e.type == SDL_QUIT) quit = true;
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                runtime.display().fullscreen = !window->fullscreen();
        }
        if (quit) break;
        // The game (or F11) asks for full screen through the display; the window follows.
        if (runtime.display().fullscreen != window->fullscreen()) window->SetFullscreen(runtime.display().fullscreen);
        SyncDisplay(runtime, *window);

        const auto now = Clock::now();
        float realDt = std::chrono::duration<float>(now - last).count();
        if (frameStats && framesRun > 0) periodMs.push_back(realDt * 1000.0);
        last = now;
        if (framesRun == 0) realDt = 1.0f / 60.0f;
        runtime.Step(std::min(realDt, kMaxFrameSeconds), realDt);

        const bool lastFrame = options.frames >= 0 && framesRun + 1 >= options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            Image image;
            if (renderer.backend().ReadPixels(image, error)) finalFrame = std::move(image);
        }
        window->Present();
        if (frameStats) workMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        if (framesRun == 0) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - openStart).count();
            const double openMs = std::chrono::duration<double, std::milli>(opened - openStart).count();
            runtime.report()["window"] = {{"driver", window->driver()},
                                          {"open_ms", openMs},
                                          {"first_frame_ms", ms},
                                          {"vsync", window->vsync()}};
        }
        ++framesRun;

        // Frame limiter: the requested rate, or the display's when there is no vsync to wait on.
        const int target = runtime.time().frameRateCap > 0 ? runtime.time().frameRateCap
                           : window->vsync()                  ? 0
                                                              : window->refreshRate();
        if (target > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            nextFrame += period;
            const auto after = Clock::now();
            if (nextFrame < after - period) nextFrame = after;  // fell behind: do not rush to catch up
            std::this_thread::sleep_until(nextFrame);
        } else {
            nextFrame = Clock::now();
        }
    }
    if (!periodMs.empty()) {
        nlohmann::json& w = runtime.report()["window"];
        w["frame_ms_median"] = maths::Percentile(periodMs, 0.5);
        w["frame_ms_p99"] = maths::Percentile(periodMs, 0.99);
        w["work_ms_median"] = maths::Percentile(workMs, 0.5);
        w["work_ms_p99"] = maths::Percentile(workMs, 0.99);
    }

    if (!options.screenshot.empty()) {
        bool ok = false;
        if (finalFrame) ok = WritePng(*finalFrame, options.screenshot, error);
        else ok = SaveScreenshot(runtime, options.screenshot, error);
        if (!ok) std::cerr << "holeshot: --screenshot: " << error << "\n";
        else runtime.log().Info("Screenshot written to " + options.screenshot + ".");
    }

#ifdef HOLESHOT_SDL_INPUT
    runtime.input().RemoveSource(&sdlInput);
#endif
    renderer.SetBackend(nullptr);  // GPU objects go while their context is current
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return true;
}

}  // namespace engine
