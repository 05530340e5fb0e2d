// Rendering benchmarks on the gallery scene (and real frames of the game's scenes): the headless frame (everything computed, nothing
// drawn), windowed frames at 1280×720 on whatever display is available (Xvfb, or the
// offscreen driver when SDL_VIDEODRIVER=offscreen) with median and 99th percentile, and the
// time from opening the window to the first presented frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderService.h"
#include "scenes/Scenes.h"
#include "shot/ShotBot.h"

namespace {

using Clock = std::chrono::steady_clock;

// A runtime showing one scene of the build list; the shot game is played by its bot.
std::unique_ptr<engine::Runtime> SceneRuntime(const std::string& scene, int width, int height) {
    auto rt = std::make_unique<engine::Runtime>(nullptr, 1);
    rt->log().SetEcho(false);
    rt->display().width = width;
    rt->display().height = height;
    scenes::RegisterAll(*rt);
    if (scene == "Main") shot::ShotBot::Enable(*rt);
    rt->scenes().LoadNow(scene);
    return rt;
}

std::unique_ptr<engine::Runtime> GalleryRuntime(int width, int height) { return SceneRuntime("Gallery", width, height); }

using engine::maths::Percentile;

// Building the scene: pictures drawn in code, meshes, particles prewarmed, the interface.
void BM_GalleryBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GalleryRuntime(1280, 720).get());
}
BENCHMARK(BM_GalleryBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GalleryHeadlessFrame(benchmark::State& state) {
    auto rt = GalleryRuntime(1280, 720);
    for (int i = 0; i < 60; ++i) rt->Step(1.0f / 60.0f);
    for (auto _ : state) rt->Step(1.0f / 60.0f);
}
BENCHMARK(BM_GalleryHeadlessFrame)->Unit(benchmark::kMicrosecond);

// Building the gallery's frame on the CPU (what a drawing backend receives), without drawing.
void BM_GalleryFrameBuild(benchmark::State& state) {
    auto rt = GalleryRuntime(1280, 720);
    for (int i = 0; i < 60; ++i) rt->Step(1.0f / 60.0f);
    auto& renderer = engine::RenderService::Of(*rt);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.BuildFrame().vertices.size());
}
BENCHMARK(BM_GalleryFrameBuild)->Unit(benchmark::kMicrosecond);

struct Windowed {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    ~Windowed() {
        if (runtime) engine::RenderService::Of(*runtime).SetBackend(nullptr);
        runtime.reset();
        window.reset();
    }
};

// Opens the window and attaches the renderer; builds `scene` first unless a runtime is there.
bool OpenScene(Windowed& w, const std::string& scene, std::string& error) {
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.resizable = false;
    o.vsync = false;
    w.window = engine::Window::Open(o, error);
    if (!w.window) return false;
    if (!w.runtime) w.runtime = SceneRuntime(scene, w.window->width(), w.window->height());
    auto backend = engine::CreateGlBackend(w.runtime->log(), error);
    if (!backend) return false;
    engine::RenderService::Of(*w.runtime).SetBackend(std::move(backend));
    return true;
}

// Median and 99th percentile of a real frame (simulate, draw, present) of a scene at 1280x720;
// `keys` (an input script) leads to the page measured during the warm-up.
void BM_WindowedFrame(benchmark::State& state, const char* scene, const char* keys) {
    Windowed w;
    std::string error;
    if (!OpenScene(w, scene, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto script = engine::ScriptedInput::Parse(keys, error);
    if (!script) {
        state.SkipWithError(("bad keys: " + error).c_str());
        return;
    }
    w.runtime->input().AddSource(&*script);
    for (int i = 0; i < 60; ++i) {  // warm up: shaders, textures, the way to the page
        w.runtime->Step(1.0f / 60.0f);
        w.window->Present();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.runtime->Step(1.0f / 60.0f);
        w.window->Present();
        engine::RenderService::Of(*w.runtime).backend().Finish();  // the offscreen driver's swap does not wait
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_median"] = p99 / median;
    state.counters["fps_at_median"] = 1000.0 / median;
    state.SetLabel(w.window->driver());
    w.runtime->input().RemoveSource(&*script);
}
BENCHMARK_CAPTURE(BM_WindowedFrame, Gallery, "Gallery", "")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_WindowedFrame, ShotGame, "Main", "")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_WindowedFrame, CharacterSelection, "CharacterSelection", "")->Unit(benchmark::kMillisecond)->Iterations(600);
// The race menu's home page, and its car page (Play solo, Arcade) with the four models turning.
BENCHMARK_CAPTURE(BM_WindowedFrame, RaceMenuHome, "RaceMenu", "")->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_WindowedFrame, RaceMenuCars, "RaceMenu", "2 tap Return\n12 tap Return\n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
// The track page (three track pictures, the board) after a car is taken.
BENCHMARK_CAPTURE(BM_WindowedFrame, RaceMenuTracks, "RaceMenu", "2 tap Return\n12 tap Return\n22 tap Return\n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// The scene is built before the window opens, as the program does.
void BM_WindowOpenToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Windowed w;
        w.runtime = GalleryRuntime(1280, 720);
        const auto t0 = Clock::now();
        std::string error;
        if (!OpenScene(w, "Gallery", error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        w.runtime->Step(1.0f / 60.0f);
        w.window->Present();
        engine::RenderService::Of(*w.runtime).backend().Finish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_WindowOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
