// The shot game headless with the bot playing: the cost of one frame, a whole run's frames
// per second, and the peak memory of the process (VmHWM). Targets: a frame at most 17 µs
// (1,000 times real time at 60 frames a second), at most 80 MB.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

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
BENCHMARK(BM_ShotFrameWithBot)->Unit(benchmark::kMicrosecond);

void BM_ShotHeadlessRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    int holes = 0;
    for (auto _ : state) {
        BotGame game;
        game.rt.Step(frames);
        holes = shot::report::Get(game.rt.runtime(), "holes");
    }
    state.SetItemsProcessed(state.iterations() * frames);  // items per second: frames per second
    state.counters["holes"] = holes;
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames / 60.0,
                                                      benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ShotHeadlessRun)->Arg(36000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
