// The shot game headless with the bot playing: the cost of one frame, a whole run's frames
// per second, and the peak memory of the process (VmHWM). Times are the process's CPU time,
// steadier than the wall clock on a shared machine; a run's time leaves out building the scene,
// as the report's cpu_seconds does. Targets: a run at least 2,000 times real time at 60 frames a
// second (8.3 µs a frame), at most 80 MB. The frame benchmark goes on past game overs, so it
// includes the reloads of the scene.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <memory>
#include <string>

#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"
#include "shot/GameManager.h"
#include "shot/ShotBot.h"
#include "shot/ShotReport.h"

namespace {

struct BotGame {
    engine::testing::TestRuntime rt{7};
    BotGame() {
        rt.log().SetEcho(false);
        scenes::RegisterAll(rt.runtime());
        shot::ShotBot::Enable(rt.runtime());
        rt->scenes().LoadNow("Main");
    }
};

void BM_ShotFrameWithBot(benchmark::State& state) {
    BotGame game;
    game.rt.Step(600);  // past the start, into play
    for (auto _ : state) game.rt.Step();
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["holes"] = shot::report::Get(game.rt.runtime(), "holes");
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ShotFrameWithBot)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_ShotHeadlessRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    int holes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BotGame>();
        state.ResumeTiming();
        game->rt.Step(frames);
        state.PauseTiming();
        holes = shot::report::Get(game->rt.runtime(), "holes");
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * frames);  // items per second: frames per second
    state.counters["holes"] = holes;
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames / 60.0,
                                                      benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ShotHeadlessRun)->Arg(36000)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
