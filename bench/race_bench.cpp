// Race benchmarks on the game's own scenes: windowed frames at 1280×720 of a race with one
// player and with two on split screen (bots at the wheel; median and 99th percentile, on Xvfb
// or the offscreen driver with SDL_VIDEODRIVER=offscreen), simulated race seconds per wall
// second and per CPU second of a headless four-car three-lap race on each track, with the CPU
// time of a frame, and the peak memory (VmHWM).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderService.h"
#include "engine/settings/SettingsStore.h"
#include "race/RaceBot.h"
#include "race/RaceRun.h"
#include "race/TrackList.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::PeakMegabytes;
using bench::ProcessCpuSeconds;

using engine::maths::Percentile;

// The program's scenes with the bot driving the human cars; the track is not loaded yet.
std::unique_ptr<engine::Runtime> RaceRuntime(int players, int width, int height) {
    auto rt = std::make_unique<engine::Runtime>(nullptr, 1);
    rt->log().SetEcho(false);
    rt->display().width = width;
    rt->display().height = height;
    scenes::RegisterAll(*rt);
    race::RaceBot::Enable(*rt);
    auto& s = rt->settings();
    s.SetString("Which_GameMode", "Arcade");
    s.SetInt("HowManyPlayers", players);
    s.SetInt("DifficultyChoise", 1);
    for (int i = 0; i < 4; ++i) {
        s.SetInt("Player_" + std::to_string(i) + "_CarLastSelection", 0);
        s.SetInt("Player_" + std::to_string(i) + "_Car", 0);
    }
    return rt;
}

std::string TrackAt(engine::Runtime& rt, int index) {
    const auto& tracks = race::TrackList::Of(rt).scenes;
    return index < static_cast<int>(tracks.size()) ? tracks[static_cast<std::size_t>(index)] : std::string();
}

// Median and 99th percentile of a real race frame (simulate, draw, present) on the first track.
void BM_WindowedRaceFrame(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.resizable = false;
    o.vsync = false;
    std::string error;
    auto window = engine::Window::Open(o, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto rt = RaceRuntime(players, window->width(), window->height());
    const std::string track = TrackAt(*rt, 0);
    race::RaceRunSettings run;
    run.players = players;
    run.endWhenDone = false;
    rt->AddService<race::RaceRun>(*rt, run);
    rt->scenes().LoadNow(track);
    auto backend = engine::CreateGlBackend(rt->log(), error);
    if (!backend) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    engine::RenderService::Of(*rt).SetBackend(std::move(backend));
    for (int i = 0; i < 60 * 5; ++i) {  // through the countdown, shaders and textures warm
        rt->Step(1.0f / 60.0f);
        window->Present();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rt->Step(1.0f / 60.0f);
        window->Present();
        engine::RenderService::Of(*rt).backend().Finish();  // the offscreen driver's swap does not wait
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["fps_at_median"] = 1000.0 / median;
    state.counters["fps_at_p99"] = 1000.0 / p99;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetLabel(track + ", " + window->driver());
    engine::RenderService::Of(*rt).SetBackend(nullptr);
    rt.reset();
    window.reset();
}
BENCHMARK(BM_WindowedRaceFrame)->Arg(1)->Arg(2)->ArgName("players")->Unit(benchmark::kMillisecond)->Iterations(900);

// A whole headless race: one bot-driven player against three computer cars, three laps, until
// every car has finished. Reports simulated seconds per wall second of the race itself (the
// track's load is reported apart).
void BM_HeadlessRace(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, load = 0.0, cpu = 0.0;
    long long frames = 0;
    std::string track;
    bool finished = true;
    for (auto _ : state) {
        auto rt = RaceRuntime(1, 1280, 720);
        track = TrackAt(*rt, static_cast<int>(state.range(0)));
        if (track.empty()) {
            state.SkipWithError("no such track");
            return;
        }
        race::RaceRunSettings run;
        run.laps = 3;
        rt->AddService<race::RaceRun>(*rt, run);
        const auto l0 = Clock::now();
        rt->scenes().LoadNow(track);
        load += std::chrono::duration<double>(Clock::now() - l0).count();
        const auto t0 = Clock::now();
        const double c0 = ProcessCpuSeconds();
        while (!rt->quitRequested() && rt->time().time < run.maxSimulatedSeconds) {
            rt->Step(1.0f / 60.0f);
            ++frames;
        }
        cpu += ProcessCpuSeconds() - c0;
        const double w = std::chrono::duration<double>(Clock::now() - t0).count();
        finished = finished && rt->quitRequested();
        simulated += rt->time().time;
        wall += w;
        state.SetIterationTime(w);
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = simulated / wall;
    state.counters["times_real_time_cpu"] = simulated / cpu;
    state.counters["cpu_us_per_frame"] = frames > 0 ? cpu / static_cast<double>(frames) * 1e6 : 0.0;
    state.counters["load_s"] = load / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetLabel(track + (finished ? "" : " (not over in ten minutes)"));
}
BENCHMARK(BM_HeadlessRace)->DenseRange(0, 2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
